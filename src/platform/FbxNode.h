#ifndef PLATFORM_FBXNODE_H
#define PLATFORM_FBXNODE_H

#include <string>  // the node's name

#include "platform/FbxMesh.h"  // the mesh of a mesh node

namespace platform {

// What a node stands for, by its node attribute.
enum class FbxAttributeType {
    None,  // the node has no attribute
    Mesh,
    Other  // a light, camera, null, skeleton or other non-mesh attribute
};

// A direct child of a scene's root node.
struct FbxNode {
    // The object name as the file spells it, for example "Model::Cube".
    std::string name;
    FbxAttributeType attributeType = FbxAttributeType::None;
    // Filled for mesh nodes only.
    FbxMesh mesh;
};

}  // namespace platform

#endif

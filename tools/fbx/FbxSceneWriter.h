#ifndef TOOLS_FBX_FBXSCENEWRITER_H
#define TOOLS_FBX_FBXSCENEWRITER_H

#include <vector>  // the meshes

#include "fbx/FbxSceneMesh.h"      // what is written
#include "platform/FbxDocument.h"  // the record tree

// Lays out a scene of textured meshes as an FBX record tree, in the FBX 6
// layout (version 6100: geometry inside the models, objects connected by
// name) or the FBX 7 one (7000 and later: geometry, material and texture
// objects connected by number). Normals are written in the mesh's own
// mapping, texture coordinates per polygon corner through an index array, in
// layer 0.
class FbxSceneWriter {
public:
    void addMesh(FbxSceneMesh mesh);

    platform::FbxDocument toDocument(int version) const;

private:
    std::vector<FbxSceneMesh> meshes;
};

#endif

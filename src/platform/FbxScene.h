#ifndef PLATFORM_FBXSCENE_H
#define PLATFORM_FBXSCENE_H

#include <cstddef>  // size_t
#include <string>   // paths and the reason of a refusal
#include <vector>   // the root's children

#include "platform/FbxDocument.h"  // the record tree of a file
#include "platform/FbxNode.h"      // the root's children
#include "platform/MappedFile.h"   // the file's bytes

namespace platform {

// The part of an FBX scene that the model loader reads: the direct
// children of the root node, each with its attribute type and, for meshes,
// the mesh with its texture's file name. Reads binary files (versions 6.1
// to 7.x, little- or big-endian, with zlib-compressed arrays) and ASCII
// files (6.1 and 7.x). Applies no node transform and reads no animation,
// skinning or material beyond the file name of the colour texture.
class FbxScene {
public:
    // Reads a file. False, with the reason in getError(), when the file
    // cannot be opened, is no FBX file of a supported version or holds a
    // damaged mesh; the scene is then empty.
    bool import(const std::string& path);
    bool importFromMemory(const char* data, size_t size);
    const std::string& getError() const;

    // The direct children of the root node, in the file's order.
    int getRootChildCount() const;
    // index from 0 to getRootChildCount() - 1.
    const FbxNode& getRootChild(int index) const;

    // What the scene lacked, beside its meshes' own notes: mesh models
    // without their geometry, which count as nodes without an attribute.
    const std::vector<std::string>& getNotes() const;

private:
    bool importBytes(const char* data, size_t size, MappedFile* file);
    bool fail(std::string reason);
    bool buildScene(FbxDocument& document);

    std::vector<FbxNode> rootChildren;
    std::vector<std::string> notes;
    std::string error;
};

}  // namespace platform

#endif

#ifndef ENGINE_FBXPARTBUILDER_H
#define ENGINE_FBXPARTBUILDER_H

#include "engine/GeometryBuffer.h"  // the part it fills
#include "platform/FbxMesh.h"       // the mesh it reads

// Turns one FBX mesh into the flat, indexed arrays of a model part. Every
// distinct pair of control point and texture-coordinate index met at a
// corner becomes one vertex; vertices are numbered by control point, and
// within one control point by the first use of each index, so a control
// point no polygon uses gives no vertex. Each polygon gives one triangle,
// its corners 0, 1 and 2 in the file's winding; corners past the third are
// ignored. Positions and normals are taken by control point, texture
// coordinates by their index. No GL, no logging: the model manager does both.
class FbxPartBuilder {
public:
    // Fills part's arrays and counts; its texture name is the caller's.
    // Returns how many polygons were passed over because their first three
    // corners do not all name a control point (fewer than three corners, or
    // a damaged index).
    static int build(const platform::FbxMesh& mesh, GeometryBuffer& part);
};

#endif

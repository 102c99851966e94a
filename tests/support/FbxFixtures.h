#ifndef TESTS_FBXFIXTURES_H
#define TESTS_FBXFIXTURES_H

#include <string>   // file contents
#include <utility>  // named files
#include <vector>   // lists of encodings and files

#include "fbx/FbxSceneWriter.h"    // scenes laid out as records
#include "platform/FbxDocument.h"  // record trees

// One of the forms in which the FBX reader takes a file.
struct FbxEncoding {
    std::string name;  // for test messages and seed file names
    int version;       // 6100, 7400 or 7500
    bool binary;
    bool compressed;         // binary arrays zlib-compressed
    bool bigEndian = false;  // binary numbers big-endian
};

// ASCII and binary FBX 6.1, ASCII FBX 7.4, binary FBX 7.4 and 7.5 (64-bit
// record headers) with compressed arrays, and big-endian binary FBX 6.1 and
// 7.4 (with compressed arrays), as Maya wrote on big-endian machines.
const std::vector<FbxEncoding>& fbxEncodings();

// A document of the encoding's generation, encoded in that form.
std::string encodeFbx(const platform::FbxDocument& document, const FbxEncoding& encoding);
// The scene laid out for the encoding's version and encoded in that form.
std::string writeFbx(const FbxSceneWriter& scene, const FbxEncoding& encoding);

// A unit cube: 8 control points, 6 quads whose corners use the texture
// coordinate of their control point (index = control point), a normal per
// control point (the point's own direction), texture "maps/wood/crate.png".
FbxSceneMesh fbxCube(const std::string& name);

// The cube of fbxCube shaded flat: its normals stored per polygon corner,
// each corner with its face's normal.
FbxSceneMesh fbxFlatCube(const std::string& name);

// Two triangles sharing the edge of control points 1 and 2, with a texture
// seam at control point 2: the first triangle uses texture coordinate 2
// there, the second 3. Control point 4 is used by no polygon.
FbxSceneMesh fbxSeam(const std::string& name);

// Polygons in the plane z = 0, counter-clockwise seen from +z, normals
// (0, 0, 1) per control point, texture coordinates by control point: an
// arrowhead quad and an L-shaped hexagon whose corners 1 point inwards, so
// that a fan from corner 0 would cover what lies outside them, and a convex
// pentagon.
FbxSceneMesh fbxConcave(const std::string& name);

// The polygons of polygonOutlinesAndALargeMaze(), in the table's order,
// as one mesh without normals or texture coordinates; a corner an outline repeats is one control
// point used twice.
FbxSceneMesh fbxOutlines(const std::string& name);

// Three meshes: "seam" (fbxSeam) below the root, its node translated by
// (4, -5, 7); "grandchild" (a cube with the texture "grandchild.png") below
// "seam"; "cube" (fbxCube) below the root.
FbxSceneWriter fbxFamily();

// For editing documents: the first mesh's geometry record, the "Geometry"
// object in FBX 7, the mesh "Model" itself in FBX 6.
platform::FbxRecord& fbxGeometryOf(platform::FbxDocument& document);

// An FBX 6.1 ASCII "Takes" section as Blender 2.79 writes it: one animation
// channel of the model, its key on the line after "Key:".
std::string fbxBlenderTakes(const std::string& modelName);

// Binary encoding of a document whose last top-level record has neither
// values nor nested records, written with the end offset 0 and no list of
// nested records, as some writers do.
std::string fbxBinaryEndingInZeroEndOffset(const platform::FbxDocument& document);

// The scenes of the tests in every encoding, for the fuzzer's seed corpus:
// (file name, content).
std::vector<std::pair<std::string, std::string>> fbxSeedFiles();

#endif

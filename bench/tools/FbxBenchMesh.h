#ifndef BENCH_TOOLS_FBXBENCHMESH_H
#define BENCH_TOOLS_FBXBENCHMESH_H

#include "fbx/FbxSceneMesh.h"  // the mesh

// The mesh the FBX benchmarks read: a wavy height field of side x side
// control points in a grid, (side - 1)^2 quads, with a normal and a texture
// coordinate per control point, all with a little noise so that the arrays
// compress like real data. The same side gives the same mesh.
FbxSceneMesh fbxBenchMesh(int side);

#endif

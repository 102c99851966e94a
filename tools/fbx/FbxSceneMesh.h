#ifndef TOOLS_FBX_FBXSCENEMESH_H
#define TOOLS_FBX_FBXSCENEMESH_H

#include <string>  // names
#include <vector>  // the arrays

// One mesh node of a scene to write as FBX.
struct FbxSceneMesh {
    // The node's name, unique in the scene; written as "Model::" + name.
    std::string name;
    // x, y, z of every control point.
    std::vector<double> controlPoints;
    // The control points at the corners of every polygon.
    std::vector<std::vector<int>> polygons;
    // u, v of every texture coordinate; empty for a mesh without them.
    std::vector<double> texCoords;
    // Per polygon corner, the texture coordinate it uses; shaped like
    // polygons when texCoords is given.
    std::vector<std::vector<int>> texCoordIndices;
    // x, y, z of every normal; empty for none.
    std::vector<double> normals;
    // What the normals belong to: "ByVertice" (one per control point),
    // "ByPolygonVertex" (one per polygon corner, in polygon order),
    // "ByPolygon" or "AllSame".
    std::string normalMapping = "ByVertice";
    // Per entry of the mapping, the normal it uses ("IndexToDirect"); empty
    // when the normals stand in the mapping's order ("Direct").
    std::vector<int> normalIndices;
    // The texture's file name as it is to stand in the file ("FileName");
    // empty for none.
    std::string textureFileName;
    // Its name relative to the file ("RelativeFilename"), where that differs
    // from textureFileName, as in files written on Windows; empty where it
    // does not.
    std::string textureRelativeFileName;
    // FBX 6: the texture gives a material its diffuse colour, as FBX 7 files
    // always have it, instead of hanging on the model through layer 0's
    // texture element.
    bool textureOnMaterial = false;
    // The node's translation. The game's loader applies none, but other
    // tools show it.
    double translation[3] = {0.0, 0.0, 0.0};
    // The earlier mesh of the scene this node hangs below; -1 for the root.
    int parent = -1;
    // FBX 7: how many further models beside this node use its geometry, and
    // the texture of their material (empty for none). FBX 6 keeps a geometry
    // inside its model and cannot share it.
    int sharingModels = 0;
    std::string sharingTextureFileName;
};

#endif

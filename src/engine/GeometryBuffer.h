#ifndef ENGINE_GEOMETRYBUFFER_H
#define ENGINE_GEOMETRYBUFFER_H

#include <string>  // texture names
#include <vector>  // the vertex arrays

#include "engine/IndexList.h"  // the triangles

// One part of a model: a textured triangle mesh. The loaders set the arrays
// and counts, Model::computeTangents the tangents and ModelManager::buildVbo
// the range in the shared vertex buffers.
//
// Invariants: vertices, normals and tangents hold 3 x vertexCount floats,
// texCoords 2 x vertexCount, indices 3 x triangleCount values, and every
// index is below vertexCount. Every loader guarantees them; drawing and
// physics rely on them without testing.
class GeometryBuffer {
public:
    std::vector<float> vertices;       // x, y, z per vertex, in model space
    int vertexCount = 0;
    std::vector<float> normals;        // 3 per vertex
    IndexList indices;                 // 3 per triangle, numbered within this part
    int triangleCount = 0;
    std::vector<float> texCoords;      // u, v per vertex
    std::string textureName;           // relative to "data/textures/"; empty for none
    std::string normalMapName;         // set by Model::loadSpecialTextures
    std::string specularMapName;       // set by Model::loadSpecialTextures
    std::string occlusionMapName;      // no model asks for one: always empty
    std::vector<float> tangents;       // 3 per vertex, set by Model::computeTangents

    // The part's place in the shared vertex buffers, set when they are
    // built; -1 for a part that did not exist then and so has no place.
    int firstVertex = -1;
    int lastVertex = -1;  // firstVertex + vertexCount - 1
    int firstIndex = -1;  // counted in indices, not bytes
    // Added to every index at draw time: 0 for a part whose indices the
    // shared index buffer holds rebased, firstVertex for one whose list it
    // holds once for all the parts that share it.
    int baseVertex = 0;
};

#endif

#ifndef ENGINE_SHAREDGEOMETRY_H
#define ENGINE_SHAREDGEOMETRY_H

#include <map>     // models by name
#include <memory>  // owned models
#include <string>  // model names
#include <vector>  // the gathered arrays

#include "engine/Model.h"  // the parts gathered

// The geometry of every part of every model gathered into one set of arrays,
// as the shared GL buffers take it: parts in the order of the model map
// (names compared byte by byte), within a model in list order. Vertex k is
// the same vertex in the four vertex arrays; the indices are rebased to
// these arrays. Building it touches no GL state.
class SharedGeometry {
public:
    std::vector<float> positions;       // 3 per vertex
    std::vector<float> normals;         // 3 per vertex
    std::vector<float> tangents;        // 3 per vertex
    std::vector<float> texCoords;       // 2 per vertex
    std::vector<unsigned int> indices;  // 3 per triangle, global vertex numbers

    // Gathers every part and sets its range: firstVertex, lastVertex
    // (firstVertex - 1 for a part without vertices) and firstIndex. The
    // parts' own arrays are not changed.
    void gather(std::map<std::string, std::unique_ptr<Model>>& models);
};

#endif

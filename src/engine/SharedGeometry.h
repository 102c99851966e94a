#ifndef ENGINE_SHAREDGEOMETRY_H
#define ENGINE_SHAREDGEOMETRY_H

#include <cstddef>  // values per vertex
#include <map>      // models by name
#include <memory>   // owned models
#include <string>   // model names
#include <vector>   // the gathered arrays

#include "engine/Model.h"  // the parts gathered

// The geometry of every part of every model laid out as the shared GL
// buffers take it: parts in the order of the model map (names compared byte
// by byte), within a model in list order. Vertex k is the same vertex in the
// four vertex arrays; the indices are rebased to these arrays. Each array is
// gathered on its own, so that an uploader holds one at a time beside the
// parts: on a large terrain all of them at once would be a second copy of
// every model. Touches no GL state.
class SharedGeometry {
public:
    using ModelMap = std::map<std::string, std::unique_ptr<Model>>;

    // Gives every part its range: firstVertex, lastVertex (firstVertex - 1
    // for a part without vertices) and firstIndex. The parts' own arrays are
    // not changed.
    static void layOut(ModelMap& models);
    // One vertex array of every part (vertices, normals, tangents or
    // texCoords, with perVertex values each) in layout order; values that
    // a part lacks are 0.
    static std::vector<float> gatherVertices(const ModelMap& models,
                                             std::vector<float> GeometryBuffer::*array,
                                             size_t perVertex);
    // Every part's indices, rebased to the vertex numbers of the layout.
    static std::vector<unsigned int> gatherIndices(const ModelMap& models);
};

#endif

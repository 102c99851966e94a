#ifndef ENGINE_SHAREDGEOMETRY_H
#define ENGINE_SHAREDGEOMETRY_H

#include <cstddef>     // values per vertex
#include <functional>  // where the slices go
#include <map>         // models by name
#include <memory>      // owned models
#include <string>      // model names
#include <vector>      // the parts' arrays

#include "engine/Model.h"  // the parts laid out

// The geometry of every part of every model laid out as the shared GL
// buffers take it: parts in the order of the model map (names compared byte
// by byte), within a model in list order. Vertex k is the same vertex in the
// four vertex arrays; the indices are rebased to these arrays. The arrays
// are handed over part by part, so that an uploader needs no gathered copy
// beside the parts: on a large terrain one would be as big as the ground.
// Touches no GL state.
class SharedGeometry {
public:
    using ModelMap = std::map<std::string, std::unique_ptr<Model>>;
    // Receives values for the shared array from position first on.
    template <typename T>
    using SliceWriter = std::function<void(size_t first, const T* values, size_t count)>;

    // Gives every part its range: firstVertex, lastVertex (firstVertex - 1
    // for a part without vertices) and firstIndex. The parts' own arrays are
    // not changed.
    static void layOut(ModelMap& models);
    // The number of values of one shared vertex array (perVertex per vertex)
    // and of the shared index array.
    static size_t vertexValueCount(const ModelMap& models, size_t perVertex);
    static size_t indexCount(const ModelMap& models);
    // Hands every value of one shared vertex array (vertices, normals,
    // tangents or texCoords, with perVertex values each) to write, part by
    // part in layout order, each position once; values that a part lacks
    // are 0.
    static void writeVertices(const ModelMap& models, std::vector<float> GeometryBuffer::*array,
                              size_t perVertex, const SliceWriter<float>& write);
    // Hands every part's indices, rebased to the vertex numbers of the
    // layout, to write in layout order; indices that a part lacks are 0.
    static void writeIndices(const ModelMap& models, const SliceWriter<unsigned int>& write);
};

#endif

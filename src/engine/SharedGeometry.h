#ifndef ENGINE_SHAREDGEOMETRY_H
#define ENGINE_SHAREDGEOMETRY_H

#include <cstddef>     // values per vertex
#include <functional>  // where the slices go
#include <map>         // models by name
#include <memory>      // owned models
#include <string>      // model names
#include <vector>      // the parts' arrays

#include "engine/Model.h"  // the parts laid out

// The geometry of a list of models laid out as a set of shared GL buffers
// takes it: parts in list order, within a model in its order. The ground's
// tiles fill a set of their own and every other model the shared one, each
// in the order of the model map (names compared byte by byte). Vertex k is
// the same vertex in the four vertex arrays; the indices are rebased to
// these arrays, except that parts holding one index list (the ground's
// tiles) may share one range of local indices, drawn with their base
// vertex. The arrays are handed over part by part, so that an uploader
// needs no gathered copy beside the parts: on a large terrain one would be
// as big as the ground. Touches no GL state.
class SharedGeometry {
public:
    using ModelMap = std::map<std::string, std::unique_ptr<Model>>;
    using ModelList = std::vector<Model*>;
    // Receives values for the shared array from position first on.
    template <typename T>
    using SliceWriter = std::function<void(size_t first, const T* values, size_t count)>;

    // The models of the map in its order: the ground's tiles when ground is
    // set, every other model otherwise.
    static ModelList select(const ModelMap& models, bool ground);

    // Gives every part its range: firstVertex, lastVertex (firstVertex - 1
    // for a part without vertices), firstIndex and baseVertex. With
    // shareIndexLists (for a GL that draws with a base vertex), parts of
    // equal triangle counts that hold the very same index list share the
    // range of its first part, with local indices and their firstVertex as
    // base vertex; otherwise every part has a range of its own, rebased,
    // with base vertex 0. The parts' own arrays are not changed.
    static void layOut(const ModelList& models, bool shareIndexLists);
    // The number of values of one shared vertex array (perVertex per vertex)
    // and, after layOut, of the shared index array.
    static size_t vertexValueCount(const ModelList& models, size_t perVertex);
    static size_t indexCount(const ModelList& models);
    // Hands every value of one shared vertex array (vertices, normals,
    // tangents or texCoords, with perVertex values each) to write, part by
    // part in layout order, each position once; values that a part lacks
    // are 0.
    static void writeVertices(const ModelList& models, std::vector<float> GeometryBuffer::*array,
                              size_t perVertex, const SliceWriter<float>& write);
    // Hands every range of the layout to write, once, in layout order: a
    // part's indices plus its firstVertex less its baseVertex, so that index
    // plus base vertex is the vertex number in the shared arrays; indices
    // that a part lacks are 0.
    static void writeIndices(const ModelList& models, const SliceWriter<unsigned int>& write);
};

#endif

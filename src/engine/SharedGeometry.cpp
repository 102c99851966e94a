/*
 * Packs the parts of a set of models into one vertex array and one index array. select gathers the
 * ground or non-ground models, layOut gives each part its vertex and index ranges,
 * vertexValueCount and indexCount size the arrays, and writeVertices and writeIndices fill them
 * through the writer. All of them walk models and parts in the same order, so layOut must run
 * first, and each later call must get the same list unchanged.
 */
#include "engine/SharedGeometry.h"

#include <algorithm>  // std::min, std::max
#include <utility>    // a list with its triangle count

SharedGeometry::ModelList SharedGeometry::select(const ModelMap& models, bool ground) {
    ModelList selected;
    for (const auto& entry : models) {
        if (entry.second->ground == ground) {
            selected.push_back(entry.second.get());
        }
    }
    return selected;
}

void SharedGeometry::layOut(const ModelList& models, bool shareIndexLists) {
    // A list shares its range only when several parts hold it.
    using ListKey = std::pair<const unsigned int*, int>;  // the list and its triangles
    // Counts the parts holding each list, keyed by the address of its indices and its triangle
    // count; a key with only one holder gets no shared range.
    std::map<ListKey, int> holders;
    if (shareIndexLists) {
        for (const Model* model : models) {
            for (const GeometryBuffer& part : model->buffers) {
                if (part.triangleCount > 0 && !part.indices.empty()) {
                    ++holders[{part.indices.data(), part.triangleCount}];
                }
            }
        }
    }
    std::map<ListKey, int> sharedRanges;  // first index by list
    size_t base = 0;
    size_t nextIndex = 0;
    for (Model* model : models) {
        for (GeometryBuffer& part : model->buffers) {
            // Vertices sit end to end: parts of 4 and 6 vertices get 0..3 and 4..9.
            part.firstVertex = static_cast<int>(base);
            part.lastVertex = part.firstVertex + part.vertexCount - 1;
            base += static_cast<size_t>(part.vertexCount);
            const auto held = holders.find({part.indices.data(), part.triangleCount});
            if (held == holders.end() || held->second < 2) {
                part.firstIndex = static_cast<int>(nextIndex);
                part.baseVertex = 0;
                nextIndex += 3 * static_cast<size_t>(part.triangleCount);
                continue;
            }
            // Only the first holder inserts and advances nextIndex; later holders reuse its range.
            // Setting baseVertex to firstVertex makes writeIndices shift the shared range by 0, so
            // each holder keeps its own vertex offset in baseVertex.
            const auto range = sharedRanges.emplace(held->first, static_cast<int>(nextIndex));
            if (range.second) {
                nextIndex += 3 * static_cast<size_t>(part.triangleCount);
            }
            part.firstIndex = range.first->second;
            part.baseVertex = part.firstVertex;
        }
    }
}

size_t SharedGeometry::vertexValueCount(const ModelList& models, size_t perVertex) {
    size_t total = 0;
    for (const Model* model : models) {
        for (const GeometryBuffer& part : model->buffers) {
            total += perVertex * static_cast<size_t>(part.vertexCount);
        }
    }
    return total;
}

size_t SharedGeometry::indexCount(const ModelList& models) {
    size_t total = 0;
    for (const Model* model : models) {
        for (const GeometryBuffer& part : model->buffers) {
            // Shared ranges overlap, so the end of the furthest range is taken rather than a sum.
            const size_t end = static_cast<size_t>(std::max(part.firstIndex, 0)) +
                               3 * static_cast<size_t>(part.triangleCount);
            total = std::max(total, end);
        }
    }
    return total;
}

void SharedGeometry::writeVertices(const ModelList& models, std::vector<float> GeometryBuffer::*array,
                                   size_t perVertex, const SliceWriter<float>& write) {
    size_t next = 0;
    for (const Model* model : models) {
        for (const GeometryBuffer& part : model->buffers) {
            const std::vector<float>& values = part.*array;
            const size_t count = perVertex * static_cast<size_t>(part.vertexCount);
            // Missing values are padded with zeros and extra ones are dropped: 3 per vertex and 4
            // vertices with 9 values write those 9, then 3 zeros.
            const size_t present = std::min(count, values.size());
            if (present > 0) {
                write(next, values.data(), present);
            }
            if (present < count) {
                const std::vector<float> zeros(count - present, 0.0f);
                write(next + present, zeros.data(), zeros.size());
            }
            next += count;
        }
    }
}

void SharedGeometry::writeIndices(const ModelList& models, const SliceWriter<unsigned int>& write) {
    size_t written = 0;  // ranges are laid out in order: all before this are written
    std::vector<unsigned int> rebased;
    for (const Model* model : models) {
        for (const GeometryBuffer& part : model->buffers) {
            const size_t count = 3 * static_cast<size_t>(part.triangleCount);
            const size_t first = static_cast<size_t>(part.firstIndex);
            // Ranges were handed out in ascending order in this same walk, so a first index below
            // written belongs to a shared range that is already written.
            if (count == 0 || first < written) {
                continue;  // nothing, or a shared range written with its first part
            }
            // Unshared parts have baseVertex 0, so index 2 of a part with firstVertex 10 is
            // written as 12. A shorter index list leaves the rest of the range at 0.
            const unsigned int shift = static_cast<unsigned int>(part.firstVertex - part.baseVertex);
            rebased.assign(count, 0);
            for (size_t k = 0; k < count && k < part.indices.size(); ++k) {
                rebased[k] = part.indices[k] + shift;
            }
            write(first, rebased.data(), count);
            written = first + count;
        }
    }
}

#include "engine/SharedGeometry.h"

#include <algorithm>  // std::copy_n, std::min

void SharedGeometry::layOut(ModelMap& models) {
    size_t base = 0;
    size_t firstIndex = 0;
    for (const auto& entry : models) {
        for (GeometryBuffer& part : entry.second->buffers) {
            part.firstIndex = static_cast<int>(firstIndex);
            part.firstVertex = static_cast<int>(base);
            part.lastVertex = part.firstVertex + part.vertexCount - 1;
            base += static_cast<size_t>(part.vertexCount);
            firstIndex += 3 * static_cast<size_t>(part.triangleCount);
        }
    }
}

std::vector<float> SharedGeometry::gatherVertices(const ModelMap& models,
                                                  std::vector<float> GeometryBuffer::*array,
                                                  size_t perVertex) {
    size_t total = 0;
    for (const auto& entry : models) {
        for (const GeometryBuffer& part : entry.second->buffers) {
            total += perVertex * static_cast<size_t>(part.vertexCount);
        }
    }
    std::vector<float> gathered(total, 0.0f);
    size_t next = 0;
    for (const auto& entry : models) {
        for (const GeometryBuffer& part : entry.second->buffers) {
            const std::vector<float>& values = part.*array;
            const size_t count = perVertex * static_cast<size_t>(part.vertexCount);
            std::copy_n(values.begin(), std::min(count, values.size()), gathered.begin() + next);
            next += count;
        }
    }
    return gathered;
}

std::vector<unsigned int> SharedGeometry::gatherIndices(const ModelMap& models) {
    size_t total = 0;
    for (const auto& entry : models) {
        for (const GeometryBuffer& part : entry.second->buffers) {
            total += 3 * static_cast<size_t>(part.triangleCount);
        }
    }
    std::vector<unsigned int> gathered(total, 0);
    size_t next = 0;
    size_t base = 0;
    for (const auto& entry : models) {
        for (const GeometryBuffer& part : entry.second->buffers) {
            const size_t count = 3 * static_cast<size_t>(part.triangleCount);
            for (size_t k = 0; k < count && k < part.indices.size(); ++k) {
                gathered[next + k] = part.indices[k] + static_cast<unsigned int>(base);
            }
            next += count;
            base += static_cast<size_t>(part.vertexCount);
        }
    }
    return gathered;
}

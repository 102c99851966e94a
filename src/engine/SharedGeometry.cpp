#include "engine/SharedGeometry.h"

#include <algorithm>  // std::min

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

size_t SharedGeometry::vertexValueCount(const ModelMap& models, size_t perVertex) {
    size_t total = 0;
    for (const auto& entry : models) {
        for (const GeometryBuffer& part : entry.second->buffers) {
            total += perVertex * static_cast<size_t>(part.vertexCount);
        }
    }
    return total;
}

size_t SharedGeometry::indexCount(const ModelMap& models) {
    size_t total = 0;
    for (const auto& entry : models) {
        for (const GeometryBuffer& part : entry.second->buffers) {
            total += 3 * static_cast<size_t>(part.triangleCount);
        }
    }
    return total;
}

void SharedGeometry::writeVertices(const ModelMap& models, std::vector<float> GeometryBuffer::*array,
                                   size_t perVertex, const SliceWriter<float>& write) {
    size_t next = 0;
    for (const auto& entry : models) {
        for (const GeometryBuffer& part : entry.second->buffers) {
            const std::vector<float>& values = part.*array;
            const size_t count = perVertex * static_cast<size_t>(part.vertexCount);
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

void SharedGeometry::writeIndices(const ModelMap& models, const SliceWriter<unsigned int>& write) {
    size_t next = 0;
    size_t base = 0;
    std::vector<unsigned int> rebased;
    for (const auto& entry : models) {
        for (const GeometryBuffer& part : entry.second->buffers) {
            const size_t count = 3 * static_cast<size_t>(part.triangleCount);
            rebased.assign(count, 0);
            for (size_t k = 0; k < count && k < part.indices.size(); ++k) {
                rebased[k] = part.indices[k] + static_cast<unsigned int>(base);
            }
            if (count > 0) {
                write(next, rebased.data(), count);
            }
            next += count;
            base += static_cast<size_t>(part.vertexCount);
        }
    }
}

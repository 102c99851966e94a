#include "engine/SharedGeometry.h"

#include <algorithm>  // std::copy_n, std::min

namespace {

// Copies count values of source to target; values the source lacks stay 0.
template <typename T>
void copyValues(const std::vector<T>& source, size_t count, T* target) {
    std::copy_n(source.begin(), std::min(count, source.size()), target);
}

}  // namespace

void SharedGeometry::gather(std::map<std::string, std::unique_ptr<Model>>& models) {
    size_t vertexTotal = 0;
    size_t triangleTotal = 0;
    for (const auto& entry : models) {
        for (const GeometryBuffer& part : entry.second->buffers) {
            vertexTotal += static_cast<size_t>(part.vertexCount);
            triangleTotal += static_cast<size_t>(part.triangleCount);
        }
    }
    positions.assign(3 * vertexTotal, 0.0f);
    normals.assign(3 * vertexTotal, 0.0f);
    tangents.assign(3 * vertexTotal, 0.0f);
    texCoords.assign(2 * vertexTotal, 0.0f);
    indices.assign(3 * triangleTotal, 0);

    size_t base = 0;
    size_t firstIndex = 0;
    for (const auto& entry : models) {
        for (GeometryBuffer& part : entry.second->buffers) {
            const size_t vertexCount = static_cast<size_t>(part.vertexCount);
            const size_t indexCount = 3 * static_cast<size_t>(part.triangleCount);
            copyValues(part.vertices, 3 * vertexCount, positions.data() + 3 * base);
            copyValues(part.normals, 3 * vertexCount, normals.data() + 3 * base);
            copyValues(part.tangents, 3 * vertexCount, tangents.data() + 3 * base);
            copyValues(part.texCoords, 2 * vertexCount, texCoords.data() + 2 * base);
            for (size_t k = 0; k < indexCount && k < part.indices.size(); ++k) {
                indices[firstIndex + k] = part.indices[k] + static_cast<unsigned int>(base);
            }
            part.firstIndex = static_cast<int>(firstIndex);
            part.firstVertex = static_cast<int>(base);
            part.lastVertex = part.firstVertex + part.vertexCount - 1;
            base += vertexCount;
            firstIndex += indexCount;
        }
    }
}

#include "engine/FbxPartBuilder.h"

#include <algorithm>  // std::find
#include <utility>    // std::pair
#include <vector>     // the working lists

namespace {

// A corner as it becomes a vertex: its control point and the slot of its
// texture-coordinate index in that control point's list.
using CornerSlot = std::pair<int, int>;

// The slot of index in list, appending it on its first use.
int slotOf(std::vector<int>& list, int index) {
    const auto found = std::find(list.begin(), list.end(), index);
    if (found != list.end()) {
        return static_cast<int>(found - list.begin());
    }
    list.push_back(index);
    return static_cast<int>(list.size()) - 1;
}

void appendVector3(std::vector<float>& target, double x, double y, double z) {
    target.push_back(static_cast<float>(x));
    target.push_back(static_cast<float>(y));
    target.push_back(static_cast<float>(z));
}

}  // namespace

int FbxPartBuilder::build(const platform::FbxMesh& mesh, GeometryBuffer& part) {
    const int controlPointCount = mesh.getControlPointCount();
    // uvLists[c]: the distinct texture-coordinate indices met at corners of
    // control point c, in order of first use; each becomes one vertex.
    std::vector<std::vector<int>> uvLists(controlPointCount);
    std::vector<CornerSlot> corners;
    corners.reserve(3 * static_cast<size_t>(mesh.getPolygonCount()));
    int skipped = 0;
    for (int polygon = 0; polygon < mesh.getPolygonCount(); ++polygon) {
        const int controlPoints[3] = {mesh.getPolygonVertex(polygon, 0),
                                      mesh.getPolygonVertex(polygon, 1),
                                      mesh.getPolygonVertex(polygon, 2)};
        if (controlPoints[0] < 0 || controlPoints[1] < 0 || controlPoints[2] < 0) {
            ++skipped;
            continue;
        }
        for (int corner = 0; corner < 3; ++corner) {
            const int c = controlPoints[corner];
            const int uvIndex = mesh.getTextureUvIndex(polygon, corner);
            corners.emplace_back(c, slotOf(uvLists[c], uvIndex));
        }
    }

    // start[c]: the number of control point c's first vertex.
    std::vector<unsigned int> start(controlPointCount);
    unsigned int vertexCount = 0;
    for (int c = 0; c < controlPointCount; ++c) {
        start[c] = vertexCount;
        vertexCount += static_cast<unsigned int>(uvLists[c].size());
    }

    part.vertexCount = static_cast<int>(vertexCount);
    part.vertices.reserve(3 * static_cast<size_t>(vertexCount));
    part.normals.reserve(3 * static_cast<size_t>(vertexCount));
    part.texCoords.reserve(2 * static_cast<size_t>(vertexCount));
    for (int c = 0; c < controlPointCount; ++c) {
        const platform::FbxVector3 position = mesh.getControlPoint(c);
        const platform::FbxVector3 normal = mesh.getNormal(c);
        for (int uvIndex : uvLists[c]) {
            appendVector3(part.vertices, position.x, position.y, position.z);
            appendVector3(part.normals, normal.x, normal.y, normal.z);
            const platform::FbxVector2 uv = uvIndex >= 0 ? mesh.getTextureUv(uvIndex)
                                                         : mesh.getControlPointTextureUv(c);
            part.texCoords.push_back(static_cast<float>(uv.u));
            part.texCoords.push_back(static_cast<float>(uv.v));
        }
    }

    part.triangleCount = static_cast<int>(corners.size() / 3);
    part.indices.reserve(corners.size());
    for (const CornerSlot& corner : corners) {
        part.indices.push_back(start[corner.first] + static_cast<unsigned int>(corner.second));
    }
    return skipped;
}

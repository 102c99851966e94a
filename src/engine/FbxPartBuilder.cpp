#include "engine/FbxPartBuilder.h"

#include <algorithm>  // std::max
#include <cstddef>    // size_t
#include <vector>     // the working arrays

namespace {

void appendVector3(std::vector<float>& target, const platform::FbxVector3& value) {
    target.push_back(static_cast<float>(value.x));
    target.push_back(static_cast<float>(value.y));
    target.push_back(static_cast<float>(value.z));
}

// Appends the vertex of a control point and a texture-coordinate index.
void appendVertex(const platform::FbxMesh& mesh, int controlPoint, int uvIndex,
                  GeometryBuffer& part) {
    appendVector3(part.vertices, mesh.getControlPoint(controlPoint));
    appendVector3(part.normals, mesh.getNormal(controlPoint));
    const platform::FbxVector2 uv = uvIndex >= 0 ? mesh.getTextureUv(uvIndex)
                                                 : mesh.getControlPointTextureUv(controlPoint);
    part.texCoords.push_back(static_cast<float>(uv.u));
    part.texCoords.push_back(static_cast<float>(uv.v));
    ++part.vertexCount;
}

}  // namespace

int FbxPartBuilder::build(const platform::FbxMesh& mesh, GeometryBuffer& part) {
    // The polygons that give a triangle: corner k of the part is corner
    // k % 3 of polygon taken[k / 3].
    std::vector<int> taken;
    for (int polygon = 0; polygon < mesh.getPolygonCount(); ++polygon) {
        if (mesh.getPolygonVertex(polygon, 0) >= 0 && mesh.getPolygonVertex(polygon, 1) >= 0 &&
            mesh.getPolygonVertex(polygon, 2) >= 0) {
            taken.push_back(polygon);
        }
    }
    const size_t cornerCount = 3 * taken.size();
    const auto controlPointAt = [&](size_t corner) {
        return mesh.getPolygonVertex(taken[corner / 3], static_cast<int>(corner % 3));
    };
    const auto uvIndexAt = [&](size_t corner) {
        return mesh.getTextureUvIndex(taken[corner / 3], static_cast<int>(corner % 3));
    };

    // The corners of every control point c, in corner order: entries
    // groupStart[c] to groupStart[c + 1] - 1 of groupedCorners (a counting
    // sort, so that no control point needs a list of its own).
    const int controlPointCount = mesh.getControlPointCount();
    std::vector<size_t> groupStart(controlPointCount + 1, 0);
    for (size_t corner = 0; corner < cornerCount; ++corner) {
        ++groupStart[controlPointAt(corner) + 1];
    }
    for (int c = 0; c < controlPointCount; ++c) {
        groupStart[c + 1] += groupStart[c];
    }
    std::vector<size_t> groupedCorners(cornerCount);
    std::vector<size_t> nextInGroup(groupStart.begin(), groupStart.end() - 1);
    for (size_t corner = 0; corner < cornerCount; ++corner) {
        groupedCorners[nextInGroup[controlPointAt(corner)]++] = corner;
    }

    // Control points in order, and within one its distinct texture-coordinate
    // indices in order of first use (its slots): every slot is one vertex.
    // A control point no corner uses gives none. An index's slot is looked
    // up, not searched for, so a control point with many indices costs no
    // more than as many control points with one each.
    int largestUvIndex = -1;
    for (size_t corner = 0; corner < cornerCount; ++corner) {
        largestUvIndex = std::max(largestUvIndex, uvIndexAt(corner));
    }
    // By texture-coordinate index + 1 (so that -1 has a place): the control
    // point that last met it, and its slot there.
    std::vector<int> ownerOf(static_cast<size_t>(largestUvIndex) + 2, -1);
    std::vector<unsigned int> slotOf(ownerOf.size());
    part.indices.resize(cornerCount);
    // Most control points carry one slot; seams add a few more.
    part.vertices.reserve(3 * static_cast<size_t>(controlPointCount));
    part.normals.reserve(3 * static_cast<size_t>(controlPointCount));
    part.texCoords.reserve(2 * static_cast<size_t>(controlPointCount));
    for (int c = 0; c < controlPointCount; ++c) {
        const unsigned int firstVertex = static_cast<unsigned int>(part.vertexCount);
        unsigned int slotCount = 0;
        for (size_t i = groupStart[c]; i < groupStart[c + 1]; ++i) {
            const size_t corner = groupedCorners[i];
            const int uvIndex = uvIndexAt(corner);
            const size_t key = static_cast<size_t>(uvIndex + 1);
            if (ownerOf[key] != c) {
                ownerOf[key] = c;
                slotOf[key] = slotCount++;
                appendVertex(mesh, c, uvIndex, part);
            }
            part.indices[corner] = firstVertex + slotOf[key];
        }
    }
    part.triangleCount = static_cast<int>(taken.size());
    return mesh.getPolygonCount() - static_cast<int>(taken.size());
}

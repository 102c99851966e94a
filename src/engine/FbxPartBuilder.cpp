#include "engine/FbxPartBuilder.h"

#include <algorithm>  // std::sort
#include <cmath>      // std::fabs
#include <cstring>    // std::memcmp
#include <limits>     // the range of floats
#include <numeric>    // std::iota
#include <vector>     // the working arrays

#include "engine/PolygonTriangulator.h"  // polygons into triangles

namespace {

// Control points with at most this many corners find the vertex of a corner
// by comparing it with the vertices they have; larger ones sort their
// corners, so that a control point of many corners costs no more than
// as many control points of one each.
const size_t kCornersCompared = 32;

// A number of the part: the file's double as a float, or 0 when it is no
// finite float (counted in replaced); -0 becomes 0, so that equal normals
// are equal bit for bit.
float partValue(double value, int64_t& replaced) {
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
        ++replaced;
        return 0.0f;
    }
    return static_cast<float>(value) + 0.0f;
}

// Stores a vector's three numbers as the part's floats at target.
void storeVector3(const platform::FbxVector3& value, float* target, int64_t& replaced) {
    target[0] = partValue(value.x, replaced);
    target[1] = partValue(value.y, replaced);
    target[2] = partValue(value.z, replaced);
}

}  // namespace

bool FbxPartBuilder::CornerKey::operator==(const CornerKey& other) const {
    return uvIndex == other.uvIndex && std::memcmp(normal, other.normal, sizeof normal) == 0;
}

bool FbxPartBuilder::CornerKey::operator<(const CornerKey& other) const {
    if (uvIndex != other.uvIndex) {
        return uvIndex < other.uvIndex;
    }
    return std::memcmp(normal, other.normal, sizeof normal) < 0;
}

FbxPartBuilder::Report FbxPartBuilder::build(const platform::FbxMesh& mesh, GeometryBuffer& part) {
    FbxPartBuilder builder(mesh, part);
    builder.groupCornersByControlPoint();
    for (int c = 0; c < mesh.getControlPointCount(); ++c) {
        if (builder.groupStart[c + 1] - builder.groupStart[c] <= kCornersCompared) {
            builder.numberByComparing(c);
        } else {
            builder.numberBySorting(c);
        }
    }
    // The groups are done with: drop them before the part grows.
    std::vector<unsigned int>().swap(builder.groupedCorners);
    std::vector<unsigned int>().swap(builder.groupStart);
    builder.fillVertices();
    builder.triangulate();
    return builder.report;
}

FbxPartBuilder::FbxPartBuilder(const platform::FbxMesh& source, GeometryBuffer& target)
    : mesh(source),
      part(target),
      normalsSplit(!source.hasNormalsPerControlPoint()),
      cornerCount(source.getPolygonStart(source.getPolygonCount())) {}

bool FbxPartBuilder::isUsable(int polygon) const {
    return mesh.getPolygonSize(polygon) >= 3;
}

// The corners of every control point c, in corner order: entries
// groupStart[c] to groupStart[c + 1] - 1 of groupedCorners (a counting
// sort, so that no control point needs a list of its own). Corners of
// polygons that give no triangle belong to none.
void FbxPartBuilder::groupCornersByControlPoint() {
    const int controlPointCount = mesh.getControlPointCount();
    groupStart.assign(static_cast<size_t>(controlPointCount) + 1, 0);
    size_t usedCorners = 0;
    for (int polygon = 0; polygon < mesh.getPolygonCount(); ++polygon) {
        if (!isUsable(polygon)) {
            ++report.skippedPolygons;
            continue;
        }
        for (int corner = mesh.getPolygonStart(polygon); corner < mesh.getPolygonStart(polygon + 1);
             ++corner) {
            ++groupStart[mesh.getCornerControlPoint(corner) + 1];
            ++usedCorners;
        }
    }
    for (int c = 0; c < controlPointCount; ++c) {
        groupStart[c + 1] += groupStart[c];
    }
    groupedCorners.resize(usedCorners);
    std::vector<unsigned int> nextInGroup(groupStart.begin(), groupStart.end() - 1);
    for (int polygon = 0; polygon < mesh.getPolygonCount(); ++polygon) {
        if (!isUsable(polygon)) {
            continue;
        }
        for (int corner = mesh.getPolygonStart(polygon); corner < mesh.getPolygonStart(polygon + 1);
             ++corner) {
            groupedCorners[nextInGroup[mesh.getCornerControlPoint(corner)]++] =
                static_cast<unsigned int>(corner);
        }
    }
    cornerVertex.resize(static_cast<size_t>(cornerCount));
}

FbxPartBuilder::CornerKey FbxPartBuilder::keyOf(int corner) const {
    CornerKey key{mesh.getCornerUvIndex(corner), {0.0f, 0.0f, 0.0f}};
    if (normalsSplit) {
        int64_t ignored = 0;
        storeVector3(mesh.getCornerNormal(corner), key.normal, ignored);
    }
    return key;
}

// Each vertex as the corner that first used it sees its control point. The
// arrays are sized once, now that the vertices are counted.
void FbxPartBuilder::fillVertices() {
    int64_t& replaced = report.replacedNumbers;
    part.vertexCount = static_cast<int>(vertexCorners.size());
    part.vertices.resize(3 * vertexCorners.size());
    part.normals.resize(3 * vertexCorners.size());
    part.texCoords.resize(2 * vertexCorners.size());
    for (size_t v = 0; v < vertexCorners.size(); ++v) {
        const int corner = static_cast<int>(vertexCorners[v]);
        const platform::FbxVector2 uv = mesh.getTextureUv(mesh.getCornerUvIndex(corner));
        storeVector3(mesh.getControlPoint(mesh.getCornerControlPoint(corner)),
                     &part.vertices[3 * v], replaced);
        storeVector3(mesh.getCornerNormal(corner), &part.normals[3 * v], replaced);
        part.texCoords[2 * v] = partValue(uv.u, replaced);
        part.texCoords[2 * v + 1] = partValue(uv.v, replaced);
    }
    std::vector<unsigned int>().swap(vertexCorners);
}

// A control point's vertices, its distinct corner keys in order of first
// use, found by comparing each corner with the keys so far. Vertices are
// numbered here and filled later.
void FbxPartBuilder::numberByComparing(int controlPoint) {
    const unsigned int firstVertex = static_cast<unsigned int>(vertexCorners.size());
    keys.clear();
    for (unsigned int i = groupStart[controlPoint]; i < groupStart[controlPoint + 1]; ++i) {
        const int corner = static_cast<int>(groupedCorners[i]);
        const CornerKey key = keyOf(corner);
        size_t slot = 0;
        while (slot < keys.size() && !(keys[slot] == key)) {
            ++slot;
        }
        if (slot == keys.size()) {
            keys.push_back(key);
            vertexCorners.push_back(static_cast<unsigned int>(corner));
        }
        cornerVertex[corner] = firstVertex + static_cast<unsigned int>(slot);
    }
}

// The same numbering for a control point of many corners: its corners
// sorted by key find their equals in one pass, and the runs of equal
// keys, sorted by their first corner, are the vertices in order.
void FbxPartBuilder::numberBySorting(int controlPoint) {
    struct KeyedCorner {
        CornerKey key;
        unsigned int corner;
    };
    std::vector<KeyedCorner> corners;
    for (unsigned int i = groupStart[controlPoint]; i < groupStart[controlPoint + 1]; ++i) {
        corners.push_back({keyOf(static_cast<int>(groupedCorners[i])), groupedCorners[i]});
    }
    std::sort(corners.begin(), corners.end(), [](const KeyedCorner& a, const KeyedCorner& b) {
        return a.key < b.key || (a.key == b.key && a.corner < b.corner);
    });
    // Each run: where it starts in corners; its first corner is its first use.
    std::vector<size_t> runs;
    for (size_t i = 0; i < corners.size(); ++i) {
        if (i == 0 || !(corners[i].key == corners[i - 1].key)) {
            runs.push_back(i);
        }
    }
    std::vector<size_t> runEnds(runs.begin() + 1, runs.end());
    runEnds.push_back(corners.size());
    std::vector<size_t> order(runs.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return corners[runs[a]].corner < corners[runs[b]].corner;
    });
    for (size_t run : order) {
        const unsigned int vertex = static_cast<unsigned int>(vertexCorners.size());
        vertexCorners.push_back(corners[runs[run]].corner);
        for (size_t i = runs[run]; i < runEnds[run]; ++i) {
            cornerVertex[corners[i].corner] = vertex;
        }
    }
}

// The triangles of every polygon, in polygon order, cut in the plane of
// the positions the part holds.
void FbxPartBuilder::triangulate() {
    size_t triangleCount = 0;
    for (int polygon = 0; polygon < mesh.getPolygonCount(); ++polygon) {
        triangleCount += isUsable(polygon) ? mesh.getPolygonSize(polygon) - 2 : 0;
    }
    part.indices.reserve(3 * triangleCount);
    PolygonTriangulator triangulator;
    std::vector<PolygonTriangulator::Point> points;
    std::vector<int> triangles;
    for (int polygon = 0; polygon < mesh.getPolygonCount(); ++polygon) {
        if (!isUsable(polygon)) {
            continue;
        }
        const unsigned int* vertex = &cornerVertex[mesh.getPolygonStart(polygon)];
        const int size = mesh.getPolygonSize(polygon);
        if (size == 3) {
            part.indices.insert(part.indices.end(), {vertex[0], vertex[1], vertex[2]});
            continue;
        }
        points.clear();
        for (int corner = 0; corner < size; ++corner) {
            const float* position = &part.vertices[3 * size_t(vertex[corner])];
            points.push_back({position[0], position[1], position[2]});
        }
        if (size == 4) {
            const int diagonal = PolygonTriangulator::splitsQuadAtCorner1(points.data()) ? 1 : 0;
            part.indices.insert(part.indices.end(), {vertex[0], vertex[1], vertex[2 + diagonal],
                                                     vertex[diagonal], vertex[2], vertex[3]});
            continue;
        }
        triangles.clear();
        triangulator.triangulate(points, triangles);
        for (int corner : triangles) {
            part.indices.push_back(vertex[corner]);
        }
    }
    part.triangleCount = static_cast<int>(triangleCount);
    report.crossingPolygons = triangulator.getCrossingPolygonCount();
}

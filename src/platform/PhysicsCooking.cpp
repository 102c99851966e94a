#include "platform/PhysicsCooking.h"

#include <cmath>    // std::isfinite
#include <cstring>  // std::memcpy from strided arrays
#include <vector>   // gathered points and indices

#include <LinearMath/btConvexHullComputer.h>  // hull of a point cloud

namespace platform {
namespace {

const uint32_t kPointBytes = 3 * sizeof(float);
const uint32_t kTriangleBytes = 3 * sizeof(uint32_t);

// The descriptor's points, packed; empty when the descriptor is unusable.
std::vector<float> gatherPoints(uint32_t count, uint32_t strideBytes, const void* points) {
    if (count == 0 || points == nullptr || strideBytes < kPointBytes) {
        return {};
    }
    std::vector<float> packed(3 * static_cast<size_t>(count));
    const unsigned char* source = static_cast<const unsigned char*>(points);
    for (uint32_t i = 0; i < count; ++i) {
        std::memcpy(&packed[3 * static_cast<size_t>(i)], source + static_cast<size_t>(i) * strideBytes,
                    kPointBytes);
    }
    for (float coordinate : packed) {
        if (!std::isfinite(coordinate)) {
            return {};
        }
    }
    return packed;
}

// The descriptor's triangles, packed; empty when there are none or one of
// them names a vertex that does not exist.
std::vector<uint32_t> gatherTriangles(const PhysicsTriangleMeshDesc& desc) {
    if (desc.numTriangles == 0 || desc.triangles == nullptr || desc.triangleStrideBytes < kTriangleBytes) {
        return {};
    }
    std::vector<uint32_t> packed(3 * static_cast<size_t>(desc.numTriangles));
    const unsigned char* source = static_cast<const unsigned char*>(desc.triangles);
    for (uint32_t i = 0; i < desc.numTriangles; ++i) {
        std::memcpy(&packed[3 * static_cast<size_t>(i)],
                    source + static_cast<size_t>(i) * desc.triangleStrideBytes, kTriangleBytes);
    }
    for (uint32_t index : packed) {
        if (index >= desc.numVertices) {
            return {};
        }
    }
    return packed;
}

void storeRecord(PhysicsStream& stream, uint32_t tag, const std::vector<float>& points,
                 const std::vector<uint32_t>& triangles) {
    stream.storeDword(tag);
    stream.storeDword(static_cast<uint32_t>(points.size() / 3));
    stream.storeDword(static_cast<uint32_t>(triangles.size() / 3));
    for (float coordinate : points) {
        stream.storeFloat(coordinate);
    }
    for (uint32_t index : triangles) {
        stream.storeDword(index);
    }
}

// The hull's faces, each an edge loop, split into triangle fans.
std::vector<uint32_t> hullTriangles(const btConvexHullComputer& hull) {
    std::vector<uint32_t> triangles;
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
        const btConvexHullComputer::Edge* next = edge->getNextEdgeOfFace();
        while (next != first) {
            triangles.push_back(static_cast<uint32_t>(first->getSourceVertex()));
            triangles.push_back(static_cast<uint32_t>(edge->getSourceVertex()));
            triangles.push_back(static_cast<uint32_t>(next->getSourceVertex()));
            edge = next;
            next = next->getNextEdgeOfFace();
        }
    }
    return triangles;
}

}  // namespace

bool cookTriangleMesh(const PhysicsTriangleMeshDesc& desc, PhysicsStream& stream) {
    std::vector<float> points = gatherPoints(desc.numVertices, desc.pointStrideBytes, desc.points);
    std::vector<uint32_t> triangles = gatherTriangles(desc);
    if (points.empty() || triangles.empty()) {
        points.clear();
        triangles.clear();
    }
    storeRecord(stream, kCookedTriangleMeshTag, points, triangles);
    return !triangles.empty();
}

bool cookConvexMesh(const PhysicsConvexMeshDesc& desc, PhysicsStream& stream) {
    const std::vector<float> points = gatherPoints(desc.numVertices, desc.pointStrideBytes, desc.points);
    std::vector<float> hullPoints;
    std::vector<uint32_t> triangles;
    if (!points.empty()) {
        btConvexHullComputer hull;
        hull.compute(points.data(), static_cast<int>(kPointBytes), static_cast<int>(desc.numVertices), 0, 0);
        for (int v = 0; v < hull.vertices.size(); ++v) {
            hullPoints.insert(hullPoints.end(), {hull.vertices[v].x(), hull.vertices[v].y(), hull.vertices[v].z()});
        }
        triangles = hullTriangles(hull);
    }
    storeRecord(stream, kCookedConvexMeshTag, hullPoints, triangles);
    return !triangles.empty();
}

}  // namespace platform

#include "platform/PhysicsCooking.h"

#include <algorithm>  // std::all_of
#include <cmath>      // std::isfinite
#include <cstring>    // std::memcpy from strided arrays
#include <vector>     // gathered points and indices

#include <LinearMath/btConvexHullComputer.h>  // hull of a point cloud

namespace platform {
namespace {

const uint32_t kPointBytes = 3 * sizeof(float);
const uint32_t kTriangleBytes = 3 * sizeof(uint32_t);

// The descriptor's points, packed; empty when the descriptor is unusable.
// Packed points are used where they are (the usual case), not copied.
class PackedPoints {
public:
    PackedPoints(uint32_t count, uint32_t strideBytes, const void* points) {
        if (count == 0 || points == nullptr || strideBytes < kPointBytes) {
            return;
        }
        const size_t values = 3 * static_cast<size_t>(count);
        if (strideBytes == kPointBytes) {
            first = static_cast<const float*>(points);
        } else {
            copy.resize(values);
            const unsigned char* source = static_cast<const unsigned char*>(points);
            for (uint32_t i = 0; i < count; ++i) {
                std::memcpy(&copy[3 * static_cast<size_t>(i)], source + static_cast<size_t>(i) * strideBytes,
                            kPointBytes);
            }
            first = copy.data();
        }
        if (std::all_of(first, first + values, [](float coordinate) { return std::isfinite(coordinate); })) {
            size = values;
        }
    }

    const float* data() const { return first; }
    size_t coordinateCount() const { return size; }
    // Whether data() is the caller's array rather than a packed copy.
    bool inPlace() const { return copy.empty(); }

private:
    std::vector<float> copy;
    const float* first = nullptr;
    size_t size = 0;
};

// The descriptor's triangles, packed; empty when there are none or one of
// them names a vertex that does not exist. Packed triangles are used where
// they are.
class PackedTriangles {
public:
    explicit PackedTriangles(const PhysicsTriangleMeshDesc& desc) {
        if (desc.numTriangles == 0 || desc.triangles == nullptr || desc.triangleStrideBytes < kTriangleBytes) {
            return;
        }
        const size_t values = 3 * static_cast<size_t>(desc.numTriangles);
        if (desc.triangleStrideBytes == kTriangleBytes) {
            first = static_cast<const uint32_t*>(desc.triangles);
        } else {
            copy.resize(values);
            const unsigned char* source = static_cast<const unsigned char*>(desc.triangles);
            for (uint32_t i = 0; i < desc.numTriangles; ++i) {
                std::memcpy(&copy[3 * static_cast<size_t>(i)],
                            source + static_cast<size_t>(i) * desc.triangleStrideBytes, kTriangleBytes);
            }
            first = copy.data();
        }
        const uint32_t vertexCount = desc.numVertices;
        if (std::all_of(first, first + values, [vertexCount](uint32_t index) { return index < vertexCount; })) {
            size = values;
        }
    }

    const uint32_t* data() const { return first; }
    size_t indexCount() const { return size; }

private:
    std::vector<uint32_t> copy;
    const uint32_t* first = nullptr;
    size_t size = 0;
};

// The values go into the stream whole: the same bytes as one store per
// value, without a call per value. With pointsByAddress the points are
// stored as their address.
void storeRecord(PhysicsStream& stream, uint32_t tag, const float* points, size_t coordinateCount,
                 const uint32_t* triangles, size_t indexCount, bool pointsByAddress = false) {
    stream.storeDword(tag);
    stream.storeDword(static_cast<uint32_t>(coordinateCount / 3));
    stream.storeDword(static_cast<uint32_t>(indexCount / 3));
    if (pointsByAddress) {
        const uint64_t address = reinterpret_cast<uintptr_t>(points);
        stream.storeBuffer(&address, sizeof address);
    } else if (coordinateCount > 0) {
        stream.storeBuffer(points, coordinateCount * sizeof(float));
    }
    if (indexCount > 0) {
        stream.storeBuffer(triangles, indexCount * sizeof(uint32_t));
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
    const PackedPoints points(desc.numVertices, desc.pointStrideBytes, desc.points);
    const PackedTriangles triangles(desc);
    if (points.coordinateCount() == 0 || triangles.indexCount() == 0) {
        storeRecord(stream, kCookedTriangleMeshTag, nullptr, 0, nullptr, 0);
        return false;
    }
    const bool inPlace = desc.pointsOutliveMesh && points.inPlace();
    storeRecord(stream, inPlace ? kCookedTriangleMeshInPlaceTag : kCookedTriangleMeshTag, points.data(),
                points.coordinateCount(), triangles.data(), triangles.indexCount(), inPlace);
    return true;
}

bool cookConvexMesh(const PhysicsConvexMeshDesc& desc, PhysicsStream& stream) {
    const PackedPoints points(desc.numVertices, desc.pointStrideBytes, desc.points);
    std::vector<float> hullPoints;
    std::vector<uint32_t> triangles;
    if (points.coordinateCount() > 0) {
        btConvexHullComputer hull;
        hull.compute(points.data(), static_cast<int>(kPointBytes), static_cast<int>(desc.numVertices), 0, 0);
        for (int v = 0; v < hull.vertices.size(); ++v) {
            hullPoints.insert(hullPoints.end(), {hull.vertices[v].x(), hull.vertices[v].y(), hull.vertices[v].z()});
        }
        triangles = hullTriangles(hull);
    }
    storeRecord(stream, kCookedConvexMeshTag, hullPoints.data(), hullPoints.size(), triangles.data(),
                triangles.size());
    return !triangles.empty();
}

}  // namespace platform

#include "platform/PhysicsTriangleMesh.h"

#include <algorithm>  // std::min, std::max
#include <atomic>     // the tree's flag, read on any thread
#include <mutex>      // the tree built once

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>     // shared edges
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>      // the collision shape
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>           // shared edges
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>  // its view of the arrays

#include "platform/PhysicsCooking.h"  // the record format

namespace platform {

// Bullet's mesh shape whose tree waits for the first query. Contacts and
// the shared-edge search reach the triangles through processAllTriangles,
// which builds it; that happens on the step thread while the owner's thread
// may ask for the tree too, so the build runs once under std::call_once.
class LazyTreeMeshShape : public btBvhTriangleMeshShape {
public:
    explicit LazyTreeMeshShape(btStridingMeshInterface* arrays)
        : btBvhTriangleMeshShape(arrays, true, false) {}

    void buildTree() const {
        std::call_once(treeBuilt, [this] {
            const_cast<LazyTreeMeshShape*>(this)->buildOptimizedBvh();
            treeReady.store(true, std::memory_order_release);
        });
    }

    bool hasTree() const { return treeReady.load(std::memory_order_acquire); }

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        buildTree();
        btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
    }

private:
    mutable std::once_flag treeBuilt;
    mutable std::atomic<bool> treeReady{false};
};

namespace {

// One ray over a tile's triangles costs a few hundredths of building its
// tree: after this many the tree is built.
const int kRaysWithoutTree = 4;

// The bounds of the points that triangles use: what Bullet would find by
// walking every triangle, found here without its callback per triangle.
// The six bounds are plain locals so that they stay in registers: a large
// ground's tiles walk tens of millions of corners.
void setBounds(btTriangleIndexVertexArray& arrays, const float* points, const std::vector<int>& triangles) {
    const float* first = &points[3 * static_cast<size_t>(triangles.front())];
    float lowX = first[0], lowY = first[1], lowZ = first[2];
    float highX = lowX, highY = lowY, highZ = lowZ;
    for (int index : triangles) {
        const float* p = &points[3 * static_cast<size_t>(index)];
        lowX = std::min(lowX, p[0]);
        lowY = std::min(lowY, p[1]);
        lowZ = std::min(lowZ, p[2]);
        highX = std::max(highX, p[0]);
        highY = std::max(highY, p[1]);
        highZ = std::max(highZ, p[2]);
    }
    arrays.setPremadeAabb(btVector3(lowX, lowY, lowZ), btVector3(highX, highY, highZ));
}

}  // namespace

PhysicsTriangleMesh::~PhysicsTriangleMesh() = default;

std::unique_ptr<PhysicsTriangleMesh> PhysicsTriangleMesh::fromCookedStream(PhysicsStream& stream, float margin,
                                                                           PhysicsTrianglePool& pool) {
    const uint32_t tag = stream.readDword();
    if (tag != kCookedTriangleMeshTag && tag != kCookedTriangleMeshInPlaceTag) {
        return nullptr;
    }
    const uint32_t vertexCount = stream.readDword();
    const uint32_t triangleCount = stream.readDword();
    if (vertexCount == 0 || triangleCount == 0) {
        return nullptr;
    }
    // The record holds the arrays in memory order, as the mesh keeps them,
    // or the address of points that stay where they are.
    std::unique_ptr<PhysicsTriangleMesh> mesh(new PhysicsTriangleMesh());
    mesh->vertexCount = vertexCount;
    if (tag == kCookedTriangleMeshInPlaceTag) {
        uint64_t address = 0;
        stream.readBuffer(&address, sizeof address);
        mesh->points = reinterpret_cast<const float*>(static_cast<uintptr_t>(address));
    } else {
        mesh->ownPoints.resize(3 * static_cast<size_t>(vertexCount));
        stream.readBuffer(mesh->ownPoints.data(), mesh->ownPoints.size() * sizeof(float));
        mesh->points = mesh->ownPoints.data();
    }
    std::vector<int> triangles(3 * static_cast<size_t>(triangleCount));
    stream.readBuffer(triangles.data(), triangles.size() * sizeof(int));
    mesh->triangles = pool.share(std::move(triangles));

    // Bullet only reads through the arrays' pointers.
    int* const sharedTriangles = const_cast<int*>(mesh->triangles->data());
    float* const points = const_cast<float*>(mesh->points);
    mesh->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangleCount), sharedTriangles, static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertexCount), points, static_cast<int>(3 * sizeof(float)));
    setBounds(*mesh->arrays, mesh->points, *mesh->triangles);
    mesh->shape = std::make_unique<LazyTreeMeshShape>(mesh->arrays.get());
    mesh->shape->setMargin(margin);
    mesh->shape->setUserPointer(mesh.get());
    return mesh;
}

PhysicsTriangleMesh* PhysicsTriangleMesh::ofShape(const btCollisionShape* shape) {
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        return nullptr;
    }
    return static_cast<PhysicsTriangleMesh*>(shape->getUserPointer());
}

void PhysicsTriangleMesh::buildTree() const {
    shape->buildTree();
}

bool PhysicsTriangleMesh::hasTree() const {
    return shape->hasTree();
}

bool PhysicsTriangleMesh::rayWantsTree() const {
    return ++raysWithoutTree > kRaysWithoutTree;
}

void PhysicsTriangleMesh::processTrianglesWithoutTree(btTriangleCallback& callback, const btVector3& boxMin,
                                                      const btVector3& boxMax) const {
    shape->btTriangleMeshShape::processAllTriangles(&callback, boxMin, boxMax);
}

void PhysicsTriangleMesh::findSharedEdges() {
    if (edges != nullptr) {
        return;
    }
    edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape.get(), edges.get());
}

uint32_t PhysicsTriangleMesh::getVertexCount() const {
    return vertexCount;
}

const float* PhysicsTriangleMesh::getPoints() const {
    return points;
}

uint32_t PhysicsTriangleMesh::getTriangleCount() const {
    return static_cast<uint32_t>(triangles->size() / 3);
}

const std::vector<int>& PhysicsTriangleMesh::getTriangles() const {
    return *triangles;
}

btCollisionShape* PhysicsTriangleMesh::getShape() const {
    return shape.get();
}

}  // namespace platform

#include "platform/PhysicsTriangleMesh.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>     // shared edges
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>      // the collision shape
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>           // shared edges
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>  // its view of the arrays

#include "platform/PhysicsCooking.h"  // the record format

namespace platform {

PhysicsTriangleMesh::~PhysicsTriangleMesh() = default;

std::unique_ptr<PhysicsTriangleMesh> PhysicsTriangleMesh::fromCookedStream(PhysicsStream& stream, float margin) {
    if (stream.readDword() != kCookedTriangleMeshTag) {
        return nullptr;
    }
    const uint32_t vertexCount = stream.readDword();
    const uint32_t triangleCount = stream.readDword();
    if (vertexCount == 0 || triangleCount == 0) {
        return nullptr;
    }
    std::unique_ptr<PhysicsTriangleMesh> mesh(new PhysicsTriangleMesh());
    mesh->points.resize(3 * static_cast<size_t>(vertexCount));
    for (float& coordinate : mesh->points) {
        coordinate = stream.readFloat();
    }
    mesh->triangles.resize(3 * static_cast<size_t>(triangleCount));
    for (int& index : mesh->triangles) {
        index = static_cast<int>(stream.readDword());
    }
    mesh->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangleCount), mesh->triangles.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertexCount), mesh->points.data(), static_cast<int>(3 * sizeof(float)));
    mesh->shape = std::make_unique<btBvhTriangleMeshShape>(mesh->arrays.get(), true);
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

void PhysicsTriangleMesh::findSharedEdges() {
    if (edges != nullptr) {
        return;
    }
    edges = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape.get(), edges.get());
}

uint32_t PhysicsTriangleMesh::getVertexCount() const {
    return static_cast<uint32_t>(points.size() / 3);
}

uint32_t PhysicsTriangleMesh::getTriangleCount() const {
    return static_cast<uint32_t>(triangles.size() / 3);
}

btCollisionShape* PhysicsTriangleMesh::getShape() const {
    return shape.get();
}

}  // namespace platform

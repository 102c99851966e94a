/*
 * Turns a cooked convex-hull record back into a shared hull. fromCookedStream checks the tag,
 * reads the vertex and triangle arrays, and computes the hull's unit-density mass properties. It
 * then builds the Bullet hull from the same vertices, moved into the principal frame. The getters
 * only hand out what that call stored.
 */
#include "platform/PhysicsConvexMesh.h"

#include <cstdint>  // record counts
#include <vector>   // the hull arrays

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>  // the collision shape

#include "platform/PhysicsCooking.h"  // the record format

namespace platform {

PhysicsConvexMesh::~PhysicsConvexMesh() = default;

std::unique_ptr<PhysicsConvexMesh> PhysicsConvexMesh::fromCookedStream(PhysicsStream& stream, float margin) {
    // A record with any other tag, such as a triangle-mesh record, is refused before its counts
    // are read.
    if (stream.readDword() != kCookedConvexMeshTag) {
        return nullptr;
    }
    const uint32_t vertexCount = stream.readDword();
    const uint32_t triangleCount = stream.readDword();
    std::vector<btVector3> vertices(vertexCount);
    for (btVector3& v : vertices) {
        const float x = stream.readFloat();
        const float y = stream.readFloat();
        const float z = stream.readFloat();
        v.setValue(x, y, z);
    }
    // The count is widened to size_t before tripling, so a large triangle count cannot wrap in 32
    // bits.
    std::vector<uint32_t> triangles(3 * static_cast<size_t>(triangleCount));
    for (uint32_t& index : triangles) {
        index = stream.readDword();
    }

    std::unique_ptr<PhysicsConvexMesh> mesh(new PhysicsConvexMesh());
    mesh->massProperties = PhysicsMassProperties::ofConvexHull(vertices, triangles);
    // An empty record (both counts 0) or a flat hull lands here. The half-built mesh is freed by
    // its unique_ptr.
    if (mesh->massProperties.volume <= 0) {
        return nullptr;
    }
    // Moving every point by the inverse of the principal frame puts the centroid at the shape
    // origin and the principal axes on the shape axes. massProperties itself keeps mesh
    // coordinates.
    const btTransform toPrincipal = mesh->massProperties.principalFrame.inverse();
    mesh->shape = std::make_unique<btConvexHullShape>();
    for (const btVector3& v : vertices) {
        mesh->shape->addPoint(toPrincipal * v, false);
    }
    mesh->shape->setMargin(margin);
    mesh->shape->recalcLocalAabb();
    return mesh;
}

int PhysicsConvexMesh::getVertexCount() const {
    return shape->getNumPoints();
}

const PhysicsMassProperties& PhysicsConvexMesh::getMassProperties() const {
    return massProperties;
}

btConvexHullShape* PhysicsConvexMesh::getShape() const {
    return shape.get();
}

}  // namespace platform

#ifndef PLATFORM_PHYSICSCONVEXMESH_H
#define PLATFORM_PHYSICSCONVEXMESH_H

#include <memory>  // the owned hull shape

#include "platform/PhysicsMassProperties.h"  // volume, centroid, inertia
#include "platform/PhysicsStream.h"          // cooked records

class btConvexHullShape;

// A convex hull shared by every actor made from it, with the mass
// properties of the solid hull. The Bullet shape is expressed in the hull's
// principal frame, so that a body's origin is its centre of mass.
// Made by PhysicsSdk::createConvexMesh; lives as long as its SDK.
namespace platform {

class PhysicsConvexMesh {
public:
    ~PhysicsConvexMesh();
    PhysicsConvexMesh(const PhysicsConvexMesh&) = delete;
    PhysicsConvexMesh& operator=(const PhysicsConvexMesh&) = delete;

    // Reads a record written by cookConvexMesh; null for another record or
    // a hull without volume. margin is the collision skin width.
    static std::unique_ptr<PhysicsConvexMesh> fromCookedStream(PhysicsStream& stream, float margin);

    int getVertexCount() const;
    // In mesh coordinates, for unit density.
    const PhysicsMassProperties& getMassProperties() const;
    btConvexHullShape* getShape() const;

private:
    PhysicsConvexMesh() = default;

    PhysicsMassProperties massProperties;
    std::unique_ptr<btConvexHullShape> shape;
};

}  // namespace platform

#endif

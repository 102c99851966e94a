#ifndef PLATFORM_PHYSICSMASSPROPERTIES_H
#define PLATFORM_PHYSICSMASSPROPERTIES_H

#include <cstdint>  // triangle indices
#include <vector>   // hull vertices and triangles

#include <LinearMath/btTransform.h>  // principal frame
#include <LinearMath/btVector3.h>    // points and inertia

// Volume, centre of mass and inertia of a solid of unit density. A body's
// mass and inertia are these times its density; its centre of mass sits at
// the principal frame's origin and its inertia is diagonal in that frame.
namespace platform {

class PhysicsMassProperties {
public:
    btScalar volume = 0;
    btTransform principalFrame = btTransform::getIdentity();  // in shape coordinates
    btVector3 principalInertia = btVector3(0, 0, 0);          // about the principal axes

    // A sphere centred at the shape origin.
    static PhysicsMassProperties ofSphere(btScalar radius);
    // A convex polyhedron given by its boundary triangles (three indices
    // each, either winding). A flat or empty hull has volume 0.
    static PhysicsMassProperties ofConvexHull(const std::vector<btVector3>& vertices,
                                              const std::vector<uint32_t>& triangles);
};

}  // namespace platform

#endif

#ifndef PLATFORM_PHYSICSCONVERSION_H
#define PLATFORM_PHYSICSCONVERSION_H

#include <cmath>  // std::isfinite

#include <LinearMath/btTransform.h>  // Bullet's vectors and transforms

#include "platform/PhysicsTypes.h"  // the layer's vectors and poses

// Between the physics layer's plain values and Bullet's, inside the layer.
namespace platform {

inline btVector3 toBullet(const PhysicsVector& v) {
    return btVector3(v.x, v.y, v.z);
}

inline PhysicsVector fromBullet(const btVector3& v) {
    return PhysicsVector{v.x(), v.y(), v.z()};
}

inline bool isFinite(const PhysicsVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool isFinite(const PhysicsPose& pose) {
    for (const auto& row : pose.rotation) {
        for (float value : row) {
            if (!std::isfinite(value)) {
                return false;
            }
        }
    }
    return isFinite(pose.translation);
}

// Bullet needs a pure rotation: the columns are made orthonormal (a scale in
// them is dropped, a mirror turned into a rotation) and a rotation without
// two independent columns becomes the identity.
inline btTransform toBullet(const PhysicsPose& pose) {
    const float(&r)[3][3] = pose.rotation;
    btVector3 x(r[0][0], r[1][0], r[2][0]);
    btVector3 y(r[0][1], r[1][1], r[2][1]);
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    if (x.length2() > SIMD_EPSILON) {
        x.normalize();
        y -= x * x.dot(y);
        if (y.length2() > SIMD_EPSILON) {
            y.normalize();
            const btVector3 z = x.cross(y);
            basis.setValue(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        }
    }
    return btTransform(basis, toBullet(pose.translation));
}

inline PhysicsPose fromBullet(const btTransform& transform) {
    PhysicsPose pose;
    const btMatrix3x3& basis = transform.getBasis();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            pose.rotation[r][c] = basis[r][c];
        }
    }
    pose.translation = fromBullet(transform.getOrigin());
    return pose;
}

}  // namespace platform

#endif

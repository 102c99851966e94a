/*
 * Computes volume, centre of mass and principal inertia of unit-density solids: a sphere in closed
 * form, and a convex hull by summing tetrahedra. The three matrix helpers supply the outer
 * products, scaling and sums used to build its covariance.
 */
#include "platform/PhysicsMassProperties.h"

#include <LinearMath/btMatrix3x3.h>  // covariance and inertia tensors

namespace platform {
namespace {

// Entry (i, j) is a_i * b_j.
btMatrix3x3 outerProduct(const btVector3& a, const btVector3& b) {
    return btMatrix3x3(a.x() * b.x(), a.x() * b.y(), a.x() * b.z(),
                       a.y() * b.x(), a.y() * b.y(), a.y() * b.z(),
                       a.z() * b.x(), a.z() * b.y(), a.z() * b.z());
}

// Scales row by row.
btMatrix3x3 scaled(const btMatrix3x3& m, btScalar factor) {
    return btMatrix3x3(m[0] * factor, m[1] * factor, m[2] * factor);
}

btMatrix3x3 sum(const btMatrix3x3& a, const btMatrix3x3& b) {
    return btMatrix3x3(a[0] + b[0], a[1] + b[1], a[2] + b[2]);
}

}  // namespace

PhysicsMassProperties PhysicsMassProperties::ofSphere(btScalar radius) {
    PhysicsMassProperties result;
    result.volume = btScalar(4.0 / 3.0) * SIMD_PI * radius * radius * radius;
    // Solid sphere: I = 2/5 m r², with m equal to volume at unit density. For r = 1, volume ≈ 4.19
    // and moment ≈ 1.68 about every axis; principalFrame stays identity.
    const btScalar moment = btScalar(0.4) * result.volume * radius * radius;
    result.principalInertia = btVector3(moment, moment, moment);
    return result;
}

// Splits the solid into tetrahedra from a point inside it (the mean of the
// vertices), sums their volumes, first moments and covariances, moves the
// covariance to the centroid and diagonalises the inertia tensor. A convex
// solid makes every tetrahedron's volume positive whatever the winding.
PhysicsMassProperties PhysicsMassProperties::ofConvexHull(const std::vector<btVector3>& vertices,
                                                          const std::vector<uint32_t>& triangles) {
    PhysicsMassProperties result;
    if (vertices.empty()) {
        return result;
    }
    btVector3 reference(0, 0, 0);
    for (const btVector3& v : vertices) {
        reference += v;
    }
    reference /= btScalar(vertices.size());

    btScalar volume = 0;
    btVector3 firstMoment(0, 0, 0);
    btMatrix3x3 covariance(0, 0, 0, 0, 0, 0, 0, 0, 0);
    // A trailing group of fewer than three indices is ignored.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const btVector3 a = vertices[triangles[t]] - reference;
        const btVector3 b = vertices[triangles[t + 1]] - reference;
        const btVector3 c = vertices[triangles[t + 2]] - reference;
        // |a · (b × c)| is six times the volume of the tetrahedron spanned from the reference
        // point. For a = (1,0,0), b = (0,1,0), c = (0,0,1) it is 1, giving volume 1/6 and first
        // moment (1,1,1)/24, hence centroid (1/4,1/4,1/4).
        const btScalar determinant = btFabs(a.dot(b.cross(c)));
        const btVector3 corners = a + b + c;
        volume += determinant / 6;
        firstMoment += corners * (determinant / 24);
        // The covariance of a tetrahedron with one corner at the origin is det/120 times (aaᵀ +
        // bbᵀ + ccᵀ + ssᵀ), where s = a + b + c.
        const btMatrix3x3 spread = sum(sum(outerProduct(a, a), outerProduct(b, b)),
                                       sum(outerProduct(c, c), outerProduct(corners, corners)));
        covariance = sum(covariance, scaled(spread, determinant / 120));
    }
    // A near-flat hull keeps the default result, so callers see volume 0.
    if (volume <= SIMD_EPSILON) {
        return result;
    }

    const btVector3 centroid = firstMoment / volume;
    // Parallel-axis shift: subtracting V·ccᵀ moves the covariance from the reference point to the
    // centroid.
    covariance = sum(covariance, scaled(outerProduct(centroid, centroid), -volume));
    const btScalar trace = covariance[0][0] + covariance[1][1] + covariance[2][2];
    // Inertia tensor = trace(C)·I − C.
    btMatrix3x3 inertia = sum(scaled(btMatrix3x3::getIdentity(), trace), scaled(covariance, -1));
    btMatrix3x3 axes;
    // Jacobi rotation: the matrix becomes diagonal, and the columns of axes are the principal axes
    // in shape coordinates. The tolerance is 1e-6, with at most 32 sweeps.
    inertia.diagonalize(axes, btScalar(1e-6), 32);

    result.volume = volume;
    // The centroid was measured from the reference point, so it is added back to reach shape
    // coordinates.
    result.principalFrame = btTransform(axes, reference + centroid);
    result.principalInertia = btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
    return result;
}

}  // namespace platform

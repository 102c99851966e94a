/*
 * Tests spheres against the view volume in the camera's own frame: setCamera sets the position and
 * the unit axes X, Y and Z, and setPerspective or setOrthographic sets the depth range and the
 * side widths. sphereInFrustum projects a centre's offset onto Z, X and Y, checks depth against
 * near and far, then checks the sideways and vertical offsets against the half-widths at that
 * depth, each widened by the radius. sweptSphereReaches reuses the same widths as signed distances
 * beyond each side. Both tests read only the state the setters left.
 */
#include "engine/Frustum.h"

#include <cmath>  // tan, cos, atan

namespace {

const double kPi = 3.141592653589793;

}  // namespace

Frustum::Frustum()
    : X(0, 0, 0), Y(0, 0, 0), Z(0, 0, 0), position(0, 0, 0), nearDist(0.0f), farDist(0.0f),
      ratio(0.0f), sphereFactorX(0.0f), sphereFactorY(0.0f), tang(0.0), enabled(true) {}

void Frustum::setPerspective(float angleDeg, float ratio_, float nearDist_, float farDist_) {
    orthographic = false;
    ratio = ratio_;
    nearDist = nearDist_;
    farDist = farDist_;
    // Degrees to radians, halved: for angleDeg 60, halfAngle is 30 degrees, about 0.5236, so tang
    // is about 0.577.
    const double halfAngle = angleDeg * kPi / 180.0 * 0.5;
    tang = std::tan(halfAngle);
    // A side plane leans by the half angle, so a sphere reaching it sideways needs an axis offset
    // of radius / cos; for 60 degrees the factor is about 1.155.
    sphereFactorY = static_cast<float>(1.0 / std::cos(halfAngle));
    // The horizontal half angle is atan(ratio * tang); for ratio 1.5 and tang 0.577 that is 40.9
    // degrees, giving a factor of about 1.32.
    sphereFactorX = static_cast<float>(1.0 / std::cos(std::atan(ratio * tang)));
}

void Frustum::setOrthographic(float halfWidth_, float halfHeight_, float nearDist_,
                              float farDist_) {
    // tang, ratio and the sphere factors are left as they are, so a later switch back to
    // perspective still has them.
    orthographic = true;
    halfWidth = halfWidth_;
    halfHeight = halfHeight_;
    nearDist = nearDist_;
    farDist = farDist_;
}

void Frustum::setCamera(const Vector3& position_, const Vector3& lookAt, const Vector3& up) {
    position = position_;
    Z = lookAt - position_;
    Z.normalize();
    // X and Z are unit vectors at right angles, so Y as their cross product is already unit length
    // and needs no normalize.
    X = up.cross(Z);
    X.normalize();
    Y = Z.cross(X);
}

int Frustum::sphereInFrustum(const Vector3& center, float radius) const {
    if (!enabled) {
        return INSIDE;
    }
    const Vector3 v = center - position;
    const float az = v.dot(Z);
    // Depth first: past far or before near by more than the radius rules the sphere out whatever
    // its sideways offset.
    if (az > farDist + radius || az < nearDist - radius) {
        return OUTSIDE;
    }
    const float ax = v.dot(X);
    const float tangent = static_cast<float>(tang);
    // A box's sides do not lean, so a sphere widens them by its radius only.
    const float w = orthographic ? halfWidth : az * tangent * ratio;
    const float dx = orthographic ? radius : radius * sphereFactorX;
    if (ax > w + dx || ax < -w - dx) {
        return OUTSIDE;
    }
    const float ay = v.dot(Y);
    const float h = orthographic ? halfHeight : az * tangent;
    const float dy = orthographic ? radius : radius * sphereFactorY;
    if (ay > h + dy || ay < -h - dy) {
        return OUTSIDE;
    }
    // All outside tests passed, so a sphere reaching over any bound counts as crossing it rather
    // than inside.
    if (az > farDist - radius || az < nearDist + radius) {
        return INTERSECT;
    }
    if (ax > w - dx || ax < dx - w || ay > h - dy || ay < dy - h) {
        return INTERSECT;
    }
    return INSIDE;
}

bool Frustum::sweptSphereReaches(const Vector3& start, const Vector3& end, float radius) const {
    if (!enabled) {
        return true;
    }
    float atStart[6];
    float atEnd[6];
    distancesBeyondSides(start, radius, atStart);
    distancesBeyondSides(end, radius, atEnd);
    // Along the segment each distance changes linearly: beyond a side at
    // both ends means beyond it everywhere between.
    for (int side = 0; side < 6; ++side) {
        // Only strictly positive distances at both ends cull, so a segment touching a side is
        // kept.
        if (atStart[side] > 0.0f && atEnd[side] > 0.0f) {
            return false;
        }
    }
    return true;
}

void Frustum::distancesBeyondSides(const Vector3& center, float radius, float beyond[6]) const {
    const Vector3 v = center - position;
    const float az = v.dot(Z);
    const float ax = v.dot(X);
    const float ay = v.dot(Y);
    const float tangent = static_cast<float>(tang);
    const float w = orthographic ? halfWidth : az * tangent * ratio;
    const float dx = orthographic ? radius : radius * sphereFactorX;
    const float h = orthographic ? halfHeight : az * tangent;
    const float dy = orthographic ? radius : radius * sphereFactorY;
    beyond[0] = az - farDist - radius;
    beyond[1] = nearDist - radius - az;
    beyond[2] = ax - w - dx;
    beyond[3] = -ax - w - dx;
    beyond[4] = ay - h - dy;
    beyond[5] = -ay - h - dy;
}

void Frustum::enableCulling() {
    enabled = true;
}

void Frustum::disableCulling() {
    enabled = false;
}

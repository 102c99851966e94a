#include "engine/Frustum.h"

#include <cmath>  // tan, cos, atan

namespace {

const double kPi = 3.141592653589793;

}  // namespace

Frustum::Frustum()
    : X(0, 0, 0), Y(0, 0, 0), Z(0, 0, 0), position(0, 0, 0), nearDist(0.0f), farDist(0.0f),
      ratio(0.0f), sphereFactorX(0.0f), sphereFactorY(0.0f), tang(0.0), enabled(true) {}

void Frustum::setPerspective(float angleDeg, float ratio_, float nearDist_, float farDist_) {
    ratio = ratio_;
    nearDist = nearDist_;
    farDist = farDist_;
    const double halfAngle = angleDeg * kPi / 180.0 * 0.5;
    tang = std::tan(halfAngle);
    sphereFactorY = static_cast<float>(1.0 / std::cos(halfAngle));
    sphereFactorX = static_cast<float>(1.0 / std::cos(std::atan(ratio * tang)));
}

void Frustum::setCamera(const Vector3& position_, const Vector3& lookAt, const Vector3& up) {
    position = position_;
    Z = lookAt - position_;
    Z.normalize();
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
    if (az > farDist + radius || az < nearDist - radius) {
        return OUTSIDE;
    }
    const float ax = v.dot(X);
    const float tangent = static_cast<float>(tang);
    const float w = az * tangent * ratio;
    const float dx = radius * sphereFactorX;
    if (ax > w + dx || ax < -w - dx) {
        return OUTSIDE;
    }
    const float ay = v.dot(Y);
    const float h = az * tangent;
    const float dy = radius * sphereFactorY;
    if (ay > h + dy || ay < -h - dy) {
        return OUTSIDE;
    }
    if (az > farDist - radius || az < nearDist + radius) {
        return INTERSECT;
    }
    if (ax > w - dx || ax < dx - w || ay > h - dy || ay < dy - h) {
        return INTERSECT;
    }
    return INSIDE;
}

void Frustum::enableCulling() {
    enabled = true;
}

void Frustum::disableCulling() {
    enabled = false;
}

#include "engine/PhysicActor.h"

#include <cmath>  // std::sqrt

PhysicActor::PhysicActor(platform::PhysicsActor* actor_) : actor(actor_) {}

Matrix PhysicActor::getPoseMatrix() const {
    if (actor == nullptr) {
        return Matrix();
    }
    return toMatrix(actor->getGlobalPose());
}

void PhysicActor::setLinearDamping(float damping) {
    if (actor != nullptr) {
        actor->setLinearDamping(damping);
    }
}

platform::PhysicsActor* PhysicActor::getActor() const {
    return actor;
}

void PhysicActor::makeKinematic() {
    if (actor != nullptr) {
        raiseKinematicFlagOnce(*actor);
    }
}

void PhysicActor::pushTowardsMaxSpeed(Vector3 direction, float strength, float maxSpeed) {
    if (actor == nullptr) {
        return;
    }
    const platform::PhysicsVector v = actor->getLinearVelocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    float fade = maxSpeed > 0.0f ? (maxSpeed - speed) / maxSpeed : 0.0f;
    if (fade < 0.0f) {
        fade = 0.0f;
    }
    const float k = fade * strength;
    actor->addForce(platform::PhysicsVector{direction.x * k, direction.y * k, direction.z * k});
}

platform::PhysicsPose PhysicActor::toPose(const Matrix& matrix) {
    platform::PhysicsPose pose;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            pose.rotation[r][c] = matrix.m[4 * c + r];
        }
    }
    pose.translation = platform::PhysicsVector{matrix.m[12], matrix.m[13], matrix.m[14]};
    return pose;
}

Matrix PhysicActor::toMatrix(const platform::PhysicsPose& pose) {
    Matrix matrix;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            matrix.m[4 * c + r] = pose.rotation[r][c];
        }
    }
    matrix.m[12] = pose.translation.x;
    matrix.m[13] = pose.translation.y;
    matrix.m[14] = pose.translation.z;
    return matrix;
}

/*
 * Wraps one physics actor pointer with null checks and converts between the engine's column-major
 * matrices and the physics layer's poses. A pose set while the owner's step is in flight is kept
 * together with the owner's collected-step count. getPoseMatrix returns that kept copy until
 * finishStep has counted one more step, and reads the scene's own pose after that.
 */
#include "engine/PhysicActor.h"

#include <cmath>  // std::sqrt, std::isfinite

#include "engine/PhysicEngine.h"  // whether a step is in flight

PhysicActor::PhysicActor(platform::PhysicsActor* actor_, const PhysicEngine* owner_)
    : actor(actor_), owner(owner_) {}

Matrix PhysicActor::getPoseMatrix() const {
    if (actor == nullptr) {
        return Matrix();
    }
    // poseHeld is only ever set when there is an owner, so owner is never dereferenced without
    // one. Once finishStep raises the count past heldOverStep, the scene has applied the move and
    // is read instead.
    if (poseHeld && owner->isStepPending() && owner->getCollectedSteps() == heldOverStep) {
        return heldPose;
    }
    return toMatrix(actor->getGlobalPose());
}

void PhysicActor::setPoseMatrix(const Matrix& matrix) {
    if (actor == nullptr) {
        return;
    }
    actor->setGlobalPose(toPose(matrix));
    // A matrix with a NaN or an infinity is still passed to the scene but is never held, so reads
    // of it go straight to the scene's pose.
    bool finite = true;
    for (const float element : matrix.m) {
        finite = finite && std::isfinite(element);
    }
    // The scene holds the move until the step in flight is collected; the
    // pose is kept here meanwhile, so that whoever set it sees it.
    poseHeld = owner != nullptr && finite && owner->isStepPending();
    // Each call overwrites poseHeld, so a pose set outside a step drops any earlier held one.
    if (poseHeld) {
        heldPose = matrix;
        heldOverStep = owner->getCollectedSteps();
    }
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
        madeKinematic = true;
    }
}

bool PhysicActor::movesWithSimulation() const {
    return actor != nullptr && actor->isDynamic() && !madeKinematic;
}

void PhysicActor::pushTowardsMaxSpeed(Vector3 direction, float strength, float maxSpeed) {
    if (actor == nullptr) {
        return;
    }
    const platform::PhysicsVector v = actor->getLinearVelocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Example: with maxSpeed 10 and speed 5, fade is 0.5 and half the strength is applied; at
    // speed 12, fade is -0.2 and is clamped to 0 below.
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
            // Matrix element (row r, column c) sits at m[4c + r], so this copies the column-major
            // block into rotation[r][c].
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

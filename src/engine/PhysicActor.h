#ifndef ENGINE_PHYSICACTOR_H
#define ENGINE_PHYSICACTOR_H

#include "engine/Matrix.h"            // poses
#include "engine/Vector3.h"           // push directions
#include "platform/PhysicsActor.h"    // the physics actor behind the handle

class PhysicEngine;

// A handle to one physics actor, made by a PhysicEngine factory and owned by
// whoever asked for it. Neither the handle nor its actor is ever released.
// A handle may hold no actor (the scene refused a sphere): then the pose is
// the identity and every other operation does nothing.
class PhysicActor {
public:
    // owner, when given, is the engine whose steps the actor takes part in.
    explicit PhysicActor(platform::PhysicsActor* actor, const PhysicEngine* owner = nullptr);

    // The actor's global pose as a matrix; the identity without an actor.
    // A pose set while the owner's step is in flight reads back at once,
    // although the scene applies it only when the step is collected.
    Matrix getPoseMatrix() const;
    // Moves the actor there without changing its velocity.
    void setPoseMatrix(const Matrix& matrix);
    void setLinearDamping(float damping);
    // For callers that use the physics actor directly; null without one.
    platform::PhysicsActor* getActor() const;
    // Raises the kinematic flag unless it is already up: from then on only
    // the program moves the actor.
    void makeKinematic();
    // Whether the simulation moves the actor: a body with mass that was not
    // made kinematic. A kinematic flag raised while a step is in flight,
    // which the scene applies only when the step is collected, counts at
    // once. False without an actor.
    bool movesWithSimulation() const;
    // The rule of makeKinematic for any actor that reads and raises body
    // flags as the physics layer's does: the flag is read first and raised
    // only when it is down.
    template <typename Actor>
    static void raiseKinematicFlagOnce(Actor& flagged) {
        if (!flagged.readBodyFlag(platform::PhysicsBodyFlag::Kinematic)) {
            flagged.raiseBodyFlag(platform::PhysicsBodyFlag::Kinematic);
        }
    }
    // Adds the force direction x strength, scaled by how far the actor's
    // speed is below maxSpeed: full at rest, half at half of maxSpeed, none
    // at or above it (and none for a maxSpeed that is not positive). The
    // direction is taken as given; the actor wakes up in any case.
    void pushTowardsMaxSpeed(Vector3 direction, float strength, float maxSpeed);

    // A matrix's upper-left 3 x 3 block and its translation, element for
    // element (a scale in it passes unchanged).
    static platform::PhysicsPose toPose(const Matrix& matrix);
    // The pose with the bottom row (0, 0, 0, 1).
    static Matrix toMatrix(const platform::PhysicsPose& pose);

private:
    platform::PhysicsActor* actor;
    const PhysicEngine* owner;
    // The last pose set during a step in flight, valid until the owner has
    // collected one more step.
    Matrix heldPose;
    bool poseHeld = false;
    unsigned long heldOverStep = 0;
    bool madeKinematic = false;
};

#endif

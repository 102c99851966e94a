#ifndef PLATFORM_PHYSICSDEFAULTS_H
#define PLATFORM_PHYSICSDEFAULTS_H

// Every value the physics layer uses where the game leaves a choice to the
// physics SDK: the defaults of the SDK generation the game was tuned with.
// The game sets skin width, gravity and material 0 itself.
namespace platform {

// Stepping: whole steps of a fixed length, at most this many per simulate
// call; time beyond that is dropped, time below one step is carried over.
constexpr float kPhysicsFixedTimeStep = 1.0f / 60.0f;
constexpr int kPhysicsMaxSubSteps = 8;

// Bodies. Damping is a rate per second: velocity decays as exp(-rate * t).
constexpr float kPhysicsDefaultLinearDamping = 0.0f;
constexpr float kPhysicsDefaultAngularDamping = 0.05f;
// Radians per second; a rolling ball of radius 0.5 thus rolls at most at
// 3.5 units per second and slides beyond that.
constexpr float kPhysicsMaxAngularVelocity = 7.0f;

// A body falls asleep after kPhysicsSleepTime seconds below both speeds.
constexpr float kPhysicsSleepLinearVelocity = 0.15f;
constexpr float kPhysicsSleepAngularVelocity = 0.14f;
constexpr float kPhysicsSleepTime = 0.4f;

// Contacts slower than this (units per second along the normal) do not
// bounce.
constexpr float kPhysicsBounceThreshold = 2.0f;

// Collision margin of hulls and meshes until the skin width parameter is set.
constexpr float kPhysicsDefaultSkinWidth = 0.025f;

// Material 0 before the game sets it.
constexpr float kPhysicsDefaultRestitution = 0.0f;
constexpr float kPhysicsDefaultStaticFriction = 0.5f;
constexpr float kPhysicsDefaultDynamicFriction = 0.5f;

}  // namespace platform

#endif

#ifndef PLATFORM_PHYSICSSCENE_H
#define PLATFORM_PHYSICSSCENE_H

#include <functional>  // writes held over a pending step
#include <memory>      // the owned Bullet objects and actors
#include <vector>      // actors and held writes

#include "platform/PhysicsActor.h"     // the scene's actors
#include "platform/PhysicsMaterial.h"  // material 0
#include "platform/PhysicsTypes.h"     // descriptors, vectors

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btSequentialImpulseConstraintSolver;
class btVector3;

// A world of actors that Bullet simulates in fixed steps. Made by
// PhysicsSdk::createScene and owned by its SDK.
//
// Step protocol: simulate() starts a step and fetchResults() completes it.
// The step is computed inside fetchResults, so the scene is never touched
// by two threads; until then the scene shows the state of the last fetched
// step to readers and ray casts, and actor writes are held (see
// PhysicsActor). Actors may be created at any time.
namespace platform {

struct PhysicsRaycastHit {
    PhysicsVector worldImpact;
    float distance = 0.0f;
    PhysicsActor* actor = nullptr;
};

class PhysicsWorld;

class PhysicsScene {
public:
    explicit PhysicsScene(const PhysicsSceneDesc& desc);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // Material 0 is the only one: other indices give null.
    PhysicsMaterial* getMaterialFromIndex(int index);

    // Null when the descriptor makes no valid actor (see PhysicsActorDesc):
    // a pose that is not finite, no shape, a body without a positive
    // density or on a triangle mesh.
    PhysicsActor* createActor(const PhysicsActorDesc& desc);
    int getActorCount() const;

    // Starts a step over elapsedTime seconds (negative or not finite counts
    // as 0). The time is added to what earlier steps left over and
    // simulated in whole fixed steps, at most kPhysicsMaxSubSteps of them;
    // time beyond that is dropped. A call while a step is pending is
    // ignored.
    void simulate(float elapsedTime);
    bool isStepPending() const;
    // Completes the pending step, then applies the held writes in order.
    // Always true: the results are there when it returns, also when no
    // step was pending.
    bool fetchResults();

    // The closest shape that the ray from origin along unitDirection meets
    // within maxDistance; false (hit untouched) when there is none or the
    // direction is zero.
    bool raycastClosestShape(const PhysicsVector& origin, const PhysicsVector& unitDirection, float maxDistance,
                             PhysicsRaycastHit& hit) const;

private:
    friend class PhysicsActor;

    PhysicsWorld& getWorld();
    // Runs write now, or after the pending step.
    void applyOrHold(std::function<void()> write);
    // Wakes the moving bodies whose bounds overlap the box.
    void wakeBodiesTouching(const btVector3& aabbMin, const btVector3& aabbMax);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<PhysicsWorld> world;
    PhysicsMaterial defaultMaterial;
    std::vector<std::unique_ptr<PhysicsActor>> actors;

    bool stepPending = false;
    float pendingTime = 0.0f;
    double carriedTime = 0.0;
    std::vector<std::function<void()>> heldWrites;
};

}  // namespace platform

#endif

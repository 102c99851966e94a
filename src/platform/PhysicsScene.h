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
class btCollisionWorld;
class btDefaultCollisionConfiguration;
class btOverlappingPairCache;
class btSequentialImpulseConstraintSolver;
class btVector3;

// A world of actors that Bullet simulates in fixed steps. Made by
// PhysicsSdk::createScene and owned by its SDK.
//
// Step protocol: simulate() hands a step to the scene's step thread and
// returns; fetchResults() waits for it and completes it. While the step is
// pending the caller's thread never touches the simulated world: readers and
// ray casts see the state of the last fetched step, kept aside when the step
// was handed over, and actor writes are held (see PhysicsActor). Actors may
// be created at any time: made while a step runs on the step thread, an
// actor is seen by readers and ray casts at once and joins the simulation
// after that step. All calls come from one thread, the owner's.
namespace platform {

struct PhysicsRaycastHit {
    PhysicsVector worldImpact;
    float distance = 0.0f;
    PhysicsActor* actor = nullptr;
};

class PhysicsStepThread;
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
    // as 0) on the step thread. The time is added to what earlier steps left
    // over and simulated in whole fixed steps, at most kPhysicsMaxSubSteps
    // of them; time beyond that is dropped. A call while a step is pending
    // is ignored.
    void simulate(float elapsedTime);
    bool isStepPending() const;
    // Waits for the pending step, then applies the held writes in order.
    // Always true: the results are there when it returns, also when no
    // step was pending.
    bool fetchResults();

    // The closest shape that the ray from origin along unitDirection meets
    // within maxDistance; false (hit untouched) when there is none or the
    // direction is zero.
    bool raycastClosestShape(const PhysicsVector& origin, const PhysicsVector& unitDirection, float maxDistance,
                             PhysicsRaycastHit& hit) const;

    // The actor whose solid holds the point: a convex shape that the
    // vertical line through the point meets both above and below it, or a
    // mesh whose first surface straight above the point faces up, away from
    // it (the point sees the surface's back, as only the mesh's inside
    // does); the line and the ray reach kEnclosingReach. The ignored actor
    // (the one to be put there) counts as absent. Null for none.
    PhysicsActor* findActorEnclosing(const PhysicsVector& point, const PhysicsActor* ignored) const;
    static constexpr float kEnclosingReach = 10000.0f;

    // Called before each fixed step, on the thread that simulates it; empty
    // for none. For tests that look at where and when steps run.
    void setStepObserver(std::function<void()> observer);

private:
    friend class PhysicsActor;

    PhysicsWorld& getWorld();
    btCollisionWorld& getQueryWorld();
    // The world that queries of the caller's thread read: the query world
    // while a step is pending, else the stepped one.
    const btCollisionWorld& worldForQueries() const;
    // Puts the actor's body into the simulated world: after the step on the
    // step thread, if there is one, else now.
    void addToSimulation(PhysicsActor& actor);
    // A kinematic actor is not changed by steps: its state need not be kept
    // when one is handed over.
    void stopKeepingEachStep(const PhysicsActor& actor);
    // Puts the moving actors' probes where the fetched step left them.
    void catchUpProbes() const;
    // Runs write now, or after the pending step.
    void applyOrHold(std::function<void()> write);
    // Wakes the moving bodies whose bounds overlap the box.
    void wakeBodiesTouching(const btVector3& aabbMin, const btVector3& aabbMax);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<PhysicsWorld> world;
    // Ray casts during a pending step go to a world of their own, which
    // holds every actor's shape where the last fetched step left it.
    std::unique_ptr<btOverlappingPairCache> queryPairs;
    std::unique_ptr<btBroadphaseInterface> queryBroadphase;
    std::unique_ptr<btCollisionDispatcher> queryDispatcher;
    std::unique_ptr<btCollisionWorld> queryWorld;
    PhysicsMaterial defaultMaterial;
    std::vector<std::unique_ptr<PhysicsActor>> actors;
    // The dynamic actors: those that a step may change.
    std::vector<PhysicsActor*> movingActors;

    bool stepPending = false;
    // The pending step is on the step thread; a step of no whole fixed step
    // never goes there.
    bool stepOnThread = false;
    // The moving actors' probes are put where the fetched step left them at
    // the first ray cast of a pending step: most steps see none.
    mutable bool probesBehind = false;
    double carriedTime = 0.0;
    std::vector<std::function<void()>> heldWrites;
    // Last: it steps the world above, so it ends before they go.
    std::unique_ptr<PhysicsStepThread> stepThread;
};

}  // namespace platform

#endif

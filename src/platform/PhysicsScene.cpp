#include "platform/PhysicsScene.h"

#include <algorithm>  // std::min, std::max
#include <cmath>      // std::floor, std::isfinite
#include <utility>    // std::move

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>                 // broad phase
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>              // narrow phase
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>    // contact algorithms
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>  // contact solver
#include <BulletDynamics/Dynamics/btRigidBody.h>                                  // actor bodies

#include "platform/PhysicsConversion.h"  // vectors to Bullet
#include "platform/PhysicsDefaults.h"    // fixed step, sub-step limit
#include "platform/PhysicsWorld.h"       // the stepped world

namespace platform {
namespace {

// Frame times arrive as floats: a frame a rounding error short of a whole
// step still makes that step.
const double kStepTolerance = 1e-6;

// Wakes every moving body that the broad phase reports.
class WakeCallback : public btBroadphaseAabbCallback {
public:
    bool process(const btBroadphaseProxy* proxy) override {
        btRigidBody* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (body != nullptr && !body->isStaticOrKinematicObject()) {
            body->activate(true);
        }
        return true;
    }
};

}  // namespace

PhysicsScene::PhysicsScene(const PhysicsSceneDesc& desc)
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<PhysicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get())) {
    world->setGravity(toBullet(desc.gravity));
}

// Bodies leave the world before either is destroyed.
PhysicsScene::~PhysicsScene() {
    for (const std::unique_ptr<PhysicsActor>& actor : actors) {
        world->removeRigidBody(actor->getBody());
    }
}

PhysicsMaterial* PhysicsScene::getMaterialFromIndex(int index) {
    return index == 0 ? &defaultMaterial : nullptr;
}

PhysicsActor* PhysicsScene::createActor(const PhysicsActorDesc& desc) {
    std::unique_ptr<PhysicsActor> actor = PhysicsActor::create(*this, defaultMaterial, desc);
    if (!actor) {
        return nullptr;
    }
    world->addRigidBody(actor->getBody());
    actors.push_back(std::move(actor));
    return actors.back().get();
}

int PhysicsScene::getActorCount() const {
    return static_cast<int>(actors.size());
}

void PhysicsScene::simulate(float elapsedTime) {
    if (stepPending) {
        return;
    }
    pendingTime = std::isfinite(elapsedTime) ? std::max(elapsedTime, 0.0f) : 0.0f;
    stepPending = true;
}

bool PhysicsScene::isStepPending() const {
    return stepPending;
}

bool PhysicsScene::fetchResults() {
    if (!stepPending) {
        return true;
    }
    carriedTime += pendingTime;
    const int wholeSteps = static_cast<int>(std::floor((carriedTime + kStepTolerance) / kPhysicsFixedTimeStep));
    carriedTime = std::max(0.0, carriedTime - wholeSteps * static_cast<double>(kPhysicsFixedTimeStep));
    world->advance(std::min(wholeSteps, kPhysicsMaxSubSteps), kPhysicsFixedTimeStep);
    stepPending = false;

    std::vector<std::function<void()>> writes;
    writes.swap(heldWrites);
    for (const std::function<void()>& write : writes) {
        write();
    }
    return true;
}

bool PhysicsScene::raycastClosestShape(const PhysicsVector& origin, const PhysicsVector& unitDirection,
                                       float maxDistance, PhysicsRaycastHit& hit) const {
    const btVector3 direction = toBullet(unitDirection);
    if (!isFinite(origin) || !isFinite(unitDirection) || direction.isZero() || !(maxDistance > 0.0f)) {
        return false;
    }
    const btVector3 from = toBullet(origin);
    const btVector3 to = from + direction * maxDistance;
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    world->rayTest(from, to, result);
    if (!result.hasHit()) {
        return false;
    }
    hit.worldImpact = fromBullet(result.m_hitPointWorld);
    hit.distance = result.m_closestHitFraction * maxDistance * direction.length();
    hit.actor = static_cast<PhysicsActor*>(result.m_collisionObject->getUserPointer());
    return true;
}

PhysicsWorld& PhysicsScene::getWorld() {
    return *world;
}

void PhysicsScene::applyOrHold(std::function<void()> write) {
    if (stepPending) {
        heldWrites.push_back(std::move(write));
    } else {
        write();
    }
}

void PhysicsScene::wakeBodiesTouching(const btVector3& aabbMin, const btVector3& aabbMax) {
    WakeCallback callback;
    broadphase->aabbTest(aabbMin, aabbMax, callback);
}

}  // namespace platform

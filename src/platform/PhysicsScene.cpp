#include "platform/PhysicsScene.h"

#include <algorithm>  // std::min, std::max, std::remove
#include <cmath>      // std::floor, std::isfinite
#include <utility>    // std::move

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>                 // broad phase
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>           // no pairs for ray casts
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>                   // the world of ray casts
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>              // narrow phase
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>    // contact algorithms
#include <BulletCollision/CollisionShapes/btCollisionShape.h>                      // convex or not
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>               // rays against triangles
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>  // contact solver
#include <BulletDynamics/Dynamics/btRigidBody.h>                                  // actor bodies

#include "platform/PhysicsConversion.h"    // vectors to Bullet
#include "platform/PhysicsDefaults.h"      // fixed step, sub-step limit
#include "platform/PhysicsStepThread.h"    // where steps are simulated
#include "platform/PhysicsTriangleMesh.h"  // meshes without a tree
#include "platform/PhysicsWorld.h"         // the stepped world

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

// Ray casts need no pairs of overlapping shapes: the query world's broad
// phase keeps none and looks for none when a shape moves.
std::unique_ptr<btBroadphaseInterface> makeQueryBroadphase(btOverlappingPairCache* noPairs) {
    auto queryBroadphase = std::make_unique<btDbvtBroadphase>(noPairs);
    queryBroadphase->m_deferedcollide = true;
    return queryBroadphase;
}

// A ray's hits on the triangles of one mesh, handed to the ray's result as
// Bullet hands those it finds through the mesh's tree.
class MeshRayHits : public btTriangleRaycastCallback {
public:
    MeshRayHits(const btVector3& fromLocal, const btVector3& toLocal, const btCollisionObject& meshObject,
                btCollisionWorld::RayResultCallback& rayResult)
        : btTriangleRaycastCallback(fromLocal, toLocal, rayResult.m_flags), object(meshObject), result(rayResult) {
        m_hitFraction = result.m_closestHitFraction;
    }

    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId, int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        const btVector3 hitNormalWorld = object.getWorldTransform().getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult hit(&object, &shapeInfo, hitNormalWorld, hitFraction);
        return result.addSingleResult(hit, true);
    }

private:
    const btCollisionObject& object;
    btCollisionWorld::RayResultCallback& result;
};

// The closest hit of a ray. Bullet walks a mesh's tree for a ray; a mesh
// that has none yet (most ground tiles) is tested triangle by triangle
// instead, which finds the same closest hit without building the tree,
// until rays meet it often enough that the tree is worth building.
class ClosestHit : public btCollisionWorld::ClosestRayResultCallback {
public:
    ClosestHit(const btVector3& from, const btVector3& to, const btCollisionObject* passedOver = nullptr)
        : ClosestRayResultCallback(from, to), ignored(passedOver) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == ignored || !ClosestRayResultCallback::needsCollision(proxy)) {
            return false;
        }
        const PhysicsTriangleMesh* mesh = PhysicsTriangleMesh::ofShape(object->getCollisionShape());
        if (mesh == nullptr || mesh->hasTree()) {
            return true;
        }
        if (mesh->rayWantsTree()) {
            mesh->buildTree();
            return true;
        }
        // The result is this object's own, which the ray fills as it goes.
        const_cast<ClosestHit*>(this)->testTriangles(*object, *mesh);
        return false;
    }

private:
    void testTriangles(const btCollisionObject& object, const PhysicsTriangleMesh& mesh) {
        const btTransform toMesh = object.getWorldTransform().inverse();
        const btVector3 fromLocal = toMesh * m_rayFromWorld;
        const btVector3 toLocal = toMesh * m_rayToWorld;
        btVector3 boxMin = fromLocal;
        btVector3 boxMax = fromLocal;
        boxMin.setMin(toLocal);
        boxMax.setMax(toLocal);
        MeshRayHits hits(fromLocal, toLocal, object, *this);
        mesh.processTrianglesWithoutTree(hits, boxMin, boxMax);
    }

    const btCollisionObject* ignored;
};

// The convex shapes that a ray meets, wherever along it; meshes are not
// looked at.
class ConvexHits : public btCollisionWorld::AllHitsRayResultCallback {
public:
    ConvexHits(const btVector3& from, const btVector3& to, const btCollisionObject* passedOver)
        : AllHitsRayResultCallback(from, to), ignored(passedOver) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != ignored && object->getCollisionShape()->isConvex() &&
               AllHitsRayResultCallback::needsCollision(proxy);
    }

    bool met(const btCollisionObject* object) const {
        return m_collisionObjects.findLinearSearch(object) < m_collisionObjects.size();
    }

private:
    const btCollisionObject* ignored;
};

PhysicsActor* actorOf(const btCollisionObject* object) {
    return static_cast<PhysicsActor*>(object->getUserPointer());
}

}  // namespace

PhysicsScene::PhysicsScene(const PhysicsSceneDesc& desc)
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<PhysicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get())),
      queryPairs(std::make_unique<btNullPairCache>()),
      queryBroadphase(makeQueryBroadphase(queryPairs.get())),
      queryDispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      queryWorld(std::make_unique<btCollisionWorld>(queryDispatcher.get(), queryBroadphase.get(),
                                                    configuration.get())),
      stepThread(std::make_unique<PhysicsStepThread>(*world)) {
    world->setGravity(toBullet(desc.gravity));
}

// The step thread ends first; bodies and shapes leave their worlds before
// either is destroyed.
PhysicsScene::~PhysicsScene() {
    stepThread.reset();
    for (const std::unique_ptr<PhysicsActor>& actor : actors) {
        world->removeRigidBody(actor->getBody());
        queryWorld->removeCollisionObject(actor->getProbe());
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
    queryWorld->addCollisionObject(actor->getProbe());
    addToSimulation(*actor);
    if (actor->getMass() > 0.0f) {
        movingActors.push_back(actor.get());
    }
    actors.push_back(std::move(actor));
    return actors.back().get();
}

// While nothing steps the body enters at once, so that Bullet's arrays,
// whose order is the order of the solver's work, hold the bodies in the
// order the actors were made: also those of the loading frame, made while
// its step of no time is pending.
void PhysicsScene::addToSimulation(PhysicsActor& actor) {
    if (stepOnThread) {
        heldWrites.push_back([this, &actor] { world->addRigidBody(actor.getBody()); });
    } else {
        world->addRigidBody(actor.getBody());
    }
}

void PhysicsScene::stopKeepingEachStep(const PhysicsActor& actor) {
    movingActors.erase(std::remove(movingActors.begin(), movingActors.end(), &actor), movingActors.end());
}

int PhysicsScene::getActorCount() const {
    return static_cast<int>(actors.size());
}

// What the moving actors show is kept aside before the step thread may
// change them. A step of no whole fixed step has nothing to simulate and
// stays on this thread; its forces wait for the next.
void PhysicsScene::simulate(float elapsedTime) {
    if (stepPending) {
        return;
    }
    stepPending = true;
    carriedTime += std::isfinite(elapsedTime) ? std::max(elapsedTime, 0.0f) : 0.0f;
    const int wholeSteps = static_cast<int>(std::floor((carriedTime + kStepTolerance) / kPhysicsFixedTimeStep));
    carriedTime = std::max(0.0, carriedTime - wholeSteps * static_cast<double>(kPhysicsFixedTimeStep));
    for (PhysicsActor* actor : movingActors) {
        actor->keepFetchedState();
    }
    probesBehind = true;
    stepOnThread = wholeSteps > 0;
    if (stepOnThread) {
        stepThread->begin(std::min(wholeSteps, kPhysicsMaxSubSteps), kPhysicsFixedTimeStep);
    }
}

bool PhysicsScene::isStepPending() const {
    return stepPending;
}

bool PhysicsScene::fetchResults() {
    if (!stepPending) {
        return true;
    }
    stepThread->wait();
    stepPending = false;
    stepOnThread = false;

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
    ClosestHit result(from, to);
    if (stepPending) {
        catchUpProbes();
        queryWorld->rayTest(from, to, result);
    } else {
        world->rayTest(from, to, result);
    }
    if (!result.hasHit()) {
        return false;
    }
    hit.worldImpact = fromBullet(result.m_hitPointWorld);
    hit.distance = result.m_closestHitFraction * maxDistance * direction.length();
    hit.actor = static_cast<PhysicsActor*>(result.m_collisionObject->getUserPointer());
    return true;
}

PhysicsActor* PhysicsScene::findActorEnclosing(const PhysicsVector& point, const PhysicsActor* ignored) const {
    if (!isFinite(point)) {
        return nullptr;
    }
    const btCollisionWorld& queried = worldForQueries();
    // Queries of a pending step meet the actors' probes, the others their bodies.
    const btCollisionObject* passedOver = nullptr;
    if (ignored != nullptr) {
        passedOver = stepPending ? ignored->getProbe() : static_cast<const btCollisionObject*>(ignored->getBody());
    }
    const btVector3 at = toBullet(point);
    const btVector3 reach(0, kEnclosingReach, 0);
    // A ray that starts inside a convex shape does not meet it: the line is
    // cast towards the point from both ends.
    ConvexHits above(at + reach, at, passedOver);
    ConvexHits below(at - reach, at, passedOver);
    queried.rayTest(at + reach, at, above);
    queried.rayTest(at - reach, at, below);
    for (int k = 0; k < above.m_collisionObjects.size(); ++k) {
        if (below.met(above.m_collisionObjects[k])) {
            return actorOf(above.m_collisionObjects[k]);
        }
    }
    ClosestHit upwards(at, at + reach, passedOver);
    upwards.m_flags |= btTriangleRaycastCallback::kF_KeepUnflippedNormal;
    queried.rayTest(at, at + reach, upwards);
    if (upwards.hasHit() && upwards.m_hitNormalWorld.y() > 0.0f &&
        PhysicsTriangleMesh::ofShape(upwards.m_collisionObject->getCollisionShape()) != nullptr) {
        return actorOf(upwards.m_collisionObject);
    }
    return nullptr;
}

void PhysicsScene::setStepObserver(std::function<void()> observer) {
    stepThread->wait();
    world->setStepObserver(std::move(observer));
}

PhysicsWorld& PhysicsScene::getWorld() {
    return *world;
}

btCollisionWorld& PhysicsScene::getQueryWorld() {
    return *queryWorld;
}

const btCollisionWorld& PhysicsScene::worldForQueries() const {
    if (stepPending) {
        catchUpProbes();
        return *queryWorld;
    }
    return *world;
}

void PhysicsScene::catchUpProbes() const {
    if (!probesBehind) {
        return;
    }
    for (PhysicsActor* actor : movingActors) {
        actor->moveProbe();
    }
    probesBehind = false;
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

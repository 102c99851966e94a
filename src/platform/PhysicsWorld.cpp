#include "platform/PhysicsWorld.h"

#include <utility>  // std::move

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>     // smoothing shared mesh edges
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>  // shapes in contact
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>          // contact callbacks
#include <BulletCollision/CollisionShapes/btSphereShape.h>                // sphere contacts
#include <BulletDynamics/Dynamics/btRigidBody.h>                 // bodies and sleep timing

#include "platform/PhysicsActor.h"         // the actor behind a body
#include "platform/PhysicsDefaults.h"      // angular limit, sleep and bounce values
#include "platform/PhysicsTriangleMesh.h"  // the shared edges of a mesh

namespace platform {
namespace {

const PhysicsMaterial& materialOf(const btCollisionObject* object) {
    return static_cast<const PhysicsActor*>(object->getUserPointer())->getMaterial();
}

btScalar combinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (materialOf(a).getDynamicFriction() + materialOf(b).getDynamicFriction()) / 2;
}

btScalar combinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (materialOf(a).getRestitution() + materialOf(b).getRestitution()) / 2;
}

// A contact on an edge that two triangles of a mesh share takes the normal
// of the surface instead of the edge's, which would knock a rolling ball
// aside and up. A sphere's contact is then moved to the point of the
// sphere along that normal, with the depth measured along it, so that the
// surface carries the ball without turning it.
bool smoothSharedEdges(btManifoldPoint& point, const btCollisionObjectWrapper* other, int, int,
                       const btCollisionObjectWrapper* mesh, int meshPart, int meshTriangle) {
    PhysicsTriangleMesh* triangles =
        PhysicsTriangleMesh::ofShape(mesh->getCollisionObject()->getCollisionShape());
    if (triangles != nullptr) {
        triangles->findSharedEdges();
    }
    const btVector3 edgeNormal = point.m_normalWorldOnB;
    const btVector3 onMesh = point.m_positionWorldOnB;
    btAdjustInternalEdgeContacts(point, mesh, other, meshPart, meshTriangle);
    if (point.m_normalWorldOnB == edgeNormal || other->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
        return true;
    }
    const btScalar radius = static_cast<const btSphereShape*>(other->getCollisionShape())->getRadius();
    const btVector3 centre = other->getWorldTransform().getOrigin();
    const btVector3& normal = point.m_normalWorldOnB;
    point.m_distance1 = (centre - onMesh).dot(normal) - radius;
    point.m_positionWorldOnA = centre - normal * radius;
    point.m_positionWorldOnB = point.m_positionWorldOnA - normal * point.m_distance1;
    point.m_localPointA = other->getWorldTransform().invXform(point.m_positionWorldOnA);
    point.m_localPointB = mesh->getWorldTransform().invXform(point.m_positionWorldOnB);
    return true;
}

#if defined(__SANITIZE_THREAD__)
#define PHYSICS_WORLD_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PHYSICS_WORLD_UNDER_TSAN 1
#endif
#endif

#ifdef PHYSICS_WORLD_UNDER_TSAN
extern "C" void __tsan_write_range(void* address, unsigned long size);

// Bullet is not built with ThreadSanitizer, which therefore cannot see what
// a step writes. Every object of the world is reported as written by the
// step's thread, so that another thread touching one while the step is in
// flight shows as the race it would be.
void reportStepWrites(const btCollisionObjectArray& objects) {
    for (int i = 0; i < objects.size(); ++i) {
        __tsan_write_range(objects[i], sizeof(btRigidBody));
    }
}
#else
void reportStepWrites(const btCollisionObjectArray&) {}
#endif

// The contact callbacks and the sleep time are process-wide in Bullet and
// read by every world's step thread: they are set once, before any world
// exists, never while another world steps.
bool setProcessWideRules() {
    gCalculateCombinedFrictionCallback = combinedFriction;
    gCalculateCombinedRestitutionCallback = combinedRestitution;
    gContactAddedCallback = smoothSharedEdges;
    gDeactivationTime = kPhysicsSleepTime;
    return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                           btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    [[maybe_unused]] static const bool rulesSet = setProcessWideRules();
    getSolverInfo().m_restitutionVelocityThreshold = kPhysicsBounceThreshold;
    // Penetration is undone by moving bodies apart, never by speeding them
    // up: a ball that lands gently does not hop.
    getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    // Only moving bodies need new bounds each step; actors moved by the
    // program get theirs when they are moved.
    setForceUpdateAllAabbs(false);
}

void PhysicsWorld::advance(int steps, btScalar stepLength) {
    if (steps <= 0) {
        return;
    }
    applyGravity();
    for (int i = 0; i < steps; ++i) {
        if (stepObserver) {
            stepObserver();
        }
        internalSingleStepSimulation(stepLength);
    }
    clearForces();
    reportStepWrites(getCollisionObjectArray());
}

void PhysicsWorld::setStepObserver(std::function<void()> observer) {
    stepObserver = std::move(observer);
}

void PhysicsWorld::integrateTransforms(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) {
            continue;
        }
        const btScalar speed = body->getAngularVelocity().length();
        if (speed > kPhysicsMaxAngularVelocity) {
            body->setAngularVelocity(body->getAngularVelocity() * (kPhysicsMaxAngularVelocity / speed));
        }
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

}  // namespace platform

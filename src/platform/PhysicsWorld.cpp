#include "platform/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>  // contact combining callbacks
#include <BulletDynamics/Dynamics/btRigidBody.h>                 // bodies and sleep timing

#include "platform/PhysicsActor.h"     // the actor behind a body
#include "platform/PhysicsDefaults.h"  // angular limit, sleep and bounce values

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

}  // namespace

// The combining callbacks and the sleep time are process-wide in Bullet;
// every world of this layer sets them alike.
PhysicsWorld::PhysicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                           btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    gCalculateCombinedFrictionCallback = combinedFriction;
    gCalculateCombinedRestitutionCallback = combinedRestitution;
    gDeactivationTime = kPhysicsSleepTime;
    getSolverInfo().m_restitutionVelocityThreshold = kPhysicsBounceThreshold;
    // Penetration is undone by moving bodies apart, never by speeding them
    // up: a ball that lands gently does not hop.
    getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
}

void PhysicsWorld::advance(int steps, btScalar stepLength) {
    if (steps <= 0) {
        return;
    }
    applyGravity();
    for (int i = 0; i < steps; ++i) {
        internalSingleStepSimulation(stepLength);
    }
    clearForces();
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

#ifndef PLATFORM_PHYSICSWORLD_H
#define PLATFORM_PHYSICSWORLD_H

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>  // the rigid-body world

// Bullet's rigid-body world with the stepping rules of the physics layer:
// whole fixed steps only, forces kept until a step has used them, angular
// speed limited, contacts combining the materials of both actors.
namespace platform {

class PhysicsWorld : public btDiscreteDynamicsWorld {
public:
    PhysicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* configuration);

    // Simulates `steps` steps of stepLength seconds. The forces added since
    // the last advance act on all of them and are cleared afterwards; with
    // no steps they stay for the next advance.
    void advance(int steps, btScalar stepLength);

protected:
    // Limits every moving body's angular speed before it turns the body.
    void integrateTransforms(btScalar timeStep) override;
};

}  // namespace platform

#endif

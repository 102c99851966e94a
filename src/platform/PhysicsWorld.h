#ifndef PLATFORM_PHYSICSWORLD_H
#define PLATFORM_PHYSICSWORLD_H

#include <functional>  // the step observer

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

    // Called before each fixed step, on the thread that simulates it; empty
    // for none. For tests that look at where and when steps run.
    void setStepObserver(std::function<void()> observer);

protected:
    // Limits every moving body's angular speed before it turns the body.
    void integrateTransforms(btScalar timeStep) override;

private:
    std::function<void()> stepObserver;
};

}  // namespace platform

#endif

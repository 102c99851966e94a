#ifndef PLATFORM_PHYSICSACTOR_H
#define PLATFORM_PHYSICSACTOR_H

#include <functional>  // changes held over a pending step
#include <memory>      // the owned Bullet objects

#include <LinearMath/btTransform.h>  // the mass frame

#include "platform/PhysicsMaterial.h"  // the actor's surface
#include "platform/PhysicsTypes.h"     // poses, vectors, descriptors

class btCollisionObject;
class btCollisionShape;
class btRigidBody;

// One rigid object of a scene: static (no body), dynamic (a body the
// simulation moves) or kinematic (a body only the program moves). Made by
// PhysicsScene::createActor and owned by its scene.
//
// The pose is the actor's own frame, where its shape was described; the
// centre of mass may lie elsewhere in it. While a step is pending (between
// PhysicsScene::simulate and fetchResults) every read gives the state of the
// last fetched step, kept aside from the body that the step thread moves,
// and every write is held and applied, in the order made, right after the
// step.
namespace platform {

class PhysicsScene;
class PhysicsTriangleMesh;

class PhysicsActor {
public:
    ~PhysicsActor();
    PhysicsActor(const PhysicsActor&) = delete;
    PhysicsActor& operator=(const PhysicsActor&) = delete;

    PhysicsPose getGlobalPose() const;
    // Moves the actor there at once, without changing its velocity. The
    // rotation is made orthonormal (a scale in it is dropped); a pose with
    // a value that is not finite is ignored. Bodies that touch the actor's
    // old or new place are woken.
    void setGlobalPose(const PhysicsPose& pose);

    // Velocity decays as exp(-rate * seconds); a negative rate counts as 0.
    void setLinearDamping(float rate);

    // Zero for static actors.
    PhysicsVector getLinearVelocity() const;
    PhysicsVector getAngularVelocity() const;

    // These act on dynamic actors only; a non-zero value wakes the actor.
    void setLinearVelocity(const PhysicsVector& velocity);
    void setAngularVelocity(const PhysicsVector& velocity);
    void setLinearMomentum(const PhysicsVector& momentum);
    void setAngularMomentum(const PhysicsVector& momentum);
    // A force at the centre of mass over the next step (dynamic actors
    // only); wakes the actor, even for a zero force.
    void addForce(const PhysicsVector& force);

    // Static actors have no body flags: they read false and ignore raises.
    bool readBodyFlag(PhysicsBodyFlag flag) const;
    void raiseBodyFlag(PhysicsBodyFlag flag);

    // Has a body that the simulation moves.
    bool isDynamic() const;
    // A dynamic actor that the simulation has put to rest.
    bool isSleeping() const;
    // Density times volume; 0 without a body.
    float getMass() const;
    const PhysicsMaterial& getMaterial() const;
    // The mesh of a triangle-mesh actor; null for other shapes.
    const PhysicsTriangleMesh* getTriangleMesh() const;

private:
    friend class PhysicsScene;

    PhysicsActor(PhysicsScene& scene, const PhysicsMaterial& material);
    // Null when the descriptor makes no valid actor.
    static std::unique_ptr<PhysicsActor> create(PhysicsScene& scene, const PhysicsMaterial& material,
                                                const PhysicsActorDesc& desc);
    btRigidBody* getBody() const;
    // The actor's shape in the scene's query world.
    btCollisionObject* getProbe() const;

    // Keeps the body's pose, velocities and sleep as readers see them while
    // a step is pending: for dynamic actors when the step is handed over,
    // for all whenever the program moves them.
    void keepFetchedState();
    // Puts the probe where the kept pose is.
    void moveProbe();
    // The body's pose and velocities, or what was kept of them while a step
    // is pending.
    const btTransform& readableBodyPose() const;
    const btVector3& readableLinearVelocity() const;
    const btVector3& readableAngularVelocity() const;

    void applyGlobalPose(const btTransform& pose);
    void applyKinematic();
    // Runs change on the body now, or after the pending step, if the actor
    // is dynamic by then; wakes it when asked.
    void changeDynamicBody(std::function<void(btRigidBody&)> change, bool wake);

    PhysicsScene& scene;
    const PhysicsMaterial& material;
    std::unique_ptr<btCollisionShape> ownShape;  // spheres; meshes belong to the SDK
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionObject> probe;
    btTransform massFrame = btTransform::getIdentity();  // the body's frame in the actor's
    float mass = 0.0f;
    // Kept here, so that reading it never touches the body.
    bool kinematic = false;
    btTransform fetchedPose;
    btVector3 fetchedLinearVelocity = btVector3(0, 0, 0);
    btVector3 fetchedAngularVelocity = btVector3(0, 0, 0);
    bool fetchedSleeping = false;
};

}  // namespace platform

#endif

/*
 * Builds one actor's Bullet rigid body and a second collision object, the probe, that shares its
 * shape in the scene's query world. create checks the pose, resolves the shape and its
 * unit-density mass properties, scales those by density for dynamic actors and places the body at
 * the actor pose times the mass frame. Readers take the live body or the copies that
 * keepFetchedState made, depending on whether the scene has a step pending. Each setter goes
 * through the scene's applyOrHold. Changes that move the body refresh those copies and the probe,
 * so reads and queries see the new place.
 */
#include "platform/PhysicsActor.h"

#include <cmath>    // std::exp, std::isfinite
#include <utility>  // std::move

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>  // the query world
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>  // hull shapes
#include <BulletCollision/CollisionShapes/btSphereShape.h>      // sphere shapes
#include <BulletDynamics/Dynamics/btRigidBody.h>            // the body of every actor

#include "platform/PhysicsConversion.h"     // poses and vectors to Bullet
#include "platform/PhysicsConvexMesh.h"     // hull shapes and their mass
#include "platform/PhysicsScene.h"          // held writes, the world
#include "platform/PhysicsTriangleMesh.h"   // mesh shapes
#include "platform/PhysicsWorld.h"          // bodies entering and leaving

namespace platform {
namespace {

// Bullet scales velocity by (1 - d) per second of simulation; this d makes
// that exp(-rate).
btScalar bulletDamping(float rate) {
    // Written as a negated comparison so that a NaN rate also gives no damping, like a negative
    // one. Example: rate 1 gives d = 1 - exp(-1), about 0.632.
    if (!(rate > 0.0f)) {
        return 0;
    }
    return btScalar(1) - std::exp(-static_cast<btScalar>(rate));
}

// Exact comparison: any non-zero component, however small, counts as a value that wakes the actor.
bool isZero(const PhysicsVector& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// The shape, the body's frame in the actor's and the unit-density mass
// properties of a shape descriptor; false when it describes no shape.
bool resolveShape(const PhysicsShapeDesc& desc, std::unique_ptr<btCollisionShape>& ownShape,
                  btCollisionShape*& shape, PhysicsMassProperties& massProperties) {
    switch (desc.type) {
        case PhysicsShapeType::Sphere:
            // The negated comparison rejects zero, negative and NaN radii; isfinite rejects
            // infinity.
            if (!(desc.radius > 0.0f) || !std::isfinite(desc.radius)) {
                return false;
            }
            // Only a sphere is made and owned by the actor; hull and mesh shapes are taken as
            // pointers from their mesh objects.
            ownShape = std::make_unique<btSphereShape>(desc.radius);
            shape = ownShape.get();
            massProperties = PhysicsMassProperties::ofSphere(desc.radius);
            return true;
        case PhysicsShapeType::Convex:
            if (desc.convexMesh == nullptr) {
                return false;
            }
            shape = desc.convexMesh->getShape();
            massProperties = desc.convexMesh->getMassProperties();
            return true;
        case PhysicsShapeType::TriangleMesh:
            if (desc.triangleMesh == nullptr) {
                return false;
            }
            shape = desc.triangleMesh->getShape();
            massProperties = PhysicsMassProperties();
            return true;
    }
    // Reached only for a type value outside the listed cases.
    return false;
}

}  // namespace

PhysicsActor::PhysicsActor(PhysicsScene& scene_, const PhysicsMaterial& material_)
    : scene(scene_), material(material_) {}

PhysicsActor::~PhysicsActor() = default;

// A body needs a positive, finite density and a shape with volume (triangle
// meshes have none and stay static).
std::unique_ptr<PhysicsActor> PhysicsActor::create(PhysicsScene& scene, const PhysicsMaterial& material,
                                                   const PhysicsActorDesc& desc) {
    // Checked before anything is allocated; a pose with any non-finite value makes no actor.
    if (!isFinite(desc.globalPose)) {
        return nullptr;
    }
    // Plain new, because the constructor is private and std::make_unique could not call it.
    std::unique_ptr<PhysicsActor> actor(new PhysicsActor(scene, material));
    btCollisionShape* shape = nullptr;
    PhysicsMassProperties massProperties;
    // On failure the unique_ptr destroys the half-built actor.
    if (!resolveShape(desc.shape, actor->ownShape, shape, massProperties)) {
        return nullptr;
    }
    // A hull's shape is described in its principal frame, so a static hull
    // needs that frame as much as a moving one.
    actor->massFrame = massProperties.principalFrame;
    // Static actors keep mass 0 and zero inertia, which Bullet treats as an immovable body.
    btVector3 inertia(0, 0, 0);
    if (desc.body != nullptr) {
        // Without positive volume there could be no positive mass. The negated comparison also
        // rejects a NaN density.
        if (!(desc.density > 0.0f) || !std::isfinite(desc.density) || massProperties.volume <= 0) {
            return nullptr;
        }
        // The mass properties hold unit-density values, so mass and inertia both scale linearly.
        // Example: density 2 and volume 0.5 give mass 1.
        actor->mass = desc.density * static_cast<float>(massProperties.volume);
        inertia = massProperties.principalInertia * desc.density;
    }

    // No motion state is given, so the pose lives in the body's own world transform, which
    // keepFetchedState and the readers use.
    btRigidBody::btRigidBodyConstructionInfo info(actor->mass, nullptr, shape, inertia);
    // Example: an actor at x = 5 whose hull has its mass frame at local x = 1, without rotation,
    // puts the body at x = 6.
    info.m_startWorldTransform = toBullet(desc.globalPose) * actor->massFrame;
    if (desc.body != nullptr) {
        info.m_linearDamping = bulletDamping(desc.body->linearDamping);
        info.m_angularDamping = bulletDamping(desc.body->angularDamping);
    }
    info.m_linearSleepingThreshold = kPhysicsSleepLinearVelocity;
    info.m_angularSleepingThreshold = kPhysicsSleepAngularVelocity;
    actor->body = std::make_unique<btRigidBody>(info);
    // The body and the probe both carry the actor, so either Bullet object leads back to it.
    actor->body->setUserPointer(actor.get());
    if (desc.shape.type == PhysicsShapeType::TriangleMesh) {
        // Contacts with a mesh pass its shared edges through PhysicsWorld.
        actor->body->setCollisionFlags(actor->body->getCollisionFlags() |
                                       btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    }
    // The probe holds the same shape but stands apart from the body. moveProbe places it at the
    // kept pose, so queries made while a step is pending see the last fetched place.
    actor->probe = std::make_unique<btCollisionObject>();
    actor->probe->setCollisionShape(shape);
    actor->probe->setWorldTransform(info.m_startWorldTransform);
    actor->probe->setUserPointer(actor.get());
    // Seeds the copy of the pose that readers see while a step is pending; the kept velocities
    // stay zero and sleep false until keepFetchedState runs.
    actor->fetchedPose = info.m_startWorldTransform;
    return actor;
}

btRigidBody* PhysicsActor::getBody() const {
    return body.get();
}

const PhysicsTriangleMesh* PhysicsActor::getTriangleMesh() const {
    return PhysicsTriangleMesh::ofShape(body->getCollisionShape());
}

btCollisionObject* PhysicsActor::getProbe() const {
    return probe.get();
}

void PhysicsActor::keepFetchedState() {
    fetchedPose = body->getWorldTransform();
    fetchedLinearVelocity = body->getLinearVelocity();
    fetchedAngularVelocity = body->getAngularVelocity();
    // Only ISLAND_SLEEPING counts; any other activation state reads as awake.
    fetchedSleeping = body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsActor::moveProbe() {
    // The query world's bounds are refreshed only when the kept pose has actually changed.
    if (!(probe->getWorldTransform() == fetchedPose)) {
        probe->setWorldTransform(fetchedPose);
        scene.getQueryWorld().updateSingleAabb(probe.get());
    }
}

const btTransform& PhysicsActor::readableBodyPose() const {
    // Returns a reference to the member copy while a step is pending, so no read touches the body
    // the step is moving.
    return scene.isStepPending() ? fetchedPose : body->getWorldTransform();
}

const btVector3& PhysicsActor::readableLinearVelocity() const {
    return scene.isStepPending() ? fetchedLinearVelocity : body->getLinearVelocity();
}

const btVector3& PhysicsActor::readableAngularVelocity() const {
    return scene.isStepPending() ? fetchedAngularVelocity : body->getAngularVelocity();
}

PhysicsPose PhysicsActor::getGlobalPose() const {
    // The body pose is the actor pose times massFrame, so multiplying by its inverse recovers the
    // actor pose.
    return fromBullet(readableBodyPose() * massFrame.inverse());
}

void PhysicsActor::setGlobalPose(const PhysicsPose& pose) {
    if (!isFinite(pose)) {
        return;
    }
    // Converted now, so the held change captures an orthonormal transform by value.
    const btTransform transform = toBullet(pose);
    scene.applyOrHold([this, transform] { applyGlobalPose(transform); });
}

void PhysicsActor::applyGlobalPose(const btTransform& pose) {
    btVector3 oldMin;
    btVector3 oldMax;
    // The old bounds are read before the move, so a non-dynamic actor can wake bodies at both its
    // old and new place.
    body->getAabb(oldMin, oldMax);
    const btTransform bodyPose = pose * massFrame;
    body->setCenterOfMassTransform(bodyPose);
    // Setting the interpolation transform as well moves the interpolated pose to the new place
    // along with the body.
    body->setInterpolationWorldTransform(bodyPose);
    // Refreshes the broadphase bounds now instead of at the next step.
    scene.getWorld().updateSingleAabb(body.get());
    // A dynamic body is woken directly. A static or kinematic one wakes the bodies within the
    // union of its old and new bounds instead.
    if (isDynamic()) {
        body->activate(true);
    } else {
        btVector3 newMin;
        btVector3 newMax;
        body->getAabb(newMin, newMax);
        newMin.setMin(oldMin);
        newMax.setMax(oldMax);
        scene.wakeBodiesTouching(newMin, newMax);
    }
    // Refreshed for every kind of actor, since the program has moved it; the probe then follows
    // the new copy.
    keepFetchedState();
    moveProbe();
}

void PhysicsActor::setLinearDamping(float rate) {
    const btScalar damping = bulletDamping(rate);
    // Only the linear damping changes; the angular damping is read back from the body when the
    // change is applied.
    scene.applyOrHold([this, damping] { body->setDamping(damping, body->getAngularDamping()); });
}

PhysicsVector PhysicsActor::getLinearVelocity() const {
    return fromBullet(readableLinearVelocity());
}

PhysicsVector PhysicsActor::getAngularVelocity() const {
    return fromBullet(readableAngularVelocity());
}

void PhysicsActor::setLinearVelocity(const PhysicsVector& velocity) {
    if (isFinite(velocity)) {
        changeDynamicBody([velocity](btRigidBody& b) { b.setLinearVelocity(toBullet(velocity)); },
                          !isZero(velocity));
    }
}

void PhysicsActor::setAngularVelocity(const PhysicsVector& velocity) {
    if (isFinite(velocity)) {
        changeDynamicBody([velocity](btRigidBody& b) { b.setAngularVelocity(toBullet(velocity)); },
                          !isZero(velocity));
    }
}

void PhysicsActor::setLinearMomentum(const PhysicsVector& momentum) {
    if (isFinite(momentum)) {
        // Copied now. The change runs only on a dynamic actor, whose mass is positive, so the
        // division never divides by zero. Example: momentum (4, 0, 0) with mass 2 gives velocity
        // (2, 0, 0).
        const float bodyMass = mass;
        changeDynamicBody(
            [momentum, bodyMass](btRigidBody& b) { b.setLinearVelocity(toBullet(momentum) / bodyMass); },
            !isZero(momentum));
    }
}

// The world inertia is read when the change is applied, after the step that
// may have turned the body.
void PhysicsActor::setAngularMomentum(const PhysicsVector& momentum) {
    if (isFinite(momentum)) {
        changeDynamicBody(
            [momentum](btRigidBody& b) { b.setAngularVelocity(b.getInvInertiaTensorWorld() * toBullet(momentum)); },
            !isZero(momentum));
    }
}

void PhysicsActor::addForce(const PhysicsVector& force) {
    if (isFinite(force)) {
        // wake is passed true even for a zero force.
        changeDynamicBody([force](btRigidBody& b) { b.applyCentralForce(toBullet(force)); }, true);
    }
}

void PhysicsActor::changeDynamicBody(std::function<void(btRigidBody&)> change, bool wake) {
    scene.applyOrHold([this, change = std::move(change), wake] {
        // Checked when the change runs, so a change held before the actor turned kinematic is
        // dropped.
        if (!isDynamic()) {
            return;
        }
        change(*body);
        if (wake) {
            body->activate(true);
        }
    });
}

bool PhysicsActor::readBodyFlag(PhysicsBodyFlag flag) const {
    switch (flag) {
        case PhysicsBodyFlag::Kinematic:
            // Read from the member, not the body, so it is valid while a step is pending.
            return kinematic;
    }
    return false;
}

void PhysicsActor::raiseBodyFlag(PhysicsBodyFlag flag) {
    // Mass 0 means a static actor, so the raise is ignored; the check reads the field, not the
    // body.
    if (mass == 0.0f) {
        return;
    }
    switch (flag) {
        case PhysicsBodyFlag::Kinematic:
            scene.applyOrHold([this] { applyKinematic(); });
            return;
    }
}

// Bullet files static and kinematic bodies apart from moving ones when they
// enter the world, so the body leaves and enters again.
void PhysicsActor::applyKinematic() {
    // Raises after the first, including two held in the same pending step, do nothing.
    if (kinematic) {
        return;
    }
    kinematic = true;
    // The body leaves the world before its mass and flags change and enters again afterwards.
    scene.getWorld().removeRigidBody(body.get());
    // Zero mass and inertia stop Bullet from integrating forces into the body; updateInertiaTensor
    // recomputes the world inverse inertia from them.
    body->setMassProps(0, btVector3(0, 0, 0));
    body->updateInertiaTensor();
    // Clears any static flag and marks the body kinematic, so Bullet takes its pose from the
    // program.
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    scene.getWorld().addRigidBody(body.get());
    // The actor's state is no longer kept at each step hand-over, so it is kept here once to keep
    // reads current.
    scene.stopKeepingEachStep(*this);
    keepFetchedState();
}

bool PhysicsActor::isDynamic() const {
    // A positive mass with the kinematic flag raised is still not dynamic.
    return mass > 0.0f && !kinematic;
}

bool PhysicsActor::isSleeping() const {
    if (!isDynamic()) {
        return false;
    }
    // Static and kinematic actors never report sleep, whatever their activation state.
    return scene.isStepPending() ? fetchedSleeping : body->getActivationState() == ISLAND_SLEEPING;
}

float PhysicsActor::getMass() const {
    return mass;
}

const PhysicsMaterial& PhysicsActor::getMaterial() const {
    // The actor holds only a reference, so the material given to create must outlive the actor.
    return material;
}

}  // namespace platform

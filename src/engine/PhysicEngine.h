#ifndef ENGINE_PHYSICENGINE_H
#define ENGINE_PHYSICENGINE_H

#include "engine/Matrix.h"        // poses and mesh transforms
#include "engine/Model.h"         // the parts that meshes are cooked from
#include "engine/PhysicActor.h"   // the handles the factories return
#include "engine/Vector3.h"       // gravity, rays
#include "platform/PhysicsSdk.h"  // the physics SDK and its scene

// The bridge to the physics SDK: its one scene, the per-frame step, ray
// casts and the actor factories. A step is started at the end of one update
// and collected at the start of the next, so that it is in flight while the
// frame is drawn. Without an SDK or a scene every operation does nothing
// and the factories give null. Nothing is ever released.
class PhysicEngine {
public:
    platform::PhysicsSdk* sdk = nullptr;
    platform::PhysicsScene* scene = nullptr;
    Vector3 gravity = Vector3(0, 0, 0);

    // Creates the SDK and the scene (a hardware scene first, then a software
    // one), sets material 0 and starts the first step. A failing creation
    // ends it silently.
    void init();
    // Starts a step over the timer's frame time.
    void startStep();
    // Waits until the pending step is collected.
    void finishStep();
    // Between startStep and finishStep of a step that the scene took.
    bool isStepPending() const;
    // How many times finishStep has collected a step.
    unsigned long getCollectedSteps() const;
    // The world point where the ray first meets a shape within 10000 units
    // along the normalised direction; (0, 0, 0) for no hit, a zero
    // direction or no scene.
    Vector3 raycast(Vector3 origin, Vector3 direction);
    // Whether such a ray meets a shape; point is where it first does.
    bool raycastHit(Vector3 origin, Vector3 direction, Vector3& point);
    // The physics actor other than ignored whose solid holds the point
    // (see PhysicsScene::findActorEnclosing); null for none or no scene.
    platform::PhysicsActor* findActorEnclosing(Vector3 point,
                                               const PhysicActor* ignored) const;

    // A static mesh of all the model's triangles, its vertices moved by
    // meshTransform, placed at pose. Null when the SDK, the scene or the
    // model is missing or the mesh or actor is refused.
    PhysicActor* createTriangleMeshActor(Model* model, Matrix pose, Matrix meshTransform);
    // The convex hull of all the model's vertices, moved by meshTransform,
    // placed at pose; dynamic with the density unless it is 0, else static.
    // Null as for the triangle mesh.
    PhysicActor* createConvexActor(float density, Model* model, Matrix pose, Matrix meshTransform);
    // A sphere at pose; dynamic when the density is above 0, else static.
    // The model does not shape it. Null without a scene; a handle without an
    // actor when the scene refuses it.
    PhysicActor* createSphereActorWithModel(float density, Model* model, float radius, Matrix pose);
    PhysicActor* createSphereActor(float density, float radius, Matrix pose);

private:
    unsigned long collectedSteps = 0;
};

#endif

#ifndef GAME_INTERACTIONHELPER_H
#define GAME_INTERACTIONHELPER_H

#include "engine/Matrix.h"   // the indicator's extra transform
#include "engine/Vector3.h"  // the point of an entity

class BaseEntity;
class Model;

// Decides what the player may act on: every frame the interactable
// entities offer themselves and the nearest one is kept; the interaction
// key activates it when it is within reach, and an indicator bobs above it
// while it is nearer than that.
class InteractionHelper {
public:
    // What the distance of a frame starts from, before any entity is offered.
    static constexpr float kNoDistance = 10000000.0f;
    // The indicator floats this far above the middle of the entity's model
    // and bobs by kBobHeight at kBobSpeed radians per second of world time.
    static constexpr float kIndicatorLift = 1.0f;
    static constexpr double kBobHeight = 0.3;
    static constexpr double kBobSpeed = 5.0;
    // What the interaction key says when it reaches nothing.
    static constexpr const char* kNothingInReach = "Nothing to use here.";

    // The entity taken last (not owned); null until one is taken, and kept
    // across frames, but it counts only when measured again in a frame.
    BaseEntity* nearest = nullptr;
    float nearestDistance = kNoDistance;
    float interactableDistance = 0.0f;  // the reach
    float time = 0.0f;                  // seconds of world time since init
    Model* indicatorModel = nullptr;
    Matrix indicatorTransform;

    // Reads the reach, the indicator model and its transform from the
    // settings; the clock starts at 0. Logs nothing.
    void init();
    // Starts the frame's search, before the entities are updated: no entity
    // is near yet; the clock advances by the frame time.
    void beginFrame();
    // Offered by every interactable entity in its update: taken when it is
    // nearer to the player than every entity offered before in the frame
    // (on a tie the first stays). An entity that is not interactable is
    // ignored.
    void consider(BaseEntity* entity);
    // Activates the entity taken in the last update, as the player does,
    // when it is within the reach (the reach itself included); otherwise
    // tells the player that nothing is in reach.
    void interact();
    // Queues the indicator over the entity taken in the last update when it
    // is nearer than the reach (the reach itself excluded).
    void render();

    // Where an entity is measured from: the middle of its model's bounds
    // placed by its world matrix (the local matrix does not count); its
    // position when it has no model.
    static Vector3 pointOf(BaseEntity* entity);
    // The indicator's placement over the point after seconds of world time:
    // lifted, bobbing, then the extra transform acting first on the model.
    static Matrix indicatorPlacement(const Vector3& point, float seconds, const Matrix& extra);
};

#endif

#ifndef GAME_ENTITIES_PUSHTRIGGERENTITY_H
#define GAME_ENTITIES_PUSHTRIGGERENTITY_H

#include <string>  // keys

#include "engine/Vector3.h"            // the direction
#include "game/entities/BaseEntity.h"  // the base class

// A solid object of the "[PUSH_TRIGGER]" section (a fan, a bumper) that
// pushes the player's ball along a fixed direction on every frame the ball
// is within its radius on the ground plane, while the player holds its key
// and not its blocking key. Its actor is a kinematic convex hull, so the
// ball collides with it.
class PushTriggerEntity : public BaseEntity {
public:
    // Name, model, placement, blocking key, key, strength, direction (the
    // translation of a transform text), radius.
    static constexpr int kLineColumns = 8;
    // The push fades out as the ball's speed nears this.
    static constexpr float kMaxSpeed = 1000.0f;
    // What the player is told as a push begins.
    static constexpr const char* kPushHint = "The wind blows you back.";

    // From a "[PUSH_TRIGGER]" line of at least kLineColumns columns: loads
    // the model and makes its actor at the placement.
    explicit PushTriggerEntity(std::string line);

    // The key tests, then the push when the ball is strictly within the
    // radius of the trigger, heights left out; the first frame of a push
    // tells the player.
    void update() override;

    std::string blockingKey;
    std::string key;
    Vector3 direction = Vector3(0, 0, 0);  // of unit length, or zero
    float strength = 0.0f;
    float radius = 0.0f;
    bool pushing = false;  // the ball was pushed in the last update
};

#endif

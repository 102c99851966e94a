#ifndef GAME_ENTITIES_TELEPORTTRIGGERENTITY_H
#define GAME_ENTITIES_TELEPORTTRIGGERENTITY_H

#include <string>  // keys and the mode

#include "engine/Matrix.h"             // the target
#include "game/entities/BaseEntity.h"  // the base class

// An invisible point of the "[TELEPORT_TRIGGER]" section, at the bottom of
// a pit for instance: in the mode "SUB_Y" it puts the player's ball at its
// target as soon as the ball is within its radius on the ground plane and
// lower than the point, while the player holds its key and not its
// blocking key. Any other mode does nothing. It has no actor and draws
// nothing.
class TeleportTriggerEntity : public BaseEntity {
public:
    // Name, model (a name of more than three characters is loaded), point,
    // blocking key, key, target, mode, radius.
    static constexpr int kLineColumns = 8;

    // From a "[TELEPORT_TRIGGER]" line of at least kLineColumns columns.
    explicit TeleportTriggerEntity(std::string line);

    // The key tests, the mode, then the teleport of a ball strictly within
    // the radius and strictly below the point. The ball keeps its velocity.
    void update() override;
    // Draws nothing.
    void render() override;

    std::string blockingKey;
    std::string key;
    Matrix targetMatrix;
    std::string mode;
    float radius = 0.0f;
};

#endif

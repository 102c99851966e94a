#ifndef GAME_ENTITIES_TELEPORTERENTITY_H
#define GAME_ENTITIES_TELEPORTERENTITY_H

#include <string>  // keys

#include "engine/Matrix.h"             // the target
#include "game/entities/BaseEntity.h"  // the base class

// An object of the "[TELEPORTER]" section that puts the player's ball at a
// fixed target when the player works it with the interaction key, holding
// its key and not its blocking key, or whenever a switch activates it.
class TeleporterEntity : public BaseEntity {
public:
    // Name, model, physics kind, placement, key, blocking key, refusal
    // image, target placement.
    static constexpr int kLineColumns = 8;

    // From a "[TELEPORTER]" line of at least kLineColumns columns: loads the
    // model and the refusal image and makes the actor at the placement.
    explicit TeleporterEntity(std::string line);

    // bySwitch 1 (a switch) skips the key test; a refused player sees the
    // refusal image. Otherwise the ball is put at the target through the
    // player's own setter, its velocity unchanged.
    void activate(int bySwitch) override;

    std::string key;
    std::string blockingKey;
    Matrix targetMatrix;
};

#endif

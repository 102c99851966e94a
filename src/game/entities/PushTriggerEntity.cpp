#include "game/entities/PushTriggerEntity.h"

#include <vector>  // the columns of a line

#include "engine/Engine.h"  // the transform text and the actor
#include "game/Game.h"      // the player

namespace {

const char kActorKind[] = "STATIC_CONVEX";

}  // namespace

PushTriggerEntity::PushTriggerEntity(std::string line) {
    std::vector<std::string> columns;
    StringUtility::split(line, columns, "\t");
    setName(columns[0]);
    setModel(columns[1]);
    // Placed before the actor is made, so that the actor starts where it
    // stands and never has to be moved there.
    setWorldMatrix(StringUtility::parseTransform(columns[2]));
    createPhysics(columns[1], kActorKind);
    blockingKey = columns[3];
    key = columns[4];
    strength = static_cast<float>(numberColumn(columns[5], "the strength"));
    direction = StringUtility::parseTransform(columns[6]).getTranslation();
    direction.normalize();
    radius = static_cast<float>(numberColumn(columns[7], "the radius"));
}

void PushTriggerEntity::update() {
    Prince& player = game.prince;
    const bool wasPushing = pushing;
    pushing = false;
    if (!player.meetsKeys(key, blockingKey)) {
        return;
    }
    Vector3 toBall = player.getPosition() - getPosition();
    toBall.y = 0.0f;
    if (toBall.length() < radius && player.getActor() != nullptr) {
        player.getActor()->pushTowardsMaxSpeed(direction, strength, kMaxSpeed);
        pushing = true;
        if (!wasPushing) {
            game.messenger.addHint(kPushHint);
        }
    }
}

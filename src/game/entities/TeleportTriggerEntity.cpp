/*
 * Builds an invisible teleport point from the tab-separated columns of its line and, each update,
 * moves the player's ball to its target when the key tests, the mode and the ball's position all
 * allow it.
 */
#include "game/entities/TeleportTriggerEntity.h"

#include <vector>  // the columns of a line

#include "engine/Engine.h"  // the transform text
#include "game/Game.h"      // the player

namespace {

const char kBelowMode[] = "SUB_Y";
// Shorter texts ("-") stand for no model.
const size_t kShortestModelName = 4;

}  // namespace

TeleportTriggerEntity::TeleportTriggerEntity(std::string line) {
    std::vector<std::string> columns;
    StringUtility::split(line, columns, "\t");
    setName(columns[0]);
    if (columns[1].size() >= kShortestModelName) {
        setModel(columns[1]);
    }
    setWorldMatrix(StringUtility::parseTransform(columns[2]));
    blockingKey = columns[3];
    key = columns[4];
    targetMatrix = StringUtility::parseTransform(columns[5]);
    mode = columns[6];
    radius = static_cast<float>(numberColumn(columns[7], "the radius"));
}

void TeleportTriggerEntity::update() {
    Prince& player = game.prince;
    if (!player.meetsKeys(key, blockingKey) || mode != kBelowMode) {
        return;
    }
    const Vector3 point = getPosition();
    const Vector3 ball = player.getPosition();
    Vector3 toBall = ball - point;
    toBall.y = 0.0f;
    // Example: with radius 2, a ball 1.5 away on the ground plane and 0.1 below the point is
    // teleported; one exactly 2 away, or level with the point, is not.
    if (toBall.length() < radius && ball.y < point.y) {
        player.setWorldMatrix(targetMatrix);
    }
}

// Empty, so even a loaded model is never drawn.
void TeleportTriggerEntity::render() {}

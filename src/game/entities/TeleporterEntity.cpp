/*
 * Builds a teleporter from the tab-separated columns of its line and, when activated, moves the
 * player's ball to its target placement.
 */
#include "game/entities/TeleporterEntity.h"

#include <vector>  // the columns of a line

#include "engine/Engine.h"  // the transform text
#include "game/Game.h"      // the player and the messenger

TeleporterEntity::TeleporterEntity(std::string line) {
    std::vector<std::string> columns;
    StringUtility::split(line, columns, "\t");
    setName(columns[0]);
    setModel(columns[1]);
    // Column 3 is the placement and column 2 the physics kind; the placement is set first so the
    // actor is made there.
    setWorldMatrix(StringUtility::parseTransform(columns[3]));
    createPhysics(columns[1], columns[2]);
    key = columns[4];
    blockingKey = columns[5];
    setMessageImage(columns[6]);
    targetMatrix = StringUtility::parseTransform(columns[7]);
    setInteractable(true);
}

void TeleporterEntity::activate(int bySwitch) {
    if (bySwitch != 1 && !game.prince.meetsKeys(key, blockingKey)) {
        game.messenger.showImage(getMessageImage());
        return;
    }
    game.prince.setWorldMatrix(targetMatrix);
}

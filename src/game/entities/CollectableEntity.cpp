#include "game/entities/CollectableEntity.h"

#include <vector>  // the columns of a line

#include "engine/Engine.h"  // models, textures, sounds
#include "game/Game.h"      // the player's keys and the messenger

CollectableEntity::CollectableEntity(std::string line) {
    std::vector<std::string> columns;
    StringUtility::split(line, columns, "\t");
    setName(columns[0]);
    setModel(columns[1]);
    // Loaded now, so that nothing is loaded when the item is used.
    engine.modelManager.getModel(columns[2]);
    secondModel = columns[2];
    firstModel = columns[1];
    setWorldMatrix(StringUtility::parseTransform(columns[4]));
    createPhysics(columns[1], columns[3]);
    key = columns[5];
    action = columns[6];
    // Whole uses, as many as an int holds; a count that is no number is 0.
    uses = wholeNumberColumn(columns[7], "the uses");
    setInteractable(true);
    collectImage = columns[8];
    engine.textureManager.getScreenTexture(collectImage);
    emptyImage = columns[9];
    given = 0;
    engine.textureManager.getScreenTexture(emptyImage);
    if (columns.size() >= kSoundColumns) {
        setSoundMode(columns[10]);
        setSound(columns[11]);
    }
}

void CollectableEntity::activate(int /*bySwitch*/) {
    if (uses == 0) {
        game.messenger.showImage(emptyImage);
        return;
    }
    --uses;
    if (action == "SWITCH") {
        if (given == 0) {
            game.prince.addKey(key);
            setModel(secondModel);
            if (soundMode == "2DPLAY" && sound != nullptr) {
                sound->play2D(name, kSoundVolume);
            }
        } else {
            game.prince.removeKey(key);
            setModel(firstModel);
        }
        given = 1 - given;
    } else {
        game.prince.addKey(key);
        game.messenger.showImage(collectImage);
    }
    if (action == "REMOVE") {
        setWorldMatrix(Matrix());
        game.messenger.showImage(collectImage);
    }
    if (uses == 0) {
        setModel(secondModel);
    }
}

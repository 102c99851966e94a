/*
 * Builds a switch from the tab-separated columns of its line and runs its activation; the
 * switching flag guards against target lists that lead back to a switch.
 */
#include "game/entities/SwitchEntity.h"

#include "engine/Engine.h"  // models, the transform text, the log, the sound
#include "game/Game.h"      // the player, the entities and the messenger

namespace {

const char kPlayOnce[] = "2DPLAY";

}  // namespace

SwitchEntity::SwitchEntity(std::string line) {
    std::vector<std::string> columns;
    StringUtility::split(line, columns, "\t");
    setName(columns[0]);
    setModel(columns[1]);
    // The on model is loaded now, so that the first use costs nothing.
    engine.modelManager.getModel(columns[2]);
    onModel = columns[2];
    offModel = columns[1];
    // Placed before createPhysics, so the actor is made at the placement.
    setWorldMatrix(StringUtility::parseTransform(columns[4]));
    createPhysics(columns[1], columns[3]);
    key = columns[5];
    blockingKey = columns[6];
    setMessageImage(columns[8]);
    setInteractable(true);
    StringUtility::split(columns[7], targets, ",");
    // Columns 9 and 10 are read only from a line of at least kSoundColumns; with ten columns the
    // sound stays unset.
    if (columns.size() >= kSoundColumns) {
        setSoundMode(columns[9]);
        setSound(columns[10]);
    }
}

void SwitchEntity::activate(int bySwitch) {
    if (switching) {
        engine.logger.logMessage("... %s is reached again through its own targets; the loop "
                                 "stops here",
                                 name.c_str());
        return;
    }
    if (bySwitch != 1 && !game.prince.meetsKeys(key, blockingKey)) {
        game.messenger.showImage(getMessageImage());
        return;
    }
    // Held over the loop: a chain A, B, A stops at A's second call.
    switching = true;
    for (const std::string& targetName : targets) {
        engine.logger.logMessage("%s", targetName.c_str());
        BaseEntity* target = game.entityManager.getEntity(targetName);
        if (target != nullptr) {
            target->activate(1);
        }
    }
    switching = false;
    // Toggles between 0 and 1, so every second activation shows the off model again.
    on = 1 - on;
    setModel(on == 1 ? onModel : offModel);
    if (soundMode == kPlayOnce && sound != nullptr) {
        sound->play2D(name, kVolume);
    }
}

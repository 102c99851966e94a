/*
 * Builds a hinged door from a line and turns it between two angles. activate flips the end it is
 * heading for and sets turning. update then moves angle by a fixed rate towards that end, stops it
 * with endTurn, and places the door through turnedBy. turnedBy applies the rotation in the frame
 * of the base placement.
 */
#include "game/entities/DoorEntity.h"

#include <vector>  // the columns of a line

#include "engine/Engine.h"  // models, textures, sounds, timer, logger
#include "game/Game.h"      // the player's keys and the messenger

namespace {

const char kImpossible[] = "IMPOSSIBLE";

int axisOf(const std::string& column) {
    if (column == "X") {
        return 0;
    }
    return column == "Y" ? 1 : 2;
}

}  // namespace

DoorEntity::DoorEntity(std::string line) {
    std::vector<std::string> columns;
    StringUtility::split(line, columns, "\t");
    setName(columns[0]);
    setModel(columns[1]);
    baseMatrix = StringUtility::parseTransform(columns[2]);
    setWorldMatrix(baseMatrix);
    createPhysics(columns[1], "MESH");
    axis = axisOf(columns[3]);
    duration = static_cast<float>(numberColumn(columns[4], "the seconds of a turn"));
    closedAngle = static_cast<float>(numberColumn(columns[5], "the closed angle"));
    openAngle = static_cast<float>(numberColumn(columns[6], "the open angle"));
    angle = closedAngle;
    open = 0;
    turning = false;
    setWorldMatrix(turnedBy(angle));
    key = columns[7];
    blockingKey = columns[8];
    lockedImage = columns[9];
    engine.textureManager.getScreenTexture(lockedImage);
    if (columns.size() >= kSoundColumns) {
        setSoundMode(columns[10]);
        setSound(columns[11]);
    }
    // A switch can still move an "IMPOSSIBLE" door.
    setInteractable(key != kImpossible);
}

void DoorEntity::update() {
    BaseEntity::update();
    if (!turning) {
        return;
    }
    const float target = open == 1 ? openAngle : closedAngle;
    // The rate always spans the whole swing: with closed 0, open 90 and 2 seconds it is 45 degrees
    // a second. A door reversed at 45 degrees is back at 0 after 1 second.
    const float start = open == 1 ? closedAngle : openAngle;
    if (duration <= 0.0f || target == start) {
        // No rate can be had from these: the door goes to its end at once.
        endTurn(target);
    } else {
        angle = static_cast<float>(angle + engine.timer.getFrameTime() *
                                               (static_cast<double>(target) - start) / duration);
        // Overshooting the target ends the turn exactly at it.
        if ((start > target && angle < target) || (start < target && angle > target)) {
            endTurn(target);
        }
    }
    setWorldMatrix(turnedBy(angle));
    if (!turning && soundMode == "3DLOOP" && sound != nullptr) {
        sound->stop(name);
        engine.logger.logMessage("stop sound");
    }
}

void DoorEntity::activate(int bySwitch) {
    if (bySwitch != 1 && !game.prince.meetsKeys(key, blockingKey)) {
        game.messenger.showImage(lockedImage);
        return;
    }
    // Flipping in the middle of a turn reverses the door from its current angle.
    open = 1 - open;
    turning = true;
    playSound();
    if (bySwitch != 1) {
        game.messenger.addHint(open == 1 ? kOpeningHint : kClosingHint);
    }
}

Matrix DoorEntity::turnedBy(float degrees) const {
    Matrix turn;
    if (axis == 0) {
        turn.setRotationX(degrees);
    } else if (axis == 1) {
        turn.setRotationY(degrees);
    } else {
        turn.setRotationZ(degrees);
    }
    return baseMatrix.multiply(turn);
}

void DoorEntity::playSound() {
    if (sound == nullptr) {
        return;
    }
    if (soundMode == "3DLOOP") {
        // The loop is placed where the door stands when the turn begins.
        sound->playLooped3D(name);
        const Vector3 at = getPosition();
        sound->setPosition(name, at.x, at.y, at.z);
        sound->setMinDistance(name, kLoopMinDistance);
        sound->setVolume(name, kLoopVolume);
    } else if (soundMode == "2DPLAY") {
        sound->play2D(name, kPlayVolume);
    }
}

void DoorEntity::endTurn(float target) {
    angle = target;
    turning = false;
}

/*
 * Builds an invisible trigger from a tab-separated line and, on each frame, tests whether the
 * watched entity stands inside a box spanned by two placements. update looks up the target, then
 * either calls fire, which spends a use and grants or toggles the key, or calls keepWithinReach.
 * keepWithinReach records the target's placement the first time it runs and gives the return rule
 * that spot and the reach. After that, each frame passes the body's speed and the frame time to
 * the rule, which decides when the body goes back.
 */
#include "game/entities/CollectBoxTriggerEntity.h"

#include <algorithm>  // std::min, std::max
#include <vector>     // the columns of a line

#include "engine/Engine.h"  // the transform text, the log and the sound
#include "game/Game.h"      // the player, the entities and the messenger
#include "platform/PhysicsActor.h"  // the watched body's velocity

namespace {

const char kPlayer[] = "Prince";
const char kSwitch[] = "SWITCH";
const char kRemove[] = "REMOVE";
const char kSound[] = "zub_finger.wav";
// Written in the columns of the return for "none".
const char kNone[] = "-";

}  // namespace

CollectBoxTriggerEntity::CollectBoxTriggerEntity(std::string line) {
    std::vector<std::string> columns;
    StringUtility::split(line, columns, "\t");
    setName(columns[0]);
    // The first corner is the trigger's own placement; only the translations of the two corners
    // shape the box.
    setWorldMatrix(StringUtility::parseTransform(columns[2]));
    secondCorner = StringUtility::parseTransform(columns[3]);
    watched = columns[4];
    if (columns[5] != kNone) {
        returnReach = static_cast<float>(numberColumn(columns[5], "the return reach"));
    }
    if (columns[6] != kNone) {
        returnImage = columns[6];
    }
    key = columns[7];
    action = columns[8];
    uses = wholeNumberColumn(columns[9], "the uses");
    // It fires by position alone, never through the interaction key.
    setInteractable(false);
    setMessageImage(columns[10]);
    given = 0;
    const Vector3 a = worldMatrix.getTranslation();
    const Vector3 b = secondCorner.getTranslation();
    // Per-axis min and max let the corners come in either order: corners (4,0,1) and (2,3,5) give
    // min (2,0,1) and max (4,3,5).
    boxMin = Vector3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    boxMax = Vector3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    setSoundMode("2DPLAY");
    setSound(kSound);
}

void CollectBoxTriggerEntity::update() {
    // The target is looked up again on every frame.
    BaseEntity* target = watched == kPlayer ? &game.prince : game.entityManager.getEntity(watched);
    if (target == nullptr) {
        if (!missingWatchedLogged) {
            missingWatchedLogged = true;
            engine.logger.logMessage("... %s watches %s, which names no entity; it never fires",
                                     name.c_str(), watched.c_str());
        }
        return;
    }
    // Once the uses are spent, the return rule stops as well, so a brought-in object stays where
    // it is.
    if (uses == 0) {
        return;
    }
    // It fires on every frame inside, so a ball resting there with 3 uses spends all of them in 3
    // frames.
    if (contains(target->getPosition())) {
        fire();
    } else {
        keepWithinReach(*target);
    }
}

void CollectBoxTriggerEntity::keepWithinReach(BaseEntity& target) {
    // The first outside frame fixes the spot that the body returns to.
    if (!returnStarted) {
        returnStarted = true;
        returnPlacement = target.getWorldMatrix();
        returnRule.init(returnPlacement.getTranslation(), returnReach);
    }
    PhysicActor* body = target.getActor();
    if (!returnRule.active() || body == nullptr || body->getActor() == nullptr) {
        return;
    }
    platform::PhysicsActor* physics = body->getActor();
    const platform::PhysicsVector v = physics->getLinearVelocity();
    const float speed = Vector3(v.x, v.y, v.z).length();
    const float seconds = static_cast<float>(engine.timer.getFrameTime());
    if (!returnRule.mustReturn(target.getPosition(), speed, seconds)) {
        return;
    }
    // Velocities are cleared before the move, so the body does not keep rolling from the spot it
    // is put back on.
    physics->setLinearVelocity(platform::PhysicsVector{});
    physics->setAngularVelocity(platform::PhysicsVector{});
    target.setWorldMatrix(returnPlacement);
    if (!returnImage.empty()) {
        game.messenger.showImage(returnImage);
    }
}

void CollectBoxTriggerEntity::render() {}

bool CollectBoxTriggerEntity::contains(const Vector3& p) const {
    // A point lying exactly on a face counts as outside.
    return boxMin.x < p.x && p.x < boxMax.x && boxMin.z < p.z && p.z < boxMax.z;
}

void CollectBoxTriggerEntity::fire() {
    --uses;
    if (action == kSwitch) {
        // given alternates 0, 1, 0: the key is added, then removed, then added again.
        if (given == 0) {
            game.prince.addKey(key);
        } else {
            game.prince.removeKey(key);
        }
        given = 1 - given;
    } else {
        game.prince.addKey(key);
    }
    // A "REMOVE" trigger has already given its key in the branch above.
    if (action == kRemove) {
        // Only the trigger's own placement moves: the box stays where it was.
        setWorldMatrix(Matrix());
    }
    game.messenger.showImage(messageImage);
    if (sound != nullptr) {
        sound->play2D(name, kVolume);
    }
}

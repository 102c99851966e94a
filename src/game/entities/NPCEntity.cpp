#include "game/entities/NPCEntity.h"

#include <vector>  // the columns of a line

#include "engine/Engine.h"           // settings and physics
#include "engine/RandomGenerator.h"  // random steps
#include "game/Game.h"               // the player and the entities

namespace {

const float kRandomShare = 0.5f;  // of the force, for a random step
const float kRandomMaxSpeed = 1000.0f;
const float kChaseShare = 0.15f;  // of the force, towards a target
const float kChaseMaxSpeed = 100.0f;
const float kSwarmReach = 100.0f;    // beyond this the player is not noticed
const float kSwarmNearness = 1.5f;   // nearer than this an NPC wanders
const float kChaseNearness = 8.0f;   // the "Fussball" this near: wander
const int kWanderChance = 20;        // in 100, per frame
const int kNearBallChance = 40;

// With chance in 100, a push in a random horizontal direction.
bool randomStep(int chance, float force, NPCEntity::Push& push) {
    if (RandomGenerator::next() % 100 >= chance) {
        return false;
    }
    Matrix turn;
    turn.setRotationY(static_cast<float>(RandomGenerator::next() % 360));
    push.direction = turn.transformPoint(Vector3(1, 0, 0));
    push.strength = force * kRandomShare;
    push.maxSpeed = kRandomMaxSpeed;
    return true;
}

// A push along toTarget, which is not zero.
bool chase(Vector3 toTarget, float force, NPCEntity::Push& push) {
    toTarget.normalize();
    push.direction = toTarget;
    push.strength = force * kChaseShare;
    push.maxSpeed = kChaseMaxSpeed;
    return true;
}

}  // namespace

NPCEntity::NPCEntity() = default;

NPCEntity::NPCEntity(std::string line) : CharacterEntity(line) {
    std::vector<std::string> columns;
    StringUtility::split(line, columns, "\t");
    if (columns[4].size() > 1) {
        setMessageImage(columns[4]);
        setInteractable(true);
    }
    setMode(columns[5]);
}

void NPCEntity::update() {
    BaseEntity::update();
    if (actor == nullptr) {
        return;
    }
    Vector3 ballPosition(0, 0, 0);
    const Vector3* ball = nullptr;
    if (mode == "PLAYER") {
        BaseEntity* fussball = game.entityManager.getEntity("Fussball");
        if (fussball != nullptr) {
            ballPosition = fussball->getPosition();
            ball = &ballPosition;
        }
    }
    const float force = static_cast<float>(engine.settingManager.getFloat("PrinceMoveForce"));
    Push push;
    if (choosePush(mode, getPosition(), game.prince.getPosition(), ball, force, push)) {
        actor->pushTowardsMaxSpeed(push.direction, push.strength, push.maxSpeed);
    }
}

void NPCEntity::activate(int bySwitch) {
    BaseEntity::activate(bySwitch);
}

std::string NPCEntity::getMode() {
    return mode;
}

void NPCEntity::setMode(std::string word) {
    mode = word;
    if (actor != nullptr && mode == "STATIC") {
        actor->makeKinematic();
    }
}

bool NPCEntity::choosePush(const std::string& mode, const Vector3& self, const Vector3& player,
                           const Vector3* ball, float force, Push& push) {
    if (mode == "RANDOM") {
        return randomStep(kWanderChance, force, push);
    }
    if (mode == "SCHWARM") {
        const Vector3 toPlayer = player - self;
        const float distance = toPlayer.length();
        if (distance > kSwarmReach) {
            return false;
        }
        return distance > kSwarmNearness ? chase(toPlayer, force, push)
                                         : randomStep(kWanderChance, force, push);
    }
    if (mode == "PLAYER" && ball != nullptr) {
        const Vector3 toBall = *ball - self;
        return toBall.length() > kChaseNearness ? chase(toBall, force, push)
                                                : randomStep(kNearBallChance, force, push);
    }
    return false;
}

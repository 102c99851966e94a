#include "game/entities/Prince.h"

#include "engine/Engine.h"  // settings, keys, models, textures, physics, timer
#include "game/Game.h"      // the camera and the state

namespace {

const char kMarkerImage[] = "messages/speicherpunkt.png";
const char kNoKey[] = "NO_KEY";

Matrix startPlacement() {
    return StringUtility::parseTransform(engine.settingManager.getString("PrinceStartPos"));
}

bool inPlay() {
    const StateManager& states = game.stateManager;
    return states.mode == GameMode::Game &&
           (states.state == GameState::Running || states.state == GameState::Won);
}

}  // namespace

float Prince::markerClock = 0.0f;

Prince::Prince() = default;

void Prince::init() {
    engine.logger.logMessage("Initiating Prince");
    SettingManager& settings = engine.settingManager;
    setModel(settings.getString("PrinceSphere"));
    setBodyModel(settings.getString("PrinceDeko"));
    const Matrix start = startPlacement();
    setWorldMatrix(start);
    setSavePoint();
    hasSavePoint = false;

    savePointMarker = new BaseEntity();
    savePointMarker->setModel(settings.getString("savePoint"));
    savePointMarker->setInteractable(true);
    savePointMarker->setMessageImage(kMarkerImage);

    setActor(engine.physicEngine.createSphereActorWithModel(kDensity, model, kRadius, start));
    if (actor != nullptr) {
        actor->setLinearDamping(kLinearDamping);
    }
}

void Prince::update() {
    if (actor == nullptr) {
        return;
    }
    const float force = static_cast<float>(engine.settingManager.getFloat("PrinceMoveForce"));
    if (getPosition().y < 0.0f) {
        setWorldMatrix(startPlacement());
    }
    if (inPlay()) {
        const Vector3 direction =
            pushDirection(game.camera.getForward(), game.camera.getSide(), engine.inputState);
        if (direction.x != 0.0f || direction.z != 0.0f) {
            actor->pushTowardsMaxSpeed(direction, force, kPushMaxSpeed);
        }
        if (engine.inputState.isKeyDown("q")) {
            brake();
        }
    }
    savePointMarker->update();
}

void Prince::render() {
    CharacterEntity::render();
    if (!hasSavePoint) {
        return;
    }
    markerClock += static_cast<float>(engine.timer.getFrameTime());
    Matrix turn;
    turn.setRotationY(markerClock * kMarkerTurnRate);
    savePointMarker->setWorldMatrix(savePoint.multiply(turn));
    savePointMarker->render();
}

void Prince::setSavePoint() {
    hasSavePoint = true;
    const Vector3 p = getPosition();
    savePoint.setTranslation(p.x, p.y - kLift, p.z);
}

void Prince::respawn() {
    if (!hasSavePoint || actor == nullptr || actor->getActor() == nullptr) {
        return;
    }
    platform::PhysicsActor* ball = actor->getActor();
    const platform::PhysicsVector still;
    ball->setLinearVelocity(still);
    ball->setLinearMomentum(still);
    ball->setAngularMomentum(still);
    ball->setAngularVelocity(still);
    setWorldMatrix(savePoint);
}

void Prince::brake() {
    if (actor == nullptr || actor->getActor() == nullptr) {
        return;
    }
    platform::PhysicsActor* ball = actor->getActor();
    const platform::PhysicsVector v = ball->getLinearVelocity();
    ball->setLinearVelocity({kBrakeFactor * v.x, kBrakeFactor * v.y, kBrakeFactor * v.z});
}

void Prince::addKey(std::string keyName) {
    keys[keyName] = 1;
}

void Prince::removeKey(std::string keyName) {
    keys[keyName] = 0;
}

int Prince::hasKey(std::string keyName) {
    const auto found = keys.find(keyName);
    return found == keys.end() ? 0 : found->second;
}

bool Prince::meetsKeys(const std::string& key, const std::string& blockingKey) {
    if (key != kNoKey && hasKey(key) == 0) {
        return false;
    }
    return blockingKey == kNoKey || hasKey(blockingKey) == 0;
}

Vector3 Prince::pushDirection(const Vector3& forward, const Vector3& side,
                              const InputState& keys) {
    Vector3 direction(0, 0, 0);
    if (keys.isKeyDown("w")) {
        direction += forward;
    } else if (keys.isKeyDown("s")) {
        direction += forward * -1.0f;
    }
    if (keys.isKeyDown("a")) {
        direction += side;
    } else if (keys.isKeyDown("d")) {
        direction += side * -1.0f;
    }
    if (direction.x == 0.0f && direction.z == 0.0f) {
        return Vector3(0, 0, 0);
    }
    direction.y = 0.0f;
    direction.normalize();
    return direction;
}

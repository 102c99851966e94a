#include "game/entities/Prince.h"

#include <cmath>   // std::round
#include <cstdio>  // std::snprintf

#include "engine/Engine.h"  // settings, keys, models, textures, physics, timer
#include "game/Game.h"      // the camera and the state

namespace {

const char kMarkerImage[] = "messages/speicherpunkt.png";
const char kNoKey[] = "NO_KEY";
const char kStartKey[] = "PrinceStartPos";

Matrix startPlacement() {
    return engine.settingManager.getTransform(kStartKey);
}

// The height where a ray straight down at (x, z) first meets a shape;
// false where it meets none.
bool groundBelow(float x, float z, float& height) {
    Vector3 hit(0, 0, 0);
    if (!engine.physicEngine.raycastHit(Vector3(x, Prince::kWorldTop, z), Vector3(0, -1, 0), hit)) {
        return false;
    }
    height = hit.y;
    return true;
}

// Why the start cannot serve, with the place on the ground that takes its
// part; empty when it serves, or when there is no ground to put the ball
// on. A start that cannot be read, or lies below the ground or beside it,
// would put the ball where every update finds it fallen and resets it; one
// far above the world would leave it hanging there.
std::string startFault(const std::string& text, float& x, float& z) {
    const StringUtility::TransformReading reading = StringUtility::readTransform(text);
    const float middle = static_cast<float>(engine.settingManager.getFloat("heightmap_width")) / 2;
    float ground = 0.0f;
    if (text.empty() || !reading.everyItemRead) {
        x = middle;
        z = -middle;
        return "cannot be read as a placement";
    }
    const Vector3 at = reading.matrix.getTranslation();
    if (groundBelow(at.x, at.z, ground)) {
        x = at.x;
        z = at.z;
        if (at.y > Prince::kWorldTop) {
            return "lies far above the world";
        }
        // Below the ground means the whole ball, even raised as a fall
        // reset raises it, under the ground's surface.
        if (at.y + CharacterEntity::kLift + Prince::kRadius >= ground) {
            return "";
        }
        return "lies below the ground";
    }
    x = middle;
    z = -middle;
    return groundBelow(x, z, ground) ? "has no ground below it" : "";
}

// Gives PrinceStartPos, when it cannot serve, a place on the ground: the
// middle of the map, or straight above a start below the ground. One log
// line; every later read of the setting, at each fall, reads the new place.
void settleStart() {
    SettingManager& settings = engine.settingManager;
    const std::string text = settings.getString(kStartKey);
    float x = 0.0f;
    float z = 0.0f;
    const std::string fault = startFault(text, x, z);
    if (fault.empty()) {
        return;
    }
    float ground = 0.0f;
    groundBelow(x, z, ground);
    // Hundredths: the ray meets the ground's collision margin above it.
    const double y = std::round((ground + Prince::kRadius) * 100.0) / 100.0;
    char place[96];
    std::snprintf(place, sizeof place, "tx=%g,ty=%g,tz=%g", static_cast<double>(x), y,
                  static_cast<double>(z));
    engine.logger.logMessage("... %s: %s \"%s\" %s; the ball starts, and returns after a fall, "
                             "on the ground at %s",
                             settings.whereDefined(kStartKey).c_str(), kStartKey, text.c_str(),
                             fault.c_str(), place);
    settings.set(kStartKey, place);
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
    settleStart();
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
    const Vector3 position = getPosition();
    if (!isInsideWorld(position)) {
        engine.logger.logMessage("... The ball left the world at %g, %g, %g: back to its start",
                                 static_cast<double>(position.x), static_cast<double>(position.y),
                                 static_cast<double>(position.z));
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

bool Prince::isInsideWorld(const Vector3& position) {
    const float side = static_cast<float>(engine.settingManager.getFloat("heightmap_width"));
    // Comparisons that hold for no position that is not a number.
    return position.y >= 0.0f && position.y <= kWorldTop && position.x >= 0.0f &&
           position.x <= side && position.z <= 0.0f && position.z >= -side;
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

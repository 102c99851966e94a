#include "game/entities/Princess.h"

#include <algorithm>  // std::clamp
#include <cmath>      // std::acos

#include "engine/Engine.h"  // settings, models, physics, render queue, logger
#include "game/Game.h"      // the player, the camera, the state, the messenger

namespace {

const double kGamePi = 3.1415;

}  // namespace

void Princess::init() {
    engine.logger.logMessage("Initiating Princess");
    SettingManager& settings = engine.settingManager;
    setModel(settings.getString("PrincessSphere"));
    setBodyModel(settings.getString("PrincessDeko"));
    const Matrix start = settings.getTransform("PrincessStartPos");
    setWorldMatrix(start);
    // From here on her placement is the sphere's pose, which nothing moves.
    PhysicActor* sphere = engine.physicEngine.createSphereActor(kDensity, kRadius, start);
    if (sphere != nullptr && sphere->getActor() != nullptr) {
        sphere->makeKinematic();
        setActor(sphere);
    }
    setMessageImage(settings.getString("PrincessMessage"));
    setInteractable(true);
}

void Princess::render() {
    const Matrix world = getWorldMatrix();
    const Matrix local = getLocalMatrix();
    if (model != nullptr) {
        engine.renderer.addInstance(model, world.multiply(local), 0.0f);
    }
    if (bodyModel == nullptr) {
        return;
    }
    const Vector3 at = world.getTranslation();
    Matrix upright;
    upright.setTranslation(at.x, at.y, at.z);
    Matrix turn;
    turn.setRotationY(headingTowards(game.prince.getPosition() - at));
    const Matrix body = upright.multiply(local).multiply(turn);
    const float distance = (body.getTranslation() - game.camera.getEye()).length();
    engine.renderer.addInstance(bodyModel, body, distance);
}

void Princess::activate(int /*bySwitch*/) {
    game.stateManager.state = GameState::Won;
    game.messenger.showImage(getMessageImage());
}

float Princess::headingTowards(Vector3 toPlayer) {
    toPlayer.normalize();
    // Rounding can leave a unit x a hair beyond 1, where acos has no value.
    double angle = std::acos(std::clamp(static_cast<double>(toPlayer.x), -1.0, 1.0));
    if (toPlayer.z > 0.0f) {
        angle = -angle;
    }
    return static_cast<float>(angle * 180.0 / kGamePi);
}

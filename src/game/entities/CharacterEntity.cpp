/*
 * Builds characters that draw as two models: the base model, queued by BaseEntity::render, and a
 * body model standing upright at the same position and turned to face its direction of travel.
 * Every placement set through setWorldMatrix is raised by kLift. The heading lasts from frame to
 * frame and changes only while render runs and the actor moves faster than kTurningSpeed.
 */
#include "game/entities/CharacterEntity.h"

#include <algorithm>  // std::clamp
#include <cmath>      // acos
#include <vector>     // the columns of a line

#include "engine/Engine.h"  // models, physics and the render queue
#include "game/Game.h"      // the camera

namespace {

// Used to turn acos radians into degrees.
const float kGamePi = 3.1415f;

}  // namespace

CharacterEntity::CharacterEntity() = default;

CharacterEntity::CharacterEntity(std::string line) {
    std::vector<std::string> columns;
    StringUtility::split(line, columns, "\t");
    setName(columns[0]);
    setModel(columns[1]);
    setBodyModel(columns[2]);
    const Matrix placement = StringUtility::parseTransform(columns[3]);
    setWorldMatrix(placement);
    // The sphere actor is made after setWorldMatrix has stored the lifted placement, from the
    // placement as the line gives it.
    setActor(engine.physicEngine.createSphereActor(kSphereDensity, kSphereRadius, placement));
}

void CharacterEntity::render() {
    BaseEntity::render();
    const Vector3 position = getWorldMatrix().getTranslation();
    // Only the translation is kept: the world rotation is dropped so the body stays upright.
    Matrix upright;
    upright.setTranslation(position.x, position.y, position.z);
    if (actor != nullptr && actor->getActor() != nullptr) {
        const platform::PhysicsVector v = actor->getActor()->getLinearVelocity();
        heading = headingOf(Vector3(v.x, v.y, v.z), heading);
    }
    Matrix turn;
    turn.setRotationY(heading);
    // The turn is applied after the local matrix, in the model's own space.
    const Matrix placed = upright.multiply(getLocalMatrix()).multiply(turn);
    const float distance = (placed.getTranslation() - game.camera.getEye()).length();
    // Unlike the base model, the body model is queued without a frustum test.
    if (bodyModel != nullptr) {
        engine.renderer.addInstance(bodyModel, placed, distance);
    }
}

void CharacterEntity::setWorldMatrix(Matrix matrix) {
    const Vector3 position = matrix.getTranslation();
    // Each call adds kLift, so giving back a matrix read from getWorldMatrix raises the entity
    // once more.
    matrix.setTranslation(position.x, position.y + kLift, position.z);
    BaseEntity::setWorldMatrix(matrix);
}

Model* CharacterEntity::getBodyModel() {
    return bodyModel;
}

void CharacterEntity::setBodyModel(std::string modelName) {
    bodyModel = engine.modelManager.getModel(modelName);
}

float CharacterEntity::headingOf(Vector3 velocity, float previous) {
    if (velocity.length() <= kTurningSpeed) {
        return previous;
    }
    // Normalising in 3D means vertical speed shrinks x. For example, velocity (0,0,-3) gives x 0,
    // acos 90 degrees, and z <= 0 keeps +90; velocity (0,0,3) gives -90.
    velocity.normalize();
    // Rounding can leave a unit x a hair above 1, where acos has no value.
    const float degrees = std::acos(std::clamp(velocity.x, -1.0f, 1.0f)) * 180.0f / kGamePi;
    return velocity.z <= 0.0f ? degrees : -degrees;
}

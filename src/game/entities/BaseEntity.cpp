/*
 * Builds entities from tab-separated data lines, keeps each placement either in the stored world
 * matrix or in a physics actor, and queues visible models for drawing. getWorldMatrix and
 * setWorldMatrix go to the actor whenever one exists, so the stored matrices serve only until
 * createPhysics has made it, and createPhysics reads them to place the actor. The numbered column
 * readers log a bad value against the data line and still return a number, so loading goes on.
 */
#include "game/entities/BaseEntity.h"

#include <cfloat>    // FLT_MAX
#include <typeinfo>  // scenery is of this class and no other
#include <vector>    // the columns of a line

#include "engine/Engine.h"      // models, textures, sounds, physics, frustum, queue
#include "engine/SourceLine.h"  // the data line a bad number stands in
#include "game/Game.h"      // the camera and the messenger

namespace {

// Density given to both the dynamic and the kinematic convex hulls.
const float kHullDensity = 2.0f;

// Logs what is wrong with a number column, naming the data line.
void reportColumn(const std::string& text, const char* what,
                  const StringUtility::NumberField& field) {
    // A field without fault text was read cleanly and logs nothing.
    if (field.fault.empty()) {
        return;
    }
    const std::string where = SourceLine::describe("Entity line");
    engine.logger.logMessage("... %s: %s \"%s\" %s", where.c_str(), what, text.c_str(),
                             field.fault.c_str());
}

}  // namespace

BaseEntity::BaseEntity() = default;

// Columns: 0 name, 1 model, 2 physics kind, 3 world transform, 4 local transform, 5 message image.
// Both matrices are set before createPhysics: with no actor yet, setWorldMatrix stores into
// worldMatrix, which createPhysics then uses together with localMatrix to place the new actor.
BaseEntity::BaseEntity(std::string line) {
    std::vector<std::string> columns;
    StringUtility::split(line, columns, "\t");
    setName(columns[0]);
    setModel(columns[1]);
    setWorldMatrix(StringUtility::parseTransform(columns[3]));
    setLocalMatrix(StringUtility::parseTransform(columns[4]));
    createPhysics(columns[1], columns[2]);
    if (columns[5] != "-") {
        setMessageImage(columns[5]);
        interactable = true;
    } else {
        interactable = false;
    }
}

void BaseEntity::update() {
    if (isInteractable()) {
        game.interactionHelper.consider(this);
    }
}

// Without a model nothing is queued.
void BaseEntity::render() {
    if (model == nullptr) {
        return;
    }
    const BoundingVolume* bounds = model->getBoundingVolume();
    const Matrix world = getWorldMatrix();
    // The cull test places the bounding sphere by the world matrix alone, so a local offset is not
    // taken into account here.
    if (engine.frustum.sphereInFrustum(world.transformPoint(bounds->center), bounds->radius) ==
        Frustum::OUTSIDE) {
        return;
    }
    const Matrix placed = world.multiply(getLocalMatrix());
    // The distance is measured from the bounds centre once it is placed by world x local.
    const float distance =
        (placed.transformPoint(bounds->center) - game.camera.getEye()).length();
    engine.renderer.addInstance(model, placed, distance);
}

void BaseEntity::activate(int /*bySwitch*/) {
    game.messenger.showImage(messageImage);
}

bool BaseEntity::equals(BaseEntity* other) {
    // Compares names only, so two different entities with the same name count as equal.
    return getName() == other->getName();
}

std::string BaseEntity::getName() {
    return name;
}

void BaseEntity::setName(std::string text) {
    name = text;
}

Model* BaseEntity::getModel() {
    return model;
}

void BaseEntity::setModel(std::string modelName) {
    model = engine.modelManager.getModel(modelName);
}

PhysicActor* BaseEntity::getActor() {
    return actor;
}

void BaseEntity::createPhysics(std::string modelName, std::string kind) {
    // "NONE" returns before setActor, so any actor already set stays.
    if (kind == "NONE") {
        return;
    }
    // The physics shape is the model named by the line, which is looked up a second time here.
    Model* shape = engine.modelManager.getModel(modelName);
    PhysicEngine& physics = engine.physicEngine;
    PhysicActor* made = nullptr;
    if (kind == "CONVEX") {
        made = physics.createConvexActor(kHullDensity, shape, worldMatrix, localMatrix);
    } else if (kind == "MESH") {
        made = physics.createTriangleMeshActor(shape, worldMatrix, localMatrix);
    } else if (kind == "STATIC_CONVEX") {
        made = physics.createConvexActor(kHullDensity, shape, worldMatrix, localMatrix);
        if (made != nullptr) {
            made->makeKinematic();
        }
    } else {
        // The sphere is placed by the world matrix only; the local matrix and the model's shape
        // are not used.
        made = physics.createSphereActor(kSphereDensity, kSphereRadius, worldMatrix);
    }
    setActor(made);
}

void BaseEntity::setActor(PhysicActor* physicActor) {
    actor = physicActor;
}

Matrix BaseEntity::getWorldMatrix() {
    return actor != nullptr ? actor->getPoseMatrix() : worldMatrix;
}

void BaseEntity::setTransform(float x, float y, float z, float rx, float ry, float rz) {
    Matrix translation;
    translation.setTranslation(x, y, z);
    Matrix aroundX;
    aroundX.setRotationX(rx);
    Matrix aroundY;
    aroundY.setRotationY(ry);
    Matrix aroundZ;
    aroundZ.setRotationZ(rz);
    // Translation is applied last, after the rotations about Z, then Y, then X. The result goes
    // through setWorldMatrix, so it moves the actor when there is one.
    setWorldMatrix(translation.multiply(aroundX).multiply(aroundY).multiply(aroundZ));
}

void BaseEntity::setWorldMatrix(Matrix matrix) {
    if (actor == nullptr) {
        worldMatrix = matrix;
    } else {
        actor->setPoseMatrix(matrix);
    }
}

Vector3 BaseEntity::getPosition() {
    return getWorldMatrix().getTranslation();
}

Matrix BaseEntity::getLocalMatrix() {
    return localMatrix;
}

void BaseEntity::setLocalMatrix(Matrix matrix) {
    localMatrix = matrix;
}

bool BaseEntity::isInteractable() {
    return interactable;
}

void BaseEntity::setInteractable(bool value) {
    interactable = value;
}

void BaseEntity::setMessageImage(std::string textureName) {
    // Called only to load the texture; its return value is not kept.
    engine.textureManager.getScreenTexture(textureName);
    messageImage = textureName;
}

std::string BaseEntity::getMessageImage() {
    return messageImage;
}

Sound* BaseEntity::getSound() {
    return sound;
}

void BaseEntity::setSound(std::string soundName) {
    sound = engine.soundManager.getSound(soundName);
}

bool BaseEntity::isFixedScenery() {
    // typeid compares exact classes, so no subclass object counts as scenery, even one without
    // overrides.
    if (typeid(*this) != typeid(BaseEntity) || model == nullptr) {
        return false;
    }
    return actor == nullptr || !actor->movesWithSimulation();
}

std::string BaseEntity::getSoundMode() {
    return soundMode;
}

void BaseEntity::setSoundMode(std::string mode) {
    soundMode = mode;
}

double BaseEntity::numberColumn(const std::string& text, const char* what) {
    // FLT_MAX is passed as the range limit, so a value beyond the range of floats becomes a fault
    // and reads as 0.
    const StringUtility::NumberField field = StringUtility::readNumberField(text, FLT_MAX);
    reportColumn(text, what, field);
    return field.value;
}

int BaseEntity::wholeNumberColumn(const std::string& text, const char* what) {
    const StringUtility::NumberField field = StringUtility::readWholeNumberField(text, FLT_MAX);
    reportColumn(text, what, field);
    // The field's value is cut to int here.
    return static_cast<int>(field.value);
}

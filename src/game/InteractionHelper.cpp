/*
 * Picks, each frame, the interactable entity nearest the player and serves the interaction key and
 * an indicator drawn above that entity. beginFrame must run before the entities call consider, and
 * interact and render then use what the last round kept. The clock that time accumulates drives
 * the indicator's bobbing.
 */
#include "game/InteractionHelper.h"

#include <cmath>  // std::sin

#include "engine/Engine.h"             // settings, models, timer, render queue
#include "game/Game.h"                 // the player and the camera
#include "game/entities/BaseEntity.h"  // the entities on offer

void InteractionHelper::init() {
    SettingManager& settings = engine.settingManager;
    nearest = nullptr;
    indicatorModel = engine.modelManager.getModel(settings.getString("InteractableModel"));
    indicatorTransform = settings.getTransform("InteractableModelTransform");
    interactableDistance = static_cast<float>(settings.getFloat("InteractableDistance"));
    time = 0.0f;
}

void InteractionHelper::beginFrame() {
    // Only the distance is reset; nearest keeps its old pointer, but with kNoDistance it fails
    // both reach checks until an entity is offered again.
    nearestDistance = kNoDistance;
    time = static_cast<float>(time + engine.timer.getFrameTime());
}

void InteractionHelper::consider(BaseEntity* entity) {
    if (!entity->isInteractable()) {
        return;
    }
    const float distance = (pointOf(entity) - game.prince.getPosition()).length();
    // The strict comparison keeps the first entity offered when two are equally near.
    if (distance < nearestDistance) {
        nearest = entity;
        nearestDistance = distance;
    }
}

void InteractionHelper::interact() {
    if (nearest != nullptr && nearestDistance <= interactableDistance) {
        nearest->activate(0);
    } else {
        game.messenger.addHint(kNothingInReach);
    }
}

void InteractionHelper::render() {
    // The negated comparison also turns away a NaN distance, which fails every comparison.
    if (nearest == nullptr || !(nearestDistance < interactableDistance) ||
        indicatorModel == nullptr) {
        return;
    }
    const Matrix placement = indicatorPlacement(pointOf(nearest), time, indicatorTransform);
    // The indicator is queued with its distance from the camera eye, not from the player.
    const float distance = (placement.getTranslation() - game.camera.getEye()).length();
    engine.renderer.addInstance(indicatorModel, placement, distance);
}

Vector3 InteractionHelper::pointOf(BaseEntity* entity) {
    Model* model = entity->getModel();
    if (model == nullptr) {
        return entity->getPosition();
    }
    return entity->getWorldMatrix().transformPoint(model->getBoundingVolume()->center);
}

Matrix InteractionHelper::indicatorPlacement(const Vector3& point, float seconds,
                                             const Matrix& extra) {
    Matrix lift;
    lift.setTranslation(point.x, point.y + kIndicatorLift, point.z);
    Matrix bob;
    bob.setTranslation(0.0f, static_cast<float>(kBobHeight * std::sin(kBobSpeed * seconds)), 0.0f);
    // Matrices apply right to left: extra transforms the model first, then the bob, then the lift.
    // For example, sin of 1 puts the model 1 + 0.3 = 1.3 above the point, and one bob lasts 2π /
    // 5, about 1.26 seconds.
    return lift.multiply(bob).multiply(extra);
}

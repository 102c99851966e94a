#include "game/Water.h"

#include "engine/Engine.h"  // settings

void Water::init() {
    waterHeight = engine.settingManager.getInt("water_height");
}

void Water::update() {}

void Water::beginReflection() {}

void Water::endReflection() {}

void Water::beginRefraction() {}

void Water::endRefraction() {}

void Water::enableReflectionClip() {}

void Water::enableRefractionClip() {}

void Water::disableClip() {}

void Water::render() {}

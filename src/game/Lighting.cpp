#include "game/Lighting.h"

void Lighting::init() {}

void Lighting::update() {}

void Lighting::apply() {}

void Lighting::disable() {}

void Lighting::beginShadowPass(int) {}

void Lighting::setShadowViewport(int) {}

void Lighting::setShadowProjection(int) {}

void Lighting::setShadowView(int) {}

void Lighting::endShadowPass() {}

void Lighting::setShadowTextureMatrix() {}

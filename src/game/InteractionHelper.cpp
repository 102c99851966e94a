#include "game/InteractionHelper.h"

void InteractionHelper::init() {}

void InteractionHelper::beginFrame() {}

void InteractionHelper::consider(BaseEntity*) {}

void InteractionHelper::interact() {}

void InteractionHelper::render() {}

#include "game/Skybox.h"

void Skybox::init() {}

void Skybox::render() {}

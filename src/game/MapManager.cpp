#include "game/MapManager.h"

void MapManager::load(std::string) {}

void MapManager::clear() {}

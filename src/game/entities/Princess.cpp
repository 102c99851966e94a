#include "game/entities/Princess.h"

void Princess::init() {}

#include "game/HeightSampler.h"

void HeightSampler::init() {}

/*
 * Advances the process-wide linear congruential state and returns fifteen of its bits.
 */
#include "engine/RandomGenerator.h"

uint32_t RandomGenerator::state = 1;

int RandomGenerator::next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & static_cast<uint32_t>(kMax));
}

void RandomGenerator::reset() {
    state = 1;
}

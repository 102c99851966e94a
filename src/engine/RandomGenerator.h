#ifndef ENGINE_RANDOMGENERATOR_H
#define ENGINE_RANDOMGENERATOR_H

#include <cstdint>  // the 32-bit state

// The one pseudo-random sequence of the whole process, shared by the model
// groups and the characters. It is never seeded, so the same data files give
// the same world on every run: the state starts at 1, every draw sets
// state := state x 214013 + 2531011 (mod 2^32) and yields bits 16 to 30.
class RandomGenerator {
public:
    static constexpr int kMax = 32767;

    // The next value of the sequence, 0 to kMax.
    static int next();
    // Starts the sequence again from state 1, as at process start; for tests
    // that replay a known run of draws.
    static void reset();

private:
    static uint32_t state;
};

#endif

#ifndef TOOLS_NOISE_H
#define TOOLS_NOISE_H

#include <cstdint>  // seeds and hashes

// Deterministic, tileable value noise: the same seed gives the same values
// on every machine (integer hashing only, no library random numbers), and a
// lattice of `period` cells repeats exactly, so textures tile seamlessly.
class Noise {
public:
    explicit Noise(uint32_t seed);

    // 0 to 1 for one lattice point (x, y), taken modulo the periods.
    float lattice(int x, int y, int periodX, int periodY) const;
    // Smoothly interpolated noise, 0 to 1, at (x, y) in lattice units; the
    // pattern repeats every periodX cells along x and periodY along y.
    float value(float x, float y, int periodX, int periodY) const;
    float value(float x, float y, int period) const { return value(x, y, period, period); }
    // Octaves of value noise at texture coordinates (u, v) in [0, 1): the
    // first octave has basePeriod cells across, each further one twice as
    // many at half the weight. Normalised to 0 to 1.
    float fractal(float u, float v, int basePeriod, int octaves) const;
    // Distance (in cells) from (x, y) to the nearest of one random point per
    // cell, tileable like value(): a pattern of stones and cracks.
    float cellDistance(float x, float y, int period) const;

    // A draw from an integer stream: 0 to 1 for the index.
    float random(uint32_t index) const;

private:
    uint32_t mixed(uint32_t a, uint32_t b) const;

    uint32_t seed;
};

// 0 up to edge0, 1 from edge1 on, and an S-curve between (zero slope at both
// edges), for blending noise into patterns.
float smoothstep(float edge0, float edge1, float x);

#endif

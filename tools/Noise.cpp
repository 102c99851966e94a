/*
 * Hashes seeded integer lattice points into repeatable values and builds noise on them. lattice
 * wraps a point by the periods and hashes it, value blends four such corners, fractal sums octaves
 * of value, and cellDistance hashes one scattered point per cell. After construction nothing
 * changes, so a result depends only on the seed and the arguments.
 */
#include "Noise.h"

#include <algorithm>  // std::clamp, std::min
#include <cmath>      // std::floor, std::sqrt

namespace {

// C++ % keeps the dividend's sign, so this adds the period back: wrap(-1, 5) gives -1 + 5 = 4, and
// negative coordinates tile like positive ones.
int wrap(int value, int period) {
    const int rest = value % period;
    return rest < 0 ? rest + period : rest;
}

// A 32-bit finaliser with good avalanche (every input bit reaches every
// output bit), so neighbouring lattice points look unrelated.
uint32_t avalanche(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

}  // namespace

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Noise::Noise(uint32_t seedValue) : seed(seedValue) {}

uint32_t Noise::mixed(uint32_t a, uint32_t b) const {
    return avalanche(a * 0x9E3779B1u ^ avalanche(b + seed * 0x85EBCA77u));
}

float Noise::random(uint32_t index) const {
    // Keeps the top 24 bits and divides by 2^24, so results lie in [0, 1) and never reach 1;
    // lattice divides by 2^24 - 1, so there 1 can occur.
    return (mixed(index, 0x51ED270Bu) >> 8) / 16777216.0f;
}

float Noise::lattice(int x, int y, int periodX, int periodY) const {
    const uint32_t wx = static_cast<uint32_t>(wrap(x, periodX));
    const uint32_t wy = static_cast<uint32_t>(wrap(y, periodY));
    return (mixed(wx, wy) >> 8) / 16777215.0f;
}

float Noise::value(float x, float y, int periodX, int periodY) const {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    // Smoothstepped fractions give zero slope at every lattice line; for x = 2.5, fx = 2 and tx =
    // 0.5.
    const float tx = smoothstep(0.0f, 1.0f, x - fx);
    const float ty = smoothstep(0.0f, 1.0f, y - fy);
    const float a = lattice(ix, iy, periodX, periodY);
    const float b = lattice(ix + 1, iy, periodX, periodY);
    const float c = lattice(ix, iy + 1, periodX, periodY);
    const float d = lattice(ix + 1, iy + 1, periodX, periodY);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Noise::fractal(float u, float v, int basePeriod, int octaves) const {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    int period = basePeriod;
    for (int octave = 0; octave < octaves; ++octave) {
        // Scaling u by the period and passing that same period keeps each octave tiling over [0,
        // 1); with three octaves the weights 1, 0.5 and 0.25 total 1.75, and the sum is divided by
        // that.
        sum += value(u * period, v * period, period) * weight;
        total += weight;
        weight *= 0.5f;
        period *= 2;
    }
    return sum / total;
}

float Noise::cellDistance(float x, float y, int period) const {
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    float nearest = 2.0f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx;
            const int cy = iy + dy;
            const uint32_t cell = static_cast<uint32_t>(wrap(cx, period) * 7919 + wrap(cy, period));
            // Each cell's point lies 0.15 to 0.85 into the cell, from two draws per cell (indices
            // cell * 2 and cell * 2 + 1); wrapping the cell index makes cells a period apart share
            // a point.
            const float px = cx + 0.15f + 0.7f * random(cell * 2);
            const float py = cy + 0.15f + 0.7f * random(cell * 2 + 1);
            const float distance = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            nearest = std::min(nearest, distance);
        }
    }
    return nearest;
}

#include "HeightmapGenerator.h"

#include <algorithm>  // std::clamp, std::min, std::max
#include <cmath>      // std::sqrt

#include "Noise.h"  // the hills and smoothstep

namespace {

const float kWorldWidth = 800.0f;
const float kCityMin = 250.0f;   // the city square, in x and in -z
const float kCityMax = 550.0f;
const float kCityMargin = 70.0f; // the ground eases from flat to hilly over this
const float kLakeX = 170.0f;
const float kLakeZ = -640.0f;
const float kLakeRadiusX = 115.0f;
const float kLakeRadiusZ = 85.0f;
// In lake radii: the floor is flat inside the first, the shore rises to the
// surrounding ground at the second.
const float kLakeFloorRadius = 0.45f;
const float kLakeShoreRadius = 1.5f;
const float kCityBank = 20.0f;
const float kRimWidth = 150.0f;

float distanceFromCity(float x, float z) {
    const float dx = std::max({kCityMin - x, x - kCityMax, 0.0f});
    const float dz = std::max({kCityMin + z, -z - kCityMax, 0.0f});
    return std::sqrt(dx * dx + dz * dz);
}

// 0 inside the city square, rising to 1 at kCityMargin outside it.
float awayFromCity(float x, float z) {
    return smoothstep(0.0f, kCityMargin, distanceFromCity(x, z));
}

// 1 over the lake's flat floor, easing to 0 half its radii beyond its rim:
// the water line lies about on the rim, and the shores are gentle enough to
// roll down to it. The city square stays flat: the shore falls away from
// its edge over a short bank.
float lakeDepth(float x, float z) {
    const float ex = (x - kLakeX) / kLakeRadiusX;
    const float ez = (z - kLakeZ) / kLakeRadiusZ;
    const float radius = std::sqrt(ex * ex + ez * ez);
    const float basin = 1.0f - smoothstep(kLakeFloorRadius, kLakeShoreRadius, radius);
    return basin * smoothstep(0.0f, kCityBank, distanceFromCity(x, z));
}

float groundAt(const Noise& noise, float x, float z) {
    const float u = x / kWorldWidth;
    const float v = -z / kWorldWidth;
    const float edge = std::min({x, kWorldWidth - x, -z, kWorldWidth + z});
    const float rim = 1.0f - smoothstep(0.0f, kRimWidth, edge);
    const float hills = (noise.fractal(u, v, 3, 5) - 0.35f) * 70.0f;
    const float lake = lakeDepth(x, z);

    float value = HeightmapGenerator::kCityLevel;
    value += hills * awayFromCity(x, z) * (1.0f - lake);
    value += rim * rim * 200.0f * (0.8f + 0.4f * noise.fractal(u, v, 6, 3));
    value += (HeightmapGenerator::kLakeFloor - value) * lake;
    return std::clamp(value, 0.0f, 255.0f);
}

}  // namespace

Bitmap HeightmapGenerator::make() {
    return make(kSize);
}

Bitmap HeightmapGenerator::make(int size) {
    const Noise noise(7);
    const float spacing = kWorldWidth / (size - 1);
    Bitmap picture(size, size, 1);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const float x = column * spacing;
            const float z = -(size - 1 - row) * spacing;
            const float grey = groundAt(noise, x, z) / 255.0f;
            picture.set(column, row, {grey, grey, grey, 1.0f});
        }
    }
    return picture;
}

#include "HeightmapGenerator.h"

#include <algorithm>  // std::clamp, std::min, std::max
#include <cmath>      // std::sqrt, std::lround

#include "CityPlan.h"  // where the river runs
#include "Noise.h"     // the hills and smoothstep

namespace {

const float kWorldWidth = 800.0f;
const float kCityMin = 250.0f;   // the city square, in x and in -z
const float kCityMax = 550.0f;
const float kCityMargin = 70.0f; // the ground eases from flat to hilly over this
// South of the city the quay, the river and the park are flat too.
const float kSouthMinX = 300.0f;
const float kSouthMaxX = 560.0f;
const float kSouthNorth = 550.0f;  // in -z
const float kSouthSouth = 690.0f;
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

// Distance from (x, -depth) to the rectangle, 0 inside it.
float distanceToArea(float x, float depth, float minX, float maxX, float minDepth, float maxDepth) {
    const float dx = std::max({minX - x, x - maxX, 0.0f});
    const float dz = std::max({minDepth - depth, depth - maxDepth, 0.0f});
    return std::sqrt(dx * dx + dz * dz);
}

// Distance from the flat land: the city square and the land south of it.
float distanceFromCity(float x, float z) {
    return std::min(distanceToArea(x, -z, kCityMin, kCityMax, kCityMin, kCityMax),
                    distanceToArea(x, -z, kSouthMinX, kSouthMaxX, kSouthNorth, kSouthSouth));
}

// 0 on the flat land, rising to 1 at kCityMargin outside it.
float awayFromCity(float x, float z) {
    return smoothstep(0.0f, kCityMargin, distanceFromCity(x, z));
}

// 1 over the lake's flat floor, easing to 0 half its radii beyond its rim:
// the water line lies about on the rim, and the shores are gentle enough to
// roll down to it. The city's flat land stays flat: the shore falls away
// from its edge over a short bank.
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
    const CityPlan plan;
    const float spacing = kWorldWidth / (size - 1);
    const float planCell = kWorldWidth / (CityPlan::kSize - 1);
    Bitmap picture(size, size, 1);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const float x = column * spacing;
            const float z = -(size - 1 - row) * spacing;
            float value = groundAt(noise, x, z);
            // The city map's water lies in a bed below the water level,
            // between low paths along its banks.
            const int planColumn = static_cast<int>(std::lround(x / planCell));
            const int planRow = static_cast<int>(std::lround(-z / planCell));
            if (plan.isWater(planColumn, planRow)) {
                value = std::min(value, static_cast<float>(kRiverBed));
            } else if (plan.isTowpath(planColumn, planRow)) {
                value = std::min(value, static_cast<float>(kTowpath));
            }
            const float grey = value / 255.0f;
            picture.set(column, row, {grey, grey, grey, 1.0f});
        }
    }
    return picture;
}

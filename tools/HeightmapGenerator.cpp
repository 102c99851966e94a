#include "HeightmapGenerator.h"

#include <algorithm>  // std::clamp, std::min, std::max
#include <cmath>      // std::sqrt, std::lround, std::fabs
#include <vector>     // the water's share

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
// Where a bank runs diagonally, the ground beside the river falls from its
// height where the blurred share of water is kSlopeStart towards the bed
// where it is kSlopeEnd.
const float kSlopeStart = 0.05f;
const float kSlopeEnd = 0.5f;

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

// The water's share of the plan around each of its cells, blurred over a
// few cells: 1 in the water, 0 away from it, about a half on its edge. Its
// half-way line follows a straight edge of the cells and runs straight
// where their edge goes in steps.
class WaterShare {
public:
    explicit WaterShare(const CityPlan& plan) : share(kCells * kCells, 0.0f) {
        std::vector<float> rows(kCells * kCells, 0.0f);
        for (int row = 0; row < kCells; ++row) {
            for (int column = 0; column < kCells; ++column) {
                rows[index(column, row)] = blurred([&](int k) {
                    return plan.isWater(column + k, row) ? 1.0f : 0.0f;
                });
            }
        }
        for (int row = 0; row < kCells; ++row) {
            for (int column = 0; column < kCells; ++column) {
                share[index(column, row)] = blurred([&](int k) {
                    const int other = std::clamp(row + k, 0, kCells - 1);
                    return rows[index(column, other)];
                });
            }
        }
    }

    // At a cell of the plan (clamped to the plan).
    float at(int column, int row) const {
        return share[index(std::clamp(column, 0, kCells - 1), std::clamp(row, 0, kCells - 1))];
    }

    // 0 where the water's edge runs along the rows or the columns of the
    // plan, 1 where it runs diagonally across them.
    float diagonality(int column, int row) const {
        const float across = at(column + 1, row) - at(column - 1, row);
        const float down = at(column, row + 1) - at(column, row - 1);
        const float steepness = across * across + down * down;
        return steepness > kFlat ? 2.0f * std::fabs(across * down) / steepness : 0.0f;
    }

private:
    static constexpr int kCells = CityPlan::kSize;
    static constexpr int kReach = 2;
    // Gaussian weights of one cell of spread, for the offsets -2 to 2.
    static constexpr float kWeights[2 * kReach + 1] = {0.0545f, 0.2442f, 0.4026f, 0.2442f, 0.0545f};
    static constexpr float kFlat = 1.0e-6f;

    static int index(int column, int row) { return row * kCells + column; }

    template <typename Value>
    static float blurred(Value value) {
        float sum = 0.0f;
        for (int k = -kReach; k <= kReach; ++k) {
            sum += kWeights[k + kReach] * value(k);
        }
        return sum;
    }

    std::vector<float> share;
};

// The ground at a point of the plan once the river's bed is carved into it.
// The water's cells hold the bed. Where the bank runs along the plan's rows
// or columns, the ground beside them keeps its height; where it runs
// diagonally, the ground falls towards the bed over the cells next to the
// water, following the blurred share of water, so that the water's edge
// runs along the bank instead of in steps from cell to cell.
float carvedGround(float ground, const CityPlan& plan, const WaterShare& water, int column,
                   int row) {
    const float bed = std::min(ground, static_cast<float>(HeightmapGenerator::kRiverBed));
    if (plan.isWater(column, row)) {
        return bed;
    }
    const float share = water.at(column, row);
    const float fall = std::clamp((share - kSlopeStart) / (kSlopeEnd - kSlopeStart), 0.0f, 1.0f);
    return ground + (bed - ground) * fall * water.diagonality(column, row);
}

}  // namespace

Bitmap HeightmapGenerator::make() {
    return make(kSize);
}

Bitmap HeightmapGenerator::make(int size) {
    const Noise noise(7);
    const CityPlan plan;
    const WaterShare water(plan);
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
            value = carvedGround(value, plan, water, planColumn, planRow);
            if (plan.isTowpath(planColumn, planRow)) {
                value = std::min(value, static_cast<float>(kTowpath));
            }
            const float grey = value / 255.0f;
            picture.set(column, row, {grey, grey, grey, 1.0f});
        }
    }
    return picture;
}

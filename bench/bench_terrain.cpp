// Building the ground at start-up: the 256 tiles of a 257 x 257 height
// image with their smooth normals and tangents, as the model manager makes
// them (image decoding aside).
#include <benchmark/benchmark.h>  // Google Benchmark

#include <cmath>   // a hilly test image
#include <vector>  // its pixels

#include "engine/TerrainBuilder.h"  // the tile geometry

static void BM_BuildTerrainTiles257(benchmark::State& state) {
    const int size = 257;
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size);
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            const double hills = std::sin(i * 0.05) * std::cos(j * 0.07);
            pixels[static_cast<size_t>(i) * size + j] = static_cast<unsigned char>(127 + 120 * hills);
        }
    }
    const Image image{0, 1, size, size, 0, pixels.data()};
    for (auto _ : state) {
        auto tiles = TerrainBuilder::buildTiles(image, 1024.0f, 60.0f);
        benchmark::DoNotOptimize(tiles.data());
    }
}
BENCHMARK(BM_BuildTerrainTiles257)->Unit(benchmark::kMillisecond);

// The per-frame costs of the world: one culling walk of the terrain
// quadtree over a city's worth of filed entities, and one update of every
// character. Both run on the game's own members, without a window.
#include <benchmark/benchmark.h>  // Google Benchmark

#include <cmath>   // the hilly ground
#include <memory>  // models handed to the model manager
#include <string>  // names
#include <vector>  // pixels and names

#include "engine/Engine.h"                // models, frustum, physics, settings
#include "engine/TerrainBuilder.h"        // the ground tiles
#include "game/Game.h"                    // terrain, entities, the player
#include "game/entities/NPCEntity.h"      // characters

namespace {

const float kExtent = 800.0f;

// A box of half size 0.5 as the model of every entity.
std::unique_ptr<Model> boxModel() {
    GeometryBuffer part;
    part.vertexCount = 8;
    for (int k = 0; k < 8; ++k) {
        part.vertices.insert(part.vertices.end(), {k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f,
                                                   k & 4 ? 0.5f : -0.5f});
    }
    part.normals.assign(24, 0.0f);
    part.texCoords.assign(16, 0.0f);
    part.tangents.assign(24, 0.0f);
    part.indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    part.triangleCount = 12;
    auto model = std::make_unique<Model>();
    model->buffers.push_back(part);
    return model;
}

// The 256 tiles of a hilly 257 x 257 image over kExtent units, stored in the
// model manager and arranged in the game's terrain; registers "box".
void buildGround() {
    static bool built = false;
    if (built) {
        return;
    }
    built = true;
    const int size = 257;
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size);
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            pixels[static_cast<size_t>(i) * size + j] =
                static_cast<unsigned char>(127 + 100 * std::sin(i * 0.05) * std::cos(j * 0.07));
        }
    }
    const Image image{0, 1, size, size, 0, pixels.data()};
    auto tiles = TerrainBuilder::buildTiles(image, kExtent, 60.0f);
    std::vector<std::string> names;
    for (int n = 0; n < TerrainBuilder::kTileCount; ++n) {
        names.push_back(TerrainBuilder::tileName(n % 16, n / 16));
        engine.modelManager.models[names.back()] = std::move(tiles[n]);
    }
    engine.modelManager.models["box"] = boxModel();
    for (auto& entry : engine.modelManager.models) {
        engine.renderer.registerModel(entry.second.get());
    }
    game.terrain.arrange(names);
}

// Files count boxes spread evenly over the ground and lets the terrain take
// them over; once per program, as the benchmark runs its function again
// for every round of measurement.
void fileBoxes(int count) {
    static bool filed = false;
    if (filed) {
        return;
    }
    filed = true;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int k = 0; k < count; ++k) {
        const float x = (static_cast<float>(k % side) + 0.5f) * kExtent / side;
        const float z = -(static_cast<float>(k / side) + 0.5f) * kExtent / side;
        Matrix at;
        at.setTranslation(x, 30.0f, z);
        game.entityManager.addStatic("Box", "box", at, Matrix(), "NONE", "-");
    }
    for (int frame = 0; frame < 2; ++frame) {
        engine.timer.update();
        game.terrain.update();
    }
}

}  // namespace

// The collection walk of one pass: a camera near the edge of the ground
// looking across it, 20 degrees down as the game's camera starts, with the
// game's view angle and far plane.
static void BM_QuadtreeCullingWalk5000(benchmark::State& state) {
    engine.frustum.disableCulling();
    buildGround();
    fileBoxes(5000);
    engine.frustum.enableCulling();
    engine.frustum.setPerspective(45.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
    engine.frustum.setCamera(Vector3(400, 70, -20), Vector3(400, 66.36f, -30), Vector3(0, 1, 0));
    for (auto _ : state) {
        engine.renderer.clearQueue();
        for (TerrainCell& cell : game.terrain.cells) {
            cell.render();
        }
        benchmark::DoNotOptimize(engine.renderer.getInstanceCount());
    }
    state.counters["queued"] = engine.renderer.getInstanceCount();
}
BENCHMARK(BM_QuadtreeCullingWalk5000)->Unit(benchmark::kMicrosecond);

// 500 characters on a physics ground, a quarter in each mode, with a
// "Fussball" to chase and the player in their midst, so that every mode
// pushes; made once per program.
void placeCharacters() {
    static bool placed = false;
    if (placed) {
        return;
    }
    placed = true;
    engine.settingManager.loadLines({"PrinceMoveForce\t150"});
    engine.timer.init();
    engine.physicEngine.init();
    buildGround();
    for (int n = 0; n < TerrainBuilder::kTileCount; ++n) {
        engine.physicEngine.createTriangleMeshActor(
            engine.modelManager.getModel(TerrainBuilder::tileName(n % 16, n / 16)), Matrix(),
            Matrix());
    }
    engine.physicEngine.finishStep();
    const char* const modes[] = {"RANDOM", "SCHWARM", "PLAYER", "STATIC"};
    Matrix ball;
    ball.setTranslation(420, 70, -420);
    game.entityManager.addStatic("Fussball", "box", ball, Matrix(), "NONE", "-");
    Matrix player;
    player.setTranslation(400, 70, -400);
    game.prince.setWorldMatrix(player);
    for (int k = 0; k < 500; ++k) {
        Matrix at;
        at.setTranslation(300.0f + static_cast<float>(k % 25) * 8.0f, 70.0f,
                          -300.0f - static_cast<float>(k / 25) * 8.0f);
        game.entityManager.addNpc("Npc", "box", "box", at, "-", modes[k % 4]);
    }
}

// One update of every character; the physics step is not pending, so every
// push reaches the spheres at once.
static void BM_UpdateAll500Npcs(benchmark::State& state) {
    placeCharacters();
    for (auto _ : state) {
        game.entityManager.updateAll();
    }
    state.counters["characters"] = static_cast<double>(game.entityManager.updateList.size());
}
BENCHMARK(BM_UpdateAll500Npcs)->Unit(benchmark::kMicrosecond);

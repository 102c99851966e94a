// Building the city at start-up: EntityManager::buildCity on the shipped
// map of 257 x 257 cells with its legend, models, model groups and physics
// actors, filed in the terrain as in the game; and the same work on a map
// of 1025 x 1025 cells (the shipped map four times each way, over a world
// four times as wide, whose pieces lie beyond the terrain and are not
// filed), to show how it scales. Then one physics step of the shipped city
// with its ground and the player's ball rolling down a street. Reads the
// checkout's data folder; needs no window.
#include <benchmark/benchmark.h>  // Google Benchmark

#include <unistd.h>  // chdir

#include <string>  // names
#include <vector>  // pixels and tile names

#include "engine/Engine.h"             // settings, images, models, physics
#include "engine/RandomGenerator.h"    // the same draws in every round
#include "game/CityBuilder.h"          // the large map
#include "game/Game.h"                 // the entity manager, the legend, the terrain
#include "game/entities/BaseEntity.h"  // the pieces' actors

namespace {

const int kLargeSize = 1025;

// The engine and the legend on the checkout's data folder, once.
const std::vector<std::string>& setUp() {
    static std::vector<std::string> tiles = [] {
        if (chdir(ROLLCITY_SOURCE_DIR) != 0) {
            return std::vector<std::string>();
        }
        engine.settingManager.init();
        engine.settingManager.loadLines({"console_logging\t0", "file_logging\t0"});
        engine.ioUtility.init();
        game.mapManager.load("data/map.ini");
        return engine.modelManager.buildTerrain(engine.settingManager.getString("heightmap"));
    }();
    return tiles;
}

// An empty world before each round: no entities, an empty terrain, a new
// physics scene, the random draws from their start.
void emptyWorld() {
    game.entityManager = EntityManager();
    game.terrain = Terrain();
    game.terrain.arrange(setUp());
    delete engine.physicEngine.sdk;
    engine.physicEngine.sdk = nullptr;
    engine.physicEngine.scene = nullptr;
    engine.physicEngine.init();
    engine.physicEngine.finishStep();
    RandomGenerator::reset();
}

void countPieces(benchmark::State& state) {
    int actors = 0;
    for (const auto& entry : game.entityManager.entities) {
        actors += entry.second->getActor() != nullptr ? 1 : 0;
    }
    state.counters["pieces"] = static_cast<double>(game.entityManager.entities.size());
    state.counters["actors"] = actors;
}

// The image repeated to kLargeSize pixels each way, every 256 pixels.
std::vector<uint8_t> tiled(const Image& image) {
    const int bytes = image.bytesPerPixel;
    std::vector<uint8_t> large(static_cast<size_t>(kLargeSize) * kLargeSize * bytes);
    for (int row = 0; row < kLargeSize; ++row) {
        for (int column = 0; column < kLargeSize; ++column) {
            const uint8_t* from =
                image.data + (static_cast<size_t>(row % 256) * image.width + column % 256) * bytes;
            std::copy(from, from + bytes,
                      large.begin() + (static_cast<size_t>(row) * kLargeSize + column) * bytes);
        }
    }
    return large;
}

}  // namespace

static void BM_BuildShippedCity(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        state.PauseTiming();
        emptyWorld();
        state.ResumeTiming();
        game.entityManager.buildCity();
    }
    countPieces(state);
}
BENCHMARK(BM_BuildShippedCity)->Unit(benchmark::kMillisecond)->Iterations(3);

// The player's ball pushed down the street south of the square, through
// the city's actors on the ground's tiles, one step of 1/60 s collected per
// round.
static void BM_PhysicsStepInTheCity(benchmark::State& state) {
    setUp();
    emptyWorld();
    for (const std::string& tile : setUp()) {
        engine.physicEngine.createTriangleMeshActor(engine.modelManager.getModel(tile), Matrix(),
                                                    Matrix());
    }
    game.entityManager.buildCity();
    Matrix start;
    start.setTranslation(400.0f, 11.8f, -445.0f);
    PhysicActor* ball = engine.physicEngine.createSphereActor(50.0f, 0.5f, start);
    const Vector3 south(0, 0, -1);
    for (auto _ : state) {
        ball->pushTowardsMaxSpeed(south, 220.0f, 10.0f);
        engine.physicEngine.scene->simulate(1.0f / 60.0f);
        engine.physicEngine.finishStep();
    }
    state.counters["ballZ"] = ball->getPoseMatrix().m[14];
    countPieces(state);
}
BENCHMARK(BM_PhysicsStepInTheCity)->Unit(benchmark::kMicrosecond)->Iterations(600);

static void BM_BuildCity1025(benchmark::State& state) {
    setUp();
    IoUtility& io = engine.ioUtility;
    Image* city = io.loadImage("data/city.png");
    Image* heights = io.loadImage(std::string("data/") + engine.settingManager.getString("heightmap"));
    std::vector<uint8_t> cityPixels = tiled(*city);
    std::vector<uint8_t> heightPixels = tiled(*heights);
    Image largeCity = *city;
    largeCity.width = largeCity.height = kLargeSize;
    largeCity.data = cityPixels.data();
    Image largeHeights = *heights;
    largeHeights.width = largeHeights.height = kLargeSize;
    largeHeights.data = heightPixels.data();
    const CityBuilder::Levels levels{
        static_cast<float>(engine.settingManager.getFloat("heightmap_width")) * 4.0f,
        static_cast<float>(engine.settingManager.getFloat("heightmap_height")),
        static_cast<float>(engine.settingManager.getFloat("water_height"))};
    for (auto _ : state) {
        state.PauseTiming();
        emptyWorld();
        state.ResumeTiming();
        CityBuilder builder(game.mapManager, [](const std::string& model, const Matrix& world,
                                                const std::string& physics) {
            game.entityManager.addStatic("", model, world, Matrix(), physics, "");
        });
        builder.build(&largeCity, &largeHeights, levels, "city", "heights");
    }
    countPieces(state);
    io.freeImage(city);
    io.freeImage(heights);
}
BENCHMARK(BM_BuildCity1025)->Unit(benchmark::kMillisecond)->Iterations(1);

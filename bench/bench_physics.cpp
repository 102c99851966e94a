// The physics costs of a world like the game's: one simulation step, the
// cooking of a terrain tile and of a hull at load time, and one ray cast as
// the camera and the height sampler make them. The last two are what the
// step thread costs the game's thread: starting a step in the game's world,
// and a step handed over and collected at once, when nothing overlaps it.
#include <benchmark/benchmark.h>  // Google Benchmark

#include <algorithm>  // std::min
#include <cmath>      // terrain heights
#include <memory>     // owned handles
#include <vector>     // models and actors

#include "engine/PhysicEngine.h"  // the bridge and its factories

namespace {

const int kTiles = 16;         // per side: 256 tiles
const int kTileCells = 16;     // per side of a tile: 257 x 257 heights in all
const int kEntities = 2000;    // half kinematic hulls, half static meshes
const int kBalls = 50;         // dynamic spheres, kept rolling

float terrainHeight(float x, float z) {
    return 3.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 0.5f * std::sin(x * 0.3f + z * 0.2f);
}

Matrix translation(float x, float y, float z) {
    Matrix m;
    m.setTranslation(x, y, z);
    return m;
}

// One tile of the height field: (kTileCells + 1)^2 vertices, two triangles a cell.
std::unique_ptr<Model> makeTile(int tileX, int tileZ) {
    GeometryBuffer part;
    const int side = kTileCells + 1;
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            const float wx = static_cast<float>(tileX * kTileCells + x);
            const float wz = static_cast<float>(tileZ * kTileCells + z);
            part.vertices.insert(part.vertices.end(), {wx, terrainHeight(wx, wz), wz});
        }
    }
    for (int z = 0; z < kTileCells; ++z) {
        for (int x = 0; x < kTileCells; ++x) {
            const unsigned int a = static_cast<unsigned int>(z * side + x);
            part.indices.insert(part.indices.end(), {a, a + side, a + 1, a + 1, a + side, a + side + 1});
        }
    }
    part.vertexCount = side * side;
    part.triangleCount = 2 * kTileCells * kTileCells;
    auto model = std::make_unique<Model>();
    model->buffers.push_back(part);
    return model;
}

// A house-sized box as a closed triangle mesh.
std::unique_ptr<Model> makeBox() {
    GeometryBuffer part;
    part.vertices = {-2, 0, -2, 2, 0, -2, 2, 6, -2, -2, 6, -2, -2, 0, 2, 2, 0, 2, 2, 6, 2, -2, 6, 2};
    part.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                    3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    part.vertexCount = 8;
    part.triangleCount = 12;
    auto model = std::make_unique<Model>();
    model->buffers.push_back(part);
    return model;
}

// A rounded prop: a sphere of 12 x 24 vertices, whose hull keeps them all.
std::unique_ptr<Model> makeRoundProp() {
    GeometryBuffer part;
    for (int ring = 1; ring <= 12; ++ring) {
        const float polar = 3.14159f * static_cast<float>(ring) / 13.0f;
        for (int step = 0; step < 24; ++step) {
            const float azimuth = 2.0f * 3.14159f * static_cast<float>(step) / 24.0f;
            part.vertices.insert(part.vertices.end(), {std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                                       std::sin(polar) * std::sin(azimuth)});
        }
    }
    part.vertexCount = 12 * 24;
    auto model = std::make_unique<Model>();
    model->buffers.push_back(part);
    return model;
}

// The game's world, built through the engine's factories, settled for two
// seconds.
class GameWorld {
public:
    GameWorld() {
        physics.init();
        physics.finishStep();
        for (int tz = 0; tz < kTiles; ++tz) {
            for (int tx = 0; tx < kTiles; ++tx) {
                models.push_back(makeTile(tx, tz));
                keep(physics.createTriangleMeshActor(models.back().get(), Matrix(), Matrix()));
            }
        }
        models.push_back(makeBox());
        Model* box = models.back().get();
        const float extent = static_cast<float>(kTiles * kTileCells);
        for (int i = 0; i < kEntities; ++i) {
            const float x = std::fmod(static_cast<float>(i) * 37.3f, extent);
            const float z = std::fmod(static_cast<float>(i) * 91.7f, extent);
            const Matrix pose = translation(x, terrainHeight(x, z), z);
            if (i % 2 == 0) {
                PhysicActor* hull = physics.createConvexActor(2.0f, box, pose, Matrix());
                hull->makeKinematic();
                keep(hull);
            } else {
                keep(physics.createTriangleMeshActor(box, pose, Matrix()));
            }
        }
        for (int i = 0; i < kBalls; ++i) {
            const float x = 20.0f + static_cast<float>(i % 10) * 20.0f;
            const float z = 20.0f + static_cast<float>(i / 10) * 40.0f;
            balls.push_back(physics.createSphereActor(10.0f, 0.5f, translation(x, terrainHeight(x, z) + 2.0f, z)));
            keep(balls.back());
        }
        for (int i = 0; i < 120; ++i) {
            step();
        }
    }
    ~GameWorld() { delete physics.sdk; }

    // One frame of the game: every ball pushed as the player pushes the
    // ball, on a curve around the middle of the world so that it stays on
    // the terrain, then a step of 1/60 s collected.
    void step() {
        const float middle = static_cast<float>(kTiles * kTileCells) / 2.0f;
        for (PhysicActor* ball : balls) {
            const Matrix pose = ball->getPoseMatrix();
            const Vector3 inward(middle - pose.m[12], 0, middle - pose.m[14]);
            // Along the circle, and the more inward the farther out.
            Vector3 direction = Vector3(-inward.z, 0, inward.x) + inward * (inward.length() / 40.0f);
            direction.normalize();
            ball->pushTowardsMaxSpeed(direction, 150.0f, 10000.0f);
        }
        physics.scene->simulate(1.0f / 60.0f);
        physics.finishStep();
    }

    // How many balls are awake and how far the lowest one's centre is above
    // the terrain: the step measured is one of a live world.
    void report(benchmark::State& state) const {
        int awake = 0;
        float lowest = 1e9f;
        for (PhysicActor* ball : balls) {
            awake += ball->getActor()->isSleeping() ? 0 : 1;
            const Matrix pose = ball->getPoseMatrix();
            lowest = std::min(lowest, pose.m[13] - terrainHeight(pose.m[12], pose.m[14]));
        }
        state.counters["awake"] = awake;
        state.counters["lowestCentre"] = lowest;
    }

    PhysicEngine physics;

private:
    void keep(PhysicActor* actor) { handles.emplace_back(actor); }

    std::vector<std::unique_ptr<Model>> models;
    std::vector<std::unique_ptr<PhysicActor>> handles;
    std::vector<PhysicActor*> balls;
};

void BM_WorldStep(benchmark::State& state) {
    GameWorld world;
    for (auto _ : state) {
        world.step();
    }
    world.report(state);
}
BENCHMARK(BM_WorldStep)->Unit(benchmark::kMicrosecond);

void BM_RayCastDown(benchmark::State& state) {
    GameWorld world;
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 250.0f ? 1.0f : x + 3.7f;
        benchmark::DoNotOptimize(world.physics.raycast(Vector3(x, 5000.0f, 255.0f - x), Vector3(0, -1, 0)));
    }
}
BENCHMARK(BM_RayCastDown)->Unit(benchmark::kMicrosecond);

void BM_RayCastCamera(benchmark::State& state) {
    GameWorld world;
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 250.0f ? 1.0f : x + 3.7f;
        const Vector3 ball(x, terrainHeight(x, 128.0f) + 0.5f, 128.0f);
        benchmark::DoNotOptimize(world.physics.raycast(ball, Vector3(-0.6f, 0.3f, -0.7f)));
    }
}
BENCHMARK(BM_RayCastCamera)->Unit(benchmark::kMicrosecond);

// Makes one actor per iteration with make(physics, model). Each cooked mesh
// stays with the SDK, so a run is a fixed number of actors.
template <typename Make>
void cookEach(benchmark::State& state, Model* model, Make make) {
    PhysicEngine physics;
    physics.init();
    std::vector<std::unique_ptr<PhysicActor>> handles;
    for (auto _ : state) {
        handles.emplace_back(make(physics, model));
    }
    handles.clear();
    delete physics.sdk;
}

void BM_CookTerrainTile(benchmark::State& state) {
    const std::unique_ptr<Model> tile = makeTile(3, 5);
    cookEach(state, tile.get(), [](PhysicEngine& physics, Model* model) {
        return physics.createTriangleMeshActor(model, Matrix(), Matrix());
    });
}
BENCHMARK(BM_CookTerrainTile)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_CookConvexProp(benchmark::State& state) {
    const std::unique_ptr<Model> prop = makeRoundProp();
    cookEach(state, prop.get(), [](PhysicEngine& physics, Model* model) {
        return physics.createConvexActor(2.0f, model, Matrix(), Matrix());
    });
}
BENCHMARK(BM_CookConvexProp)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// Keeping aside what the moving actors show and waking the step thread;
// the step itself runs while the frame would be drawn.
void BM_StepStart(benchmark::State& state) {
    GameWorld world;
    for (auto _ : state) {
        world.physics.scene->simulate(1.0f / 60.0f);
        state.PauseTiming();
        world.physics.finishStep();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StepStart)->Unit(benchmark::kMicrosecond);

// A step of a world of one resting ball, handed over and collected at once:
// the hand-over to the step thread and back, nearly all of it.
void BM_StepRoundTrip(benchmark::State& state) {
    PhysicEngine physics;
    physics.init();
    physics.finishStep();
    const std::unique_ptr<PhysicActor> ball(physics.createSphereActor(10.0f, 0.5f, Matrix()));
    ball->makeKinematic();
    for (auto _ : state) {
        physics.scene->simulate(1.0f / 60.0f);
        physics.finishStep();
    }
    delete physics.sdk;
}
BENCHMARK(BM_StepRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

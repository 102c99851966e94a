// The render queue at the size of a busy frame: 10,000 opaque and 1,000
// transparent instances queued per pass, and one renderModels of that queue
// in each render mode. The window is small so that the software rasterizer
// of a test machine does not hide the cost of handing the geometry to GL.
// Needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>  // Google Benchmark

#include <GL/glew.h>      // glFinish
#include <GL/freeglut.h>  // glutInit

#include <string>  // names and settings
#include <vector>  // placements

#include "engine/Engine.h"  // the renderer and the model manager

namespace {

const int kOpaqueModels = 20;
const int kTransparentModels = 5;
const int kOpaqueInstances = 10000;
const int kTransparentInstances = 1000;

// A unit box of 24 vertices and 12 triangles, four vertices per face.
GeometryBuffer box(const std::string& textureName) {
    GeometryBuffer part;
    const float faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : faces) {
        const Vector3 normal(n[0], n[1], n[2]);
        const Vector3 u = normal.y != 0 ? Vector3(1, 0, 0) : Vector3(-normal.z, 0, normal.x);
        const Vector3 v = normal.cross(u);
        const unsigned int first = static_cast<unsigned int>(part.vertexCount);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            const Vector3 p = (normal + u * c[0] + v * c[1]) * 0.5f;
            part.vertices.insert(part.vertices.end(), {p.x, p.y, p.z});
            part.normals.insert(part.normals.end(), {normal.x, normal.y, normal.z});
            part.texCoords.insert(part.texCoords.end(), {(c[0] + 1) / 2, (c[1] + 1) / 2});
            ++part.vertexCount;
        }
        part.indices.insert(part.indices.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
        part.triangleCount += 2;
    }
    part.textureName = textureName;
    return part;
}

// Stored and registered as the model manager does with a loaded model.
Model* addModel(const std::string& name, bool transparent) {
    std::unique_ptr<Model>& slot = engine.modelManager.models[name];
    slot = std::make_unique<Model>();
    slot->buffers.push_back(box(name + ".png"));
    slot->computeTangents();
    slot->transparent = transparent;
    slot->getBoundingVolume();
    engine.renderer.registerModel(slot.get());
    return slot.get();
}

struct Scene {
    std::vector<Model*> opaque;
    std::vector<Model*> transparent;
    std::vector<Matrix> placements;  // one per instance, opaque ones first
};

// The window, the models and the shared buffers, made once.
const Scene& scene() {
    static Scene made = [] {
        engine.settingManager.loadLines({"window_width\t160", "window_height\t120",
                                         "title\tbench_render_queue", "view_angle\t45",
                                         "farplane\t1000"});
        int argc = 1;
        char name[] = "bench_render_queue";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        engine.ioUtility.init();
        engine.renderer.init();
        Scene built;
        for (int k = 0; k < kOpaqueModels; ++k) {
            built.opaque.push_back(addModel("opaque_" + std::to_string(k), false));
        }
        for (int k = 0; k < kTransparentModels; ++k) {
            built.transparent.push_back(addModel("glass_" + std::to_string(k), true));
        }
        engine.modelManager.buildVbo();
        for (int k = 0; k < kOpaqueInstances + kTransparentInstances; ++k) {
            Matrix placement;
            placement.setTranslation(static_cast<float>(k % 100 - 50) * 1.5f, -2.0f,
                                     -5.0f - static_cast<float>(k / 100) * 1.5f);
            built.placements.push_back(placement);
        }
        return built;
    }();
    return made;
}

void queueFrame(const Scene& s) {
    Renderer& renderer = engine.renderer;
    renderer.clearQueue();
    for (int k = 0; k < kOpaqueInstances; ++k) {
        renderer.addInstance(s.opaque[k % kOpaqueModels], s.placements[k], 0);
    }
    for (int k = 0; k < kTransparentInstances; ++k) {
        const Matrix& placement = s.placements[kOpaqueInstances + k];
        renderer.addInstance(s.transparent[k % kTransparentModels], placement,
                             -placement.m[14] + static_cast<float>(k % 7));
    }
}

}  // namespace

static void BM_AddInstances(benchmark::State& state) {
    const Scene& s = scene();
    for (auto _ : state) {
        queueFrame(s);
    }
    state.SetItemsProcessed(state.iterations() * (kOpaqueInstances + kTransparentInstances));
}
BENCHMARK(BM_AddInstances)->Unit(benchmark::kMillisecond);

// Arguments: render mode, display lists (0 off, 1 on).
static void BM_RenderModels(benchmark::State& state) {
    const Scene& s = scene();
    queueFrame(s);
    engine.renderer.setRenderMode(static_cast<int>(state.range(0)));
    state.range(1) != 0 ? engine.renderer.enableDisplayLists()
                        : engine.renderer.disableDisplayLists();
    // The first draw loads the textures and lets the driver build its state.
    engine.renderer.renderModels(0);
    glFinish();
    for (auto _ : state) {
        engine.renderer.beginFrame();
        engine.renderer.renderModels(0);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * (kOpaqueInstances + kTransparentInstances));
}
BENCHMARK(BM_RenderModels)
    ->ArgNames({"mode", "lists"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

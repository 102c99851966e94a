// Reading large FBX files: the reader alone and with the conversion into a
// model part, on a height field of a million control points with a texture
// coordinate per control point, written as binary FBX 7.5 with compressed
// arrays and as ASCII FBX 7.4. Throughput counts bytes of the file.
//
// Two crafted files as well: a mesh whose three control points carry a new
// texture coordinate at every corner (the part builder must stay linear in
// the corners), and a geometry used by 1000 models, loaded as the game loads
// models (its peak memory is meaningful when it runs alone:
// --benchmark_filter=SharingOneGeometry). And the cut of a maze's floor, a
// concave polygon of 25,144 corners, and of mazes from 1,000 to 100,000
// corners, to see how the time grows.
#include <benchmark/benchmark.h>  // Google Benchmark
#include <sys/resource.h>         // the process's peak memory

#include <cstdio>      // std::remove
#include <filesystem>  // the temporary folders
#include <fstream>     // writing the files
#include <string>      // paths

#include "FbxBenchMesh.h"                // the height field
#include "engine/Engine.h"               // the model manager
#include "engine/FbxPartBuilder.h"       // meshes into parts
#include "engine/PolygonTriangulator.h"  // cutting polygons
#include "fbx/FbxRecordWriter.h"         // the encodings
#include "fbx/FbxSceneWriter.h"          // the scene
#include "fbx/MazeOutline.h"             // large concave polygons
#include "platform/FbxScene.h"           // the reader

namespace {

// A file written once per program run and removed at its end.
class BenchFile {
public:
    BenchFile(const std::string& name, const std::string& content)
        : path((std::filesystem::temp_directory_path() / name).string()) {
        std::ofstream(path, std::ios::binary) << content;
        size = content.size();
    }
    ~BenchFile() { std::remove(path.c_str()); }

    std::string path;
    size_t size = 0;
};

std::string encoded(int side, int version, bool binary) {
    FbxSceneWriter writer;
    writer.addMesh(fbxBenchMesh(side));
    const platform::FbxDocument document = writer.toDocument(version);
    return binary ? FbxRecordWriter::toBinary(document, true) : FbxRecordWriter::toAscii(document);
}

const BenchFile& binaryFile() {
    static const BenchFile file("rollcity-bench-1m.fbx", encoded(1000, 7500, true));
    return file;
}

const BenchFile& asciiFile() {
    static const BenchFile file("rollcity-bench-250k.fbx", encoded(500, 7400, false));
    return file;
}

void readFile(benchmark::State& state, const BenchFile& file, bool buildPart) {
    for (auto _ : state) {
        platform::FbxScene scene;
        if (!scene.import(file.path)) {
            state.SkipWithError(scene.getError().c_str());
            return;
        }
        if (buildPart) {
            GeometryBuffer part;
            FbxPartBuilder::build(scene.getRootChild(0).mesh, part);
            benchmark::DoNotOptimize(part.indices.data());
        }
        benchmark::DoNotOptimize(scene.getRootChildCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
    state.counters["file_MB"] = file.size / 1e6;
}

}  // namespace

static void BM_ReadBinaryFbx1M(benchmark::State& state) {
    readFile(state, binaryFile(), false);
}
BENCHMARK(BM_ReadBinaryFbx1M)->Unit(benchmark::kMillisecond);

static void BM_LoadBinaryFbx1MIntoAPart(benchmark::State& state) {
    readFile(state, binaryFile(), true);
}
BENCHMARK(BM_LoadBinaryFbx1MIntoAPart)->Unit(benchmark::kMillisecond);

static void BM_ReadAsciiFbx250k(benchmark::State& state) {
    readFile(state, asciiFile(), false);
}
BENCHMARK(BM_ReadAsciiFbx250k)->Unit(benchmark::kMillisecond);

namespace {

// Three control points and a triangle of them per corner triple, every
// corner with a texture coordinate of its own: all corners of a control
// point differ in their index.
platform::FbxScene seamsEverywhere(int triangles) {
    FbxSceneMesh mesh;
    mesh.name = "seams";
    mesh.controlPoints = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (int t = 0; t < triangles; ++t) {
        mesh.polygons.push_back({0, 1, 2});
        mesh.texCoordIndices.push_back({3 * t, 3 * t + 1, 3 * t + 2});
        mesh.texCoords.insert(mesh.texCoords.end(), {t * 0.1, 0, t * 0.1 + 1, 0, t * 0.1, 1});
    }
    FbxSceneWriter writer;
    writer.addMesh(mesh);
    const std::string bytes = FbxRecordWriter::toBinary(writer.toDocument(7500), true);
    platform::FbxScene scene;
    scene.importFromMemory(bytes.data(), bytes.size());
    return scene;
}

double peakMemoryMegabytes() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

}  // namespace

static void BM_BuildPartOfSeamsEverywhere(benchmark::State& state) {
    const platform::FbxScene scene = seamsEverywhere(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GeometryBuffer part;
        FbxPartBuilder::build(scene.getRootChild(0).mesh, part);
        benchmark::DoNotOptimize(part.indices.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildPartOfSeamsEverywhere)
    ->RangeMultiplier(2)
    ->Range(10000, 80000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A height field of 50 x 50 control points whose geometry 1000 models use,
// read by the model manager from a data folder.
static void BM_LoadModelSharingOneGeometry(benchmark::State& state) {
    FbxSceneMesh mesh = fbxBenchMesh(50);
    mesh.textureFileName.clear();  // no texture: no GL context here
    mesh.sharingModels = 999;
    FbxSceneWriter writer;
    writer.addMesh(mesh);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "rollcity-bench-shared";
    std::filesystem::create_directories(folder / "data" / "models");
    const std::string bytes = FbxRecordWriter::toBinary(writer.toDocument(7500), true);
    std::ofstream(folder / "data" / "models" / "shared.fbx", std::ios::binary) << bytes;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const double memoryBefore = peakMemoryMegabytes();
    for (auto _ : state) {
        engine.modelManager.loadFbx("shared.fbx");
        state.PauseTiming();
        engine.modelManager.models.erase("shared.fbx");
        state.ResumeTiming();
    }
    state.counters["file_kB"] = bytes.size() / 1e3;
    state.counters["peak_MB_before"] = memoryBefore;
    state.counters["peak_MB"] = peakMemoryMegabytes();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadModelSharingOneGeometry)->Unit(benchmark::kMillisecond);

namespace {

std::vector<PolygonTriangulator::Point> mazeCorners(int columns, int rows) {
    const std::vector<double> xy = MazeOutline::corners(columns, rows, 7, false);
    std::vector<PolygonTriangulator::Point> corners;
    for (size_t i = 0; i < xy.size(); i += 2) {
        corners.push_back({static_cast<float>(xy[i]), static_cast<float>(xy[i + 1]), 0.0f});
    }
    return corners;
}

void cutMaze(benchmark::State& state, int columns, int rows) {
    const std::vector<PolygonTriangulator::Point> corners = mazeCorners(columns, rows);
    PolygonTriangulator triangulator;
    std::vector<int> triangles;
    for (auto _ : state) {
        triangles.clear();
        triangulator.triangulate(corners, triangles);
        benchmark::DoNotOptimize(triangles.data());
    }
    state.counters["corners"] = static_cast<double>(corners.size());
    state.SetComplexityN(static_cast<int64_t>(corners.size()));
}

}  // namespace

static void BM_CutMazePolygon25k(benchmark::State& state) {
    cutMaze(state, 134, 135);
}
BENCHMARK(BM_CutMazePolygon25k)->Unit(benchmark::kMillisecond);

// Mazes of side x side cells, from about 1,000 to 100,000 corners.
static void BM_CutMazePolygonOfSide(benchmark::State& state) {
    cutMaze(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CutMazePolygonOfSide)
    ->RangeMultiplier(2)
    ->Range(27, 270)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

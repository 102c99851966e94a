// Reading large FBX files: the reader alone and with the conversion into a
// model part, on a height field of a million control points with a texture
// coordinate per control point, written as binary FBX 7.5 with compressed
// arrays and as ASCII FBX 7.4. Throughput counts bytes of the file.
#include <benchmark/benchmark.h>  // Google Benchmark

#include <cmath>       // the height field
#include <cstdio>      // std::remove
#include <filesystem>  // the temporary folder
#include <fstream>     // writing the files
#include <random>      // noise, so arrays compress like real data
#include <string>      // paths

#include "engine/FbxPartBuilder.h"  // meshes into parts
#include "fbx/FbxRecordWriter.h"    // the encodings
#include "fbx/FbxSceneWriter.h"     // the scene
#include "platform/FbxScene.h"      // the reader

namespace {

// side x side control points in a grid, (side - 1)^2 quads.
FbxSceneMesh heightField(int side) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-0.01, 0.01);
    FbxSceneMesh mesh;
    mesh.name = "terrain";
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            const double y = std::sin(x * 0.05) * std::cos(z * 0.07) * 10.0 + noise(random);
            mesh.controlPoints.insert(mesh.controlPoints.end(), {x * 1.0, y, z * 1.0});
            mesh.normals.insert(mesh.normals.end(), {noise(random), 1.0, noise(random)});
            mesh.texCoords.insert(mesh.texCoords.end(),
                                  {x / double(side) + noise(random), z / double(side)});
        }
    }
    for (int z = 0; z + 1 < side; ++z) {
        for (int x = 0; x + 1 < side; ++x) {
            const int c = z * side + x;
            mesh.polygons.push_back({c, c + 1, c + side + 1, c + side});
        }
    }
    mesh.texCoordIndices = mesh.polygons;
    mesh.textureFileName = "textures/ground.png";
    return mesh;
}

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
    writer.addMesh(heightField(side));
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

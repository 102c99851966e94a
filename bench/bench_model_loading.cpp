// Loading a large binary model against the plain cost of reading its bytes:
// the loader should reach at least half the speed of reading the same file
// from the page cache. Bytes per second are reported for both.
#include <benchmark/benchmark.h>  // Google Benchmark

#include <cstdio>      // the plain read
#include <filesystem>  // the temporary model file
#include <string>      // paths
#include <vector>      // the read buffer

#include "engine/BinaryModelFile.h"  // the loader and the writer

namespace {

const int kVertices = 1000000;
const int kTriangles = 1000000;
const unsigned int kRow = 1000;

// One part of kVertices vertices and kTriangles triangles, written once to
// the temporary folder and removed at exit.
class LargeModelFile {
public:
    LargeModelFile()
        : path((std::filesystem::temp_directory_path() / "rollcity_bench_large.qtz").string()) {
        Model model;
        GeometryBuffer part;
        part.vertexCount = kVertices;
        part.triangleCount = kTriangles;
        // A grid of 1000 vertices per row, with texture coordinates along it.
        for (int k = 0; k < kVertices; ++k) {
            const float column = static_cast<float>(k % kRow);
            const float row = static_cast<float>(k / kRow);
            part.vertices.insert(part.vertices.end(), {column, 0, row});
            part.normals.insert(part.normals.end(), {0, 1, 0});
            part.texCoords.insert(part.texCoords.end(), {column / kRow, row / kRow});
        }
        for (int k = 0; k < kTriangles; ++k) {
            const unsigned int first = static_cast<unsigned int>(k % (kVertices - kRow - 1));
            part.indices.insert(part.indices.end(), {first, first + kRow, first + 1});
        }
        part.textureName = "large.png";
        model.buffers.push_back(std::move(part));
        BinaryModelFile::write(path, model);
        size = static_cast<int64_t>(std::filesystem::file_size(path));
    }
    ~LargeModelFile() { std::filesystem::remove(path); }

    std::string path;
    int64_t size = 0;
};

const LargeModelFile& largeModelFile() {
    static const LargeModelFile file;
    return file;
}

void readWholeFile(const std::string& path, std::vector<char>& bytes) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    benchmark::ClobberMemory();
}

}  // namespace

// The bare copy out of the page cache, into memory that is ready.
static void BM_ReadFileFromPageCache(benchmark::State& state) {
    const LargeModelFile& file = largeModelFile();
    std::vector<char> bytes(static_cast<size_t>(file.size));
    for (auto _ : state) {
        readWholeFile(file.path, bytes);
    }
    state.SetBytesProcessed(state.iterations() * file.size);
}
BENCHMARK(BM_ReadFileFromPageCache)->Unit(benchmark::kMillisecond);

// The same into freshly allocated memory, as every loader must.
static void BM_ReadFileIntoNewMemory(benchmark::State& state) {
    const LargeModelFile& file = largeModelFile();
    for (auto _ : state) {
        std::vector<char> bytes(static_cast<size_t>(file.size));
        readWholeFile(file.path, bytes);
    }
    state.SetBytesProcessed(state.iterations() * file.size);
}
BENCHMARK(BM_ReadFileIntoNewMemory)->Unit(benchmark::kMillisecond);

static void BM_LoadBinaryModel(benchmark::State& state) {
    const LargeModelFile& file = largeModelFile();
    for (auto _ : state) {
        Model model;
        benchmark::DoNotOptimize(BinaryModelFile::read(file.path, model));
        benchmark::DoNotOptimize(model.buffers.data());
    }
    state.SetBytesProcessed(state.iterations() * file.size);
}
BENCHMARK(BM_LoadBinaryModel)->Unit(benchmark::kMillisecond);

// Tangents follow every load; not part of the reading speed, shown for scale.
static void BM_ComputeTangentsOfLargeModel(benchmark::State& state) {
    Model model;
    BinaryModelFile::read(largeModelFile().path, model);
    for (auto _ : state) {
        model.computeTangents();
        benchmark::DoNotOptimize(model.buffers[0].tangents.data());
    }
}
BENCHMARK(BM_ComputeTangentsOfLargeModel)->Unit(benchmark::kMillisecond);

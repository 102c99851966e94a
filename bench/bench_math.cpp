// The per-instance costs of culling and placement: every entity is tested
// against the frustum each pass, and every data line with a placement is
// parsed at start-up.
#include <benchmark/benchmark.h>  // Google Benchmark

#include "engine/Frustum.h"        // sphere tests
#include "engine/StringUtility.h"  // transform text

static void BM_SphereInFrustum(benchmark::State& state) {
    Frustum frustum;
    frustum.setPerspective(45.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
    frustum.setCamera(Vector3(0, 10, 0), Vector3(0, 10, -1), Vector3(0, 1, 0));
    float z = 0.0f;
    for (auto _ : state) {
        z = z > 900.0f ? 0.0f : z + 1.0f;
        benchmark::DoNotOptimize(frustum.sphereInFrustum(Vector3(z * 0.3f, 5.0f, -z), 2.0f));
    }
}
BENCHMARK(BM_SphereInFrustum);

static void BM_ParseTransform(benchmark::State& state) {
    const std::string text = "tx=123.5,ty=4.25,tz=-87.125,ry=45,sc=1.5";
    for (auto _ : state) {
        benchmark::DoNotOptimize(StringUtility::parseTransform(text));
    }
}
BENCHMARK(BM_ParseTransform);

static void BM_MatrixMultiply(benchmark::State& state) {
    Matrix a = StringUtility::parseTransform("tx=1,ty=2,tz=3,rx=30");
    const Matrix b = StringUtility::parseTransform("ry=10,sc=2");
    for (auto _ : state) {
        a = a.multiply(b);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_MatrixMultiply);

// The sound device's costs the game feels: adding a sound at start-up (the
// header only), the first playing of a short sound (decoding it), and mixing
// many placed playings (seconds of sound mixed per second, which must stay
// far above 1 for the output to keep up).
#include <benchmark/benchmark.h>  // Google Benchmark
#include <sndfile.h>              // writing the benchmark's sounds

#include <filesystem>  // the temporary sound files
#include <memory>      // engines
#include <string>      // paths
#include <vector>      // samples

#include "platform/SoundEngine.h"  // the sound device

namespace {

const int kFileRate = 22050;
const int kMixRate = 44100;

// A mono 16-bit WAV file of a falling saw, written once and removed at exit.
class SoundFile {
public:
    explicit SoundFile(double seconds)
        : path((std::filesystem::temp_directory_path() /
                ("rollcity_bench_" + std::to_string(static_cast<int>(seconds * 1000)) + ".wav"))
                   .string()) {
        SF_INFO info{};
        info.samplerate = kFileRate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        std::vector<float> samples(static_cast<size_t>(seconds * kFileRate));
        for (size_t k = 0; k < samples.size(); ++k) {
            samples[k] = 0.5f - static_cast<float>(k % 100) / 100.0f;
        }
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(file);
    }
    ~SoundFile() { std::filesystem::remove(path); }

    std::string path;
};

const SoundFile& effect() {
    static const SoundFile file(2.0);
    return file;
}

void BM_AddSoundSource(benchmark::State& state) {
    std::unique_ptr<platform::SoundEngine> engine = platform::SoundEngine::openLoopback(kMixRate);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine->addSoundSourceFromFile(effect().path, platform::SoundStreamMode::AutoDetect));
    }
}
BENCHMARK(BM_AddSoundSource);

// Each round also mixes one frame, in which the engine lets go of the
// stopped playing and its OpenAL source.
void BM_FirstPlayingOfAnEffect(benchmark::State& state) {
    std::unique_ptr<platform::SoundEngine> engine = platform::SoundEngine::openLoopback(kMixRate);
    float frame[2];
    for (auto _ : state) {
        platform::SoundSource* source =
            engine->addSoundSourceFromFile(effect().path, platform::SoundStreamMode::AutoDetect);
        platform::SoundInstance* playing = engine->play2D(source, false, false, true);
        playing->stop();
        playing->drop();
        engine->render(frame, 1);
    }
}
BENCHMARK(BM_FirstPlayingOfAnEffect)->Unit(benchmark::kMicrosecond);

// Items are frames of output: items per second divided by 44100 is how many
// times faster than real time the mix runs.
void BM_MixPlacedPlayings(benchmark::State& state) {
    std::unique_ptr<platform::SoundEngine> engine = platform::SoundEngine::openLoopback(kMixRate);
    platform::SoundSource* source =
        engine->addSoundSourceFromFile(effect().path, platform::SoundStreamMode::AutoDetect);
    for (int k = 0; k < state.range(0); ++k) {
        engine->play3D(source, {static_cast<float>(k % 8) - 4.0f, 0.0f, -static_cast<float>(k)},
                       true, false, false);
    }
    std::vector<float> samples(2 * kMixRate / 10);
    for (auto _ : state) {
        engine->render(samples.data(), kMixRate / 10);
    }
    state.SetItemsProcessed(state.iterations() * (kMixRate / 10));
}
BENCHMARK(BM_MixPlacedPlayings)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

// The generated sounds of data/sounds/ as the game plays them: through the
// sound device, rendered into memory by OpenAL Soft's loopback device.

#include <gtest/gtest.h>  // GoogleTest

#include <filesystem>  // the data folder
#include <memory>      // the engine
#include <string>      // file names
#include <vector>      // rendered samples

#include "SoundFiles.h"            // levels of the rendered output
#include "SoundGenerator.h"        // the list of generated sounds
#include "platform/SoundEngine.h"  // the sound device

namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(ROLLCITY_SOURCE_DIR) / "data" / "sounds";
const int kRate = 44100;

std::vector<float> render(platform::SoundEngine& engine, double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<float> samples(2 * static_cast<size_t>(frames));
    engine.render(samples.data(), frames);
    return samples;
}

}  // namespace

TEST(ShippedSoundsTest, EverySoundIsHeard) {
    std::unique_ptr<platform::SoundEngine> engine = platform::SoundEngine::openLoopback(kRate);
    ASSERT_NE(engine, nullptr);
    for (const std::string& name : SoundGenerator::files()) {
        SCOPED_TRACE(name);
        platform::SoundSource* source = engine->addSoundSourceFromFile(
            (kSounds / name).string(), platform::SoundStreamMode::AutoDetect);
        ASSERT_NE(source, nullptr);
        platform::SoundInstance* playing = engine->play2D(source, false, false, true);
        ASSERT_NE(playing, nullptr);
        const std::vector<float> heard = render(*engine, 0.5);
        EXPECT_GT(channelLevel(heard, 0, 0, kRate / 2), 0.01);
        playing->stop();
        playing->drop();
    }
}

// The twenty-second music loop streams from the file and repeats without a
// gap: forty-five seconds cover two of its joins.
TEST(ShippedSoundsTest, BackgroundLoopStreamsAndRepeatsWithoutAGap) {
    std::unique_ptr<platform::SoundEngine> engine = platform::SoundEngine::openLoopback(kRate);
    ASSERT_NE(engine, nullptr);
    platform::SoundSource* source = engine->addSoundSourceFromFile(
        (kSounds / "hintergrund.wav").string(), platform::SoundStreamMode::AutoDetect);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isStreamed());
    platform::SoundInstance* loop = engine->play2D(source, true, false, true);
    const double seconds = 45.0;
    const std::vector<float> heard = render(*engine, seconds);
    const int window = kRate / 20;
    for (int first = 0; first + window <= static_cast<int>(seconds * kRate); first += window) {
        ASSERT_GT(channelLevel(heard, 0, first, window), 0.001)
            << "silent at " << static_cast<double>(first) / kRate << " s";
    }
    loop->stop();
    loop->drop();
}

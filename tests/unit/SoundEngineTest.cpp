// The sound device stand-in, heard through OpenAL Soft's loopback device:
// every test renders the mix into memory and reads levels from it.
#include <gtest/gtest.h>  // GoogleTest
#include <sndfile.h>      // formats of the test sounds

#include <atomic>  // reports arrive on the engine's thread
#include <cmath>   // finite samples
#include <memory>  // engines
#include <string>  // paths
#include <thread>  // the reporting thread
#include <vector>  // rendered samples

#include "SoundFiles.h"            // test sounds and levels
#include "TempDataDir.h"           // a folder for the sound files
#include "Waiting.h"               // the output device's report
#include "platform/SoundEngine.h"  // the engine under test

using platform::SoundEngine;
using platform::SoundInstance;
using platform::SoundSource;
using platform::SoundStopCause;
using platform::SoundStreamMode;
using platform::SoundVector;

namespace {

const int kRate = 44100;
const int kLeft = 0;
const int kRight = 1;

// Counts its reports and, like the game's receiver, drops the instance.
class CountingReceiver : public platform::SoundStopEventReceiver {
public:
    void OnSoundStopped(SoundInstance* sound, SoundStopCause cause, void* userData) override {
        lastCause = cause;
        lastUserData = userData;
        thread = std::this_thread::get_id();
        sound->drop();
        ++calls;
    }

    std::atomic<int> calls{0};
    std::atomic<SoundStopCause> lastCause{SoundStopCause::Finished};
    std::atomic<void*> lastUserData{nullptr};
    std::atomic<std::thread::id> thread;
};

class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(engine, nullptr); }

    std::string writeSound(const std::string& name, const TestSound& sound) {
        const std::string path = dir.path() + "/" + name;
        writeSoundFile(path, sound);
        return path;
    }

    SoundSource* addSound(const std::string& name, const TestSound& sound,
                          SoundStreamMode mode = SoundStreamMode::AutoDetect) {
        return engine->addSoundSourceFromFile(writeSound(name, sound), mode);
    }

    // The next stretch of output, two floats per frame.
    std::vector<float> render(double seconds) {
        std::vector<float> samples(2 * frames(seconds));
        EXPECT_TRUE(engine->render(samples.data(), frames(seconds)));
        return samples;
    }

    static int frames(double seconds) { return static_cast<int>(seconds * kRate); }

    // The level of one channel between two times of a rendered stretch.
    static double level(const std::vector<float>& samples, int channel, double from, double to) {
        return channelLevel(samples, channel, frames(from), frames(to) - frames(from));
    }

    // The level of a 3D playing of source at position after a short while.
    double levelAt(SoundSource* source, SoundVector position, float minDistance = 1.0f,
                   float volume = 1.0f) {
        SoundInstance* instance = engine->play3D(source, position, true, true, true);
        instance->setMinDistance(minDistance);
        instance->setVolume(volume);
        instance->setIsPaused(false);
        const double result = level(render(0.05), kLeft, 0.0, 0.05);
        instance->stop();
        instance->drop();
        return result;
    }

    TempDataDir dir;
    std::unique_ptr<SoundEngine> engine = SoundEngine::openLoopback(kRate);
    const int liveAtStart = SoundInstance::getLiveCount();
};

}  // namespace

// A 0.2 s sound is loaded whole rather than streamed, and play2D's first flag off means it plays
// once. The receiver is given its own address as user data so the report can be checked for
// passing that pointer through unchanged.
TEST_F(SoundEngineTest, OneShotIsHeardThenEndsAndReportsOnce) {
    SoundSource* source = addSound("shot.wav", {0.2});
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isStreamed());
    CountingReceiver receiver;
    SoundInstance* shot = engine->play2D(source, false, false, true);
    ASSERT_NE(shot, nullptr);
    shot->setSoundStopEventReceiver(&receiver, &receiver);

    const std::vector<float> heard = render(0.5);
    // The windows end at 0.19 s and start at 0.21 s, so the frames around the sound's end are not
    // counted on either side.
    EXPECT_GT(level(heard, kLeft, 0.0, 0.19), 0.1);
    // A 2D playing is not panned, so the two channels are expected to match exactly, not just
    // nearly.
    EXPECT_DOUBLE_EQ(level(heard, kLeft, 0.0, 0.19), level(heard, kRight, 0.0, 0.19));
    EXPECT_EQ(level(heard, kLeft, 0.21, 0.5), 0.0);
    EXPECT_EQ(level(heard, kRight, 0.21, 0.5), 0.0);
    // On the loopback device the report arrives during render itself, so the count can be checked
    // as soon as render returns.
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.lastCause, SoundStopCause::Finished);
    EXPECT_EQ(receiver.lastUserData, &receiver);

    EXPECT_EQ(SoundInstance::getLiveCount(), liveAtStart) << "the receiver's drop freed it";
    // A further stretch of output must not report the ended playing a second time.
    render(0.5);
    EXPECT_EQ(receiver.calls, 1);
}

// Each shot starts 0.05 s after the last, so the second and third windows hear two and three
// copies at once. The expectations require the measured level to add up linearly.
TEST_F(SoundEngineTest, QuickOneShotsOverlap) {
    SoundSource* source = addSound("shot.wav", {0.3});
    CountingReceiver receiver;
    std::vector<double> levels;
    for (int shot = 0; shot < 3; ++shot) {
        // No handle is kept: the receiver's drop is the only release of each shot.
        engine->play2D(source, false, false, true)->setSoundStopEventReceiver(&receiver, nullptr);
        levels.push_back(level(render(0.05), kLeft, 0.0, 0.05));
    }
    EXPECT_NEAR(levels[1], 2 * levels[0], 1e-3);
    EXPECT_NEAR(levels[2], 3 * levels[0], 1e-3);

    const std::vector<float> rest = render(0.5);
    // The shots started at 0, 0.05 and 0.10 s, and this stretch begins at 0.15 s. The last shot,
    // 0.3 s long, ends at 0.40 s overall, which is 0.25 s into this stretch.
    EXPECT_EQ(level(rest, kLeft, 0.3, 0.5), 0.0) << "the last shot ended 0.25 s in";
    EXPECT_EQ(receiver.calls, 3);
    EXPECT_EQ(SoundInstance::getLiveCount(), liveAtStart);
}

TEST_F(SoundEngineTest, OneShotThatEndsBeforeItsReceiverIsAttachedStillReports) {
    // The 0.01 s tick ends well within the first 0.1 s render, before any receiver exists.
    SoundInstance* shot = engine->play2D(addSound("tick.wav", {0.01}), false, false, true);
    render(0.1);
    EXPECT_TRUE(shot->isFinished());
    CountingReceiver receiver;
    // Attaching a receiver to an already finished playing must still bring one report. The render
    // below delivers it, and the setVolume call on the ended playing must be harmless.
    shot->setSoundStopEventReceiver(&receiver, nullptr);
    shot->setVolume(0.5f);
    render(0.02);
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(SoundInstance::getLiveCount(), liveAtStart);
}

TEST_F(SoundEngineTest, LoopedPlayingGoesOnUntilStopped) {
    SoundSource* source = addSound("hum.wav", {0.1});
    CountingReceiver receiver;
    // The third argument loops the playing. Its 0.1 s file is heard in the last tenth of a 1 s
    // render only if it has restarted about nine times.
    SoundInstance* loop = engine->play3D(source, {0.0f, 0.0f, -0.5f}, true, false, true);
    loop->setSoundStopEventReceiver(&receiver, nullptr);
    const std::vector<float> heard = render(1.0);
    EXPECT_GT(level(heard, kLeft, 0.9, 1.0), 0.1);
    EXPECT_FALSE(loop->isFinished());

    // stop takes effect at once: isFinished is true before any further rendering.
    loop->stop();
    EXPECT_TRUE(loop->isFinished());
    EXPECT_EQ(level(render(0.1), kLeft, 0.0, 0.1), 0.0);
    // This playing is not dropped here; the receiver's drop releases it, as with one-shots.
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.lastCause, SoundStopCause::StoppedByUser);
}

TEST_F(SoundEngineTest, PlacedSoundIsLouderOnTheListenersSide) {
    struct Case {
        const char* name;
        SoundVector look;
        SoundVector position;
        int channels;
        int louder;
    };
    // The listener is at the origin with +y up, and its right is look × up. Facing -z, right is
    // +x. Facing +x, right is (1,0,0)×(0,1,0) = (0,0,1), so +z is right. Facing +z, right is
    // (-1,0,0), so +x is left.
    const Case cases[] = {
        {"right of a listener facing -z", {0, 0, -1}, {2, 0, 0}, 1, kRight},
        {"left of a listener facing -z", {0, 0, -1}, {-2, 0, 0}, 1, kLeft},
        {"+z for a listener facing +x", {1, 0, 0}, {0, 0, 2}, 1, kRight},
        {"+x for a listener facing +z", {0, 0, 1}, {2, 0, 0}, 1, kLeft},
        {"a stereo file placed right", {0, 0, -1}, {2, 0, 0}, 2, kRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->setListenerPosition({0, 0, 0}, c.look, {0, 0, 0}, {0, 1, 0});
        // File names carry the channel count, so the mono and stereo cases use different files.
        TestSound sound;
        sound.channels = c.channels;
        SoundInstance* instance = engine->play3D(
            addSound(std::string("placed") + std::to_string(c.channels) + ".wav", sound),
            c.position, true, false, true);
        const std::vector<float> heard = render(0.05);
        // The added 0.01 keeps two silent channels from passing, since 0 > 2·0 would fail but 0 ≥
        // 0 would not.
        EXPECT_GT(level(heard, c.louder, 0.0, 0.05),
                  2 * level(heard, 1 - c.louder, 0.0, 0.05) + 0.01);
        instance->stop();
        instance->drop();
    }
}

TEST_F(SoundEngineTest, DistanceAttenuatesBeyondTheMinimumDistance) {
    SoundSource* source = addSound("hum.wav", {0.1});
    // At 0.5 units the sound is inside the default minimum distance of 1, so this is the
    // unattenuated reference.
    const double nearby = levelAt(source, {0.0f, 0.0f, -0.5f});
    ASSERT_GT(nearby, 0.1);
    struct Case {
        float minDistance;
        float distance;
        double share;
    };
    // The share is minDistance / distance once beyond the minimum, and 1 within it. For example,
    // 1/2 = 0.5, 1/4 = 0.25, 3/6 = 0.5, while a minimum of 12 at 4 units gives 1.
    const Case cases[] = {{1, 1, 1.0}, {1, 2, 0.5}, {1, 4, 0.25}, {3, 6, 0.5}, {12, 4, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "min " << c.minDistance << " at " << c.distance);
        EXPECT_NEAR(levelAt(source, {0.0f, 0.0f, -c.distance}, c.minDistance) / nearby, c.share,
                    0.01);
    }
}

TEST_F(SoundEngineTest, VolumeScalesTheLevel) {
    SoundSource* source = addSound("hum.wav", {0.1});
    const double full = levelAt(source, {0.0f, 0.0f, -0.5f});
    // Volume is expected to scale the level linearly, and a negative volume is expected to be as
    // silent as zero.
    for (const auto& [volume, share] :
         {std::pair{0.5f, 0.5}, {0.1f, 0.1}, {0.0f, 0.0}, {-1.0f, 0.0}}) {
        SCOPED_TRACE(volume);
        EXPECT_NEAR(levelAt(source, {0.0f, 0.0f, -0.5f}, 1.0f, volume) / full, share, 0.01);
    }
}

TEST_F(SoundEngineTest, LongFilesStreamAndPlayToTheirEnd) {
    TestSound longSound;
    // Six seconds at 8000 Hz is long enough for AutoDetect to choose streaming.
    longSound.seconds = 6.0;
    longSound.sampleRate = 8000;
    EXPECT_TRUE(addSound("long.wav", longSound)->isStreamed());

    // Longer than the buffers a stream keeps queued, so it must be refilled.
    SoundSource* streamed = addSound("second.wav", {1.0}, SoundStreamMode::Stream);
    ASSERT_TRUE(streamed->isStreamed());
    CountingReceiver receiver;
    engine->play2D(streamed, false, false, true)->setSoundStopEventReceiver(&receiver, nullptr);
    const std::vector<float> heard = render(1.5);
    EXPECT_GT(level(heard, kLeft, 0.0, 0.1), 0.1);
    // The level just before the end matches the start to within 1e-4, so refilling the queue
    // leaves no gap or dip.
    EXPECT_NEAR(level(heard, kLeft, 0.85, 0.99), level(heard, kLeft, 0.0, 0.1), 1e-4);
    // Silence after 1.01 s and a single report show that the stream ended at the file's end.
    EXPECT_EQ(level(heard, kLeft, 1.01, 1.5), 0.0);
    EXPECT_EQ(receiver.calls, 1);
}

TEST_F(SoundEngineTest, LoopedStreamKeepsPlaying) {
    SoundSource* streamed = addSound("short.wav", {0.3}, SoundStreamMode::Stream);
    SoundInstance* loop = engine->play2D(streamed, true, false, true);
    const std::vector<float> heard = render(3.0);
    const double start = level(heard, kLeft, 0.0, 0.1);
    EXPECT_GT(start, 0.1);
    // Every 0.1 s window across ten passes of the 0.3 s file must match the first, so wrapping
    // around leaves no gap.
    for (double from = 0.1; from < 3.0; from += 0.1) {
        EXPECT_NEAR(level(heard, kLeft, from, from + 0.1), start, 1e-3) << "at " << from;
    }
    loop->stop();
    loop->drop();
}

TEST_F(SoundEngineTest, CommonFormatsPlay) {
    struct Case {
        const char* name;
        int format;
        int channels;
    };
    // The cases are mono float WAV, stereo FLAC, stereo Vorbis and four-channel WAV. Each must be
    // heard equally on left and right.
    const Case cases[] = {
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1},
        {"lossless.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2},
        {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
        {"quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSound sound;
        sound.format = c.format;
        sound.channels = c.channels;
        SoundSource* source = addSound(c.name, sound);
        ASSERT_NE(source, nullptr);
        // The last flag off makes the playing untracked, so no handle is returned and none needs
        // dropping.
        engine->play2D(source, false, false, false);
        const std::vector<float> heard = render(0.3);
        EXPECT_GT(level(heard, kLeft, 0.05, 0.15), 0.1);
        EXPECT_NEAR(level(heard, kLeft, 0.05, 0.15), level(heard, kRight, 0.05, 0.15), 0.01);
        EXPECT_EQ(level(heard, kLeft, 0.25, 0.3), 0.0);
    }
}

TEST_F(SoundEngineTest, UnreadableFilesGiveNoSource) {
    // A file whose content is text, not sound.
    dir.writeFile("text.wav", "not a sound at all");
    TestSound empty;
    empty.seconds = 0.0;
    // The four cases are a path that does not exist, text content, a sound with zero length, and
    // the folder itself.
    const std::string paths[] = {dir.path() + "/missing.wav", dir.path() + "/text.wav",
                                 writeSound("empty.wav", empty), dir.path()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(engine->addSoundSourceFromFile(path, SoundStreamMode::AutoDetect), nullptr);
        // Playing by path must fail the same way as loading by path.
        EXPECT_EQ(engine->play2D(path, true, false, true, SoundStreamMode::AutoDetect), nullptr);
    }
    // A null source must be refused by both play calls and not dereferenced.
    EXPECT_EQ(engine->play2D(nullptr, false, false, true), nullptr);
    EXPECT_EQ(engine->play3D(nullptr, {0, 0, 0}, true, false, true), nullptr);
    EXPECT_EQ(level(render(0.05), kLeft, 0.0, 0.05), 0.0);
}

TEST_F(SoundEngineTest, PausedPlayingWaitsAndUntrackedPlayingPlays) {
    SoundSource* source = addSound("hum.wav", {0.1});
    // The second flag starts the playing paused: nothing is heard until it is unpaused.
    SoundInstance* paused = engine->play2D(source, true, true, true);
    EXPECT_EQ(level(render(0.05), kLeft, 0.0, 0.05), 0.0);
    paused->setIsPaused(false);
    EXPECT_GT(level(render(0.05), kLeft, 0.0, 0.05), 0.1);
    paused->setIsPaused(true);
    EXPECT_EQ(level(render(0.05), kLeft, 0.0, 0.05), 0.0);
    // Pausing holds the playing, so it is not finished and can resume.
    EXPECT_FALSE(paused->isFinished());
    paused->stop();
    paused->drop();

    // An untracked play returns null, yet it is heard for its 0.1 s. The live count returning to
    // its start value shows it freed itself.
    EXPECT_EQ(engine->play2D(source, false, false, false), nullptr);
    const std::vector<float> heard = render(0.3);
    EXPECT_GT(level(heard, kLeft, 0.0, 0.09), 0.1);
    EXPECT_EQ(level(heard, kLeft, 0.11, 0.3), 0.0);
    EXPECT_EQ(SoundInstance::getLiveCount(), liveAtStart);
}

TEST_F(SoundEngineTest, ListenerWithoutAnOrientationKeepsItsLastOne) {
    SoundSource* source = addSound("hum.wav", {0.1});
    // A valid orientation facing -z, which makes +x the right side.
    engine->setListenerPosition({0, 0, 0}, {0, 0, -1}, {0, 0, 0}, {0, 1, 0});
    // A look along up is parallel to it, and a zero look has no direction. Neither gives a usable
    // orientation, so -z must stay in force for both.
    for (const SoundVector look : {SoundVector{0, 1, 0}, SoundVector{0, 0, 0}}) {
        engine->setListenerPosition({0, 0, 0}, look, {0, 0, 0}, {0, 1, 0});
        SoundInstance* instance = engine->play3D(source, {2, 0, 0}, true, false, true);
        const std::vector<float> heard = render(0.05);
        // A degenerate orientation must not produce NaN or infinite samples.
        for (float sample : heard) {
            ASSERT_TRUE(std::isfinite(sample));
        }
        EXPECT_GT(level(heard, kRight, 0.0, 0.05), 2 * level(heard, kLeft, 0.0, 0.05) + 0.01);
        instance->stop();
        instance->drop();
    }
}

TEST_F(SoundEngineTest, EngineGoingAwayEndsPlayingsAndLeavesHandlesSafe) {
    CountingReceiver receiver;
    SoundInstance* loop = engine->play3D(addSound("hum.wav", {0.1}), {0, 0, 0}, true, false, true);
    loop->setSoundStopEventReceiver(&receiver, nullptr);
    // The extra reference keeps the handle alive after the receiver's drop, so it can still be
    // used once the engine is gone.
    loop->grab();
    // Destroying the engine reports every playing synchronously, with EngineDestroyed as the
    // cause.
    engine.reset();
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.lastCause, SoundStopCause::EngineDestroyed);
    EXPECT_TRUE(loop->isFinished());
    // Calls on a handle whose engine is gone must do nothing harmful.
    loop->setVolume(0.5f);
    loop->setPosition({1, 2, 3});
    loop->stop();
    // The true from drop is expected here: this last release frees the instance, bringing the live
    // count back.
    EXPECT_TRUE(loop->drop());
    EXPECT_EQ(SoundInstance::getLiveCount(), liveAtStart);
}

// OpenAL Soft gives a context 256 sources unless it asks for more, and every
// playing holds one until it ends.
TEST_F(SoundEngineTest, ManyMorePlayingsThanOpenALsDefaultPlayAtOnce) {
    SoundSource* source = addSound("hum.wav", {0.1});
    std::vector<SoundInstance*> loops;
    // 1000 looped playings are far more than 256, so all of them succeeding shows the engine asks
    // the device for more.
    for (int i = 0; i < 1000; ++i) {
        loops.push_back(engine->play2D(source, true, false, true));
        ASSERT_NE(loops.back(), nullptr) << "playing " << i;
    }
    EXPECT_GT(level(render(0.05), kLeft, 0.0, 0.05), 0.0);
    for (SoundInstance* loop : loops) {
        loop->stop();
        loop->drop();
    }
}

// Past the device's last source a playing fails and the engine notices it
// once; what plays goes on, and a source that an ended playing frees is used
// again.
TEST_F(SoundEngineTest, WithNoSourceLeftPlayingFailsAndIsNoticedOnce) {
    SoundSource* source = addSound("hum.wav", {0.1});
    const int most = engine->getMaxPlayings();
    // The test needs more than 256 sources so that it does not just repeat the default.
    ASSERT_GT(most, 256);
    std::vector<SoundInstance*> loops;
    for (int i = 0; i < most; ++i) {
        loops.push_back(engine->play3D(source, {0, 0, 0}, true, false, true));
        ASSERT_NE(loops.back(), nullptr) << "playing " << i;
    }
    // The notice stays false until a play has actually failed.
    EXPECT_FALSE(engine->takeNoSourceLeftNotice());
    EXPECT_EQ(engine->play2D(source, false, false, true), nullptr);
    EXPECT_EQ(engine->play3D(source, {0, 0, 0}, true, false, true), nullptr);
    // The notice is set by the failures and cleared by being taken, so a second take returns
    // false.
    EXPECT_TRUE(engine->takeNoSourceLeftNotice());
    EXPECT_FALSE(engine->takeNoSourceLeftNotice());
    EXPECT_GT(level(render(0.02), kLeft, 0.0, 0.02), 0.0);

    loops.back()->stop();
    loops.back()->drop();
    // Rendering after the stop lets the engine take back the freed source before the next play.
    render(0.02);
    loops.back() = engine->play2D(source, true, false, true);
    EXPECT_NE(loops.back(), nullptr);
    EXPECT_EQ(engine->play2D(source, false, false, true), nullptr);
    // A later failure does not raise the notice again in the same engine.
    EXPECT_FALSE(engine->takeNoSourceLeftNotice()) << "once per engine";
    for (SoundInstance* loop : loops) {
        // Entries can be null only if the replay above failed, since EXPECT_NE does not end the
        // test.
        if (loop != nullptr) {
            loop->stop();
            loop->drop();
        }
    }
}

// The real output path: OpenAL's own mixing thread and the engine's service
// thread. The test command selects OpenAL Soft's null output.
TEST(SoundOutputTest, OutputHasSourcesForManyMorePlayingsThanOpenALsDefault) {
    std::unique_ptr<SoundEngine> engine = SoundEngine::openOutput();
    // openOutput returns null when no output device can be opened.
    if (!engine) {
        GTEST_SKIP() << "no output device; run with ALSOFT_DRIVERS=null";
    }
    TempDataDir dir;
    const std::string path = dir.path() + "/hum.wav";
    writeSoundFile(path, {0.1});
    SoundSource* source = engine->addSoundSourceFromFile(path, SoundStreamMode::AutoDetect);
    std::vector<SoundInstance*> waiting;
    // 300 paused loops exceed 256, checking that the real output path also asks for more sources.
    for (int i = 0; i < 300; ++i) {
        waiting.push_back(engine->play2D(source, true, true, true));
        ASSERT_NE(waiting.back(), nullptr) << "playing " << i;
    }
    for (SoundInstance* playing : waiting) {
        playing->stop();
        playing->drop();
    }
}

TEST(SoundOutputTest, OneShotReportsOnTheEnginesThread) {
    std::unique_ptr<SoundEngine> engine = SoundEngine::openOutput();
    if (!engine) {
        GTEST_SKIP() << "no output device; run with ALSOFT_DRIVERS=null";
    }
    TempDataDir dir;
    const std::string path = dir.path() + "/blip.wav";
    writeSoundFile(path, {0.05});
    CountingReceiver receiver;
    // A 0.05 s one-shot on the real output ends on the engine's own thread.
    SoundInstance* blip = engine->play2D(
        engine->addSoundSourceFromFile(path, SoundStreamMode::AutoDetect), false, false, true);
    ASSERT_NE(blip, nullptr);
    blip->setSoundStopEventReceiver(&receiver, nullptr);
    // This call races the engine's thread, which may be reporting the end at the same moment.
    blip->setVolume(0.5f);
    EXPECT_TRUE(waitUntil([&receiver] { return receiver.calls > 0; }, 5));
    EXPECT_EQ(receiver.calls, 1);
    // The report is expected on a thread other than the test's.
    EXPECT_NE(receiver.thread.load(), std::this_thread::get_id());
}

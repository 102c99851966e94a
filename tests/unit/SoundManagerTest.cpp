// The sound manager and its sounds over a loopback device, so that what the
// game asks for can be heard in the rendered mix.
#include <gtest/gtest.h>  // GoogleTest

#include <unistd.h>  // symlink: a link that leads to itself

#include <chrono>      // pacing the real output
#include <functional>  // code whose log is captured
#include <memory>      // the loopback engine
#include <string>      // names and log lines
#include <thread>      // pacing the real output
#include <utility>     // names with the causes of their failures
#include <vector>      // rendered samples

#include "LogCapture.h"            // the log lines of the code under test
#include "SoundFiles.h"            // test sounds and levels
#include "TempDataDir.h"           // the data folder
#include "Waiting.h"               // the output device's ends
#include "engine/Engine.h"         // settings and the log
#include "engine/Sound.h"          // the sounds under test
#include "engine/SoundManager.h"   // the manager under test
#include "platform/SoundEngine.h"  // the loopback device and the factory seam

using platform::SoundEngine;
using platform::SoundInstance;
using Lines = std::vector<std::string>;

namespace {

const int kRate = 44100;
const int kLeft = 0;

// A data folder with sound files and a manager whose device is a loopback
// engine the test renders (or, with noDevice, no device at all; with
// realOutput, the output device OpenAL chooses).
class SoundManagerTest : public ::testing::Test {
protected:
    // The factory is installed in the constructor body, after manager is built, and is only called
    // by manager.init(). It reads realOutput and noDevice at that time, so a test sets them before
    // init. It keeps a raw pointer to the engine whose ownership it hands over. Relative paths
    // such as data/sounds/... resolve inside dir.
    SoundManagerTest() : inDir(dir.path()) {
        platform::setSoundEngineFactory([this] {
            std::unique_ptr<SoundEngine> created;
            if (realOutput) {
                created = SoundEngine::openOutput();
            } else if (!noDevice) {
                created = SoundEngine::openLoopback(kRate);
            }
            device = created.get();
            return created;
        });
    }
    // The factory is cleared so that no later code calls a lambda that captures this destroyed
    // fixture.
    ~SoundManagerTest() override { platform::setSoundEngineFactory(nullptr); }

    void writeSound(const std::string& name, const TestSound& sound) {
        writeSoundFile(dir.path() + "/data/sounds/" + name, sound);
    }

    // The lines the code logs while it runs.
    static Lines logOf(const std::function<void()>& code) {
        // Only lines logged while the capture exists are collected, so each check sees just the
        // lines from its own code.
        LogCapture log;
        code();
        return log.lines();
    }

    // The render result is not checked, and device must be a loopback engine: tests that render
    // call init without noDevice or realOutput.
    std::vector<float> render(double seconds) {
        std::vector<float> samples(2 * frames(seconds));
        device->render(samples.data(), frames(seconds));
        return samples;
    }

    static int frames(double seconds) { return static_cast<int>(seconds * kRate); }

    static double level(const std::vector<float>& samples, double from, double to) {
        return channelLevel(samples, kLeft, frames(from), frames(to) - frames(from));
    }

    // The level of the next short stretch of output.
    double levelNow() { return level(render(0.05), 0.0, 0.05); }

    TempDataDir dir;
    ScopedWorkingDir inDir;
    bool noDevice = false;
    bool realOutput = false;
    SoundEngine* device = nullptr;
    // Declared after dir and inDir, so the manager and its engine are destroyed before the folder
    // and working directory go.
    SoundManager manager;
    // Read after the members above are built, so the count excludes nothing made during setup.
    const int liveAtStart = SoundInstance::getLiveCount();
};

}  // namespace

TEST_F(SoundManagerTest, WithoutAnOutputEverythingIsSilentAndLogsNothing) {
    noDevice = true;
    writeSound("door.wav", {});
    // With the factory returning null, init logs only these two lines and the manager carries on
    // without a device.
    EXPECT_EQ(logOf([&] { manager.init(); }),
              (Lines{"Initiating Sound Manager", "error starting up sound engine"}));
    const Lines log = logOf([&] {
        // Sounds are still created and cached without a device, so callers need no null checks.
        Sound* sound = manager.getSound("door.wav");
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(manager.getSound("door.wav"), sound);
        sound->play2D("door", 1.0f);
        sound->playLooped3D("door");
        sound->setPosition("door", 1, 2, 3);
        sound->setVolume("door", 0.5f);
        sound->setMinDistance("door", 12.0f);
        sound->stop("door");
        manager.setListener(Vector3(1, 2, 3), Vector3(0, 0, -1), Vector3(0, 0, 0),
                            Vector3(0, 1, 0));
        // Settings are tab-separated name and value lines.
        engine.settingManager.loadLines({"BackgroundLoop\tdoor.wav"});
        manager.startBackgroundLoop();
    });
    EXPECT_EQ(log, Lines{});
    // No calls on a deviceless manager create any playing instance.
    EXPECT_EQ(SoundInstance::getLiveCount(), liveAtStart);
}

TEST_F(SoundManagerTest, SoundsLoadOnceByNameFromTheSoundsFolder) {
    // The sound is written under a doors subfolder, while the game names it with a backslash.
    writeSound("doors/creak.wav", {});
    EXPECT_EQ(logOf([&] { manager.init(); }), Lines{"Initiating Sound Manager"});
    // exists reports only loaded sounds, not files on disk.
    EXPECT_FALSE(manager.exists("doors\\creak.wav"));
    Sound* first = nullptr;
    Sound* second = nullptr;
    const Lines log = logOf([&] {
        first = manager.getSound("doors\\creak.wav");
        second = manager.getSound("doors\\creak.wav");
    });
    // The second getSound uses the cache and logs nothing.
    EXPECT_EQ(log, Lines{"...... Loading Sound: doors\\creak.wav"});
    EXPECT_EQ(first, second);
    EXPECT_TRUE(manager.exists("doors\\creak.wav"));
    first->play2D("door", 1.0f);
    EXPECT_GT(levelNow(), 0.1);
}

TEST_F(SoundManagerTest, ReloadedSoundKeepsTheOldOneUsable) {
    writeSound("ding.wav", {});
    manager.init();
    Sound* old = manager.getSound("ding.wav");
    // Loading again replaces the cached entry with a new Sound but leaves the old one valid.
    manager.loadSound("ding.wav");
    EXPECT_NE(manager.getSound("ding.wav"), old);
    old->play2D("ding", 1.0f);
    EXPECT_GT(levelNow(), 0.1);
}

TEST_F(SoundManagerTest, UnreadableSoundIsSilentAndItsLoopsReportFailure) {
    dir.writeFile("data/sounds/broken.wav", "RIFF but nothing else");
    // Writing a file inside folder.wav makes that name a folder.
    dir.writeFile("data/sounds/folder.wav/inside.wav", "");
    // The link target is relative to the link's own folder, so loop.wav leads to itself.
    ASSERT_EQ(symlink("loop.wav", (dir.path() + "/data/sounds/loop.wav").c_str()), 0);
    manager.init();
    const std::pair<std::string, std::string> sounds[] = {
        {"missing.wav", "No such file or directory"},
        {"broken.wav", "it is no sound the game can decode"},
        {"folder.wav", "it is a folder"},
        {"loop.wav", "Too many levels of symbolic links"}};
    for (const auto& [name, cause] : sounds) {
        SCOPED_TRACE(name);
        Sound* sound = nullptr;
        // Each failed load logs its name and cause once, yet still returns a Sound.
        EXPECT_EQ(logOf([&] { sound = manager.getSound(name); }),
                  (Lines{"...... Loading Sound: " + name,
                         "... Could not read sound: " + name + " (" + cause + ")"}));
        ASSERT_NE(sound, nullptr);
        // The three play calls yield only two failure lines, while setPosition and stop on a
        // failed sound log nothing.
        EXPECT_EQ(logOf([&] {
                      sound->play2D("door", 1.0f);
                      sound->playLooped3D("door");
                      sound->playLooped3D("door");
                      sound->setPosition("door", 1, 2, 3);
                      sound->stop("door");
                  }),
                  (Lines{"failed playing sound", "failed playing sound"}));
    }
    EXPECT_EQ(levelNow(), 0.0);
}

TEST_F(SoundManagerTest, OneShotsOverlapAndReleaseThemselves) {
    writeSound("coin.wav", {0.3});
    manager.init();
    Sound* coin = manager.getSound("coin.wav");
    std::vector<double> levels;
    for (int shot = 0; shot < 3; ++shot) {
        coin->play2D("coin", 1.0f);
        levels.push_back(levelNow());
    }
    // The overlapping one-shots add up, as with the engine directly.
    EXPECT_NEAR(levels[1], 2 * levels[0], 1e-3);
    EXPECT_NEAR(levels[2], 3 * levels[0], 1e-3);
    EXPECT_EQ(level(render(0.5), 0.3, 0.5), 0.0);
    // Each one-shot is freed after it ends without the game holding a handle.
    EXPECT_EQ(SoundInstance::getLiveCount(), liveAtStart) << "every one-shot was dropped";

    coin->play2D("coin", 0.5f);
    // The second argument of play2D is the volume, so 0.5 gives half the level.
    EXPECT_NEAR(levelNow(), 0.5 * levels[0], 1e-3);
}

TEST_F(SoundManagerTest, LoopedPlayingPerKeyRunsUntilStoppedAndCanStartAgain) {
    writeSound("hinge.wav", {0.1});
    manager.init();
    Sound* hinge = manager.getSound("hinge.wav");
    hinge->playLooped3D("door");
    hinge->playLooped3D("door");
    // Playing the same key again adds no second instance.
    EXPECT_EQ(SoundInstance::getLiveCount(), liveAtStart + 1) << "one playing per key";
    const double once = level(render(1.0), 0.9, 1.0);
    EXPECT_GT(once, 0.1);

    hinge->playLooped3D("gate");
    // A different key gets its own playing, so the level doubles.
    EXPECT_NEAR(levelNow(), 2 * once, 1e-3) << "another key plays beside it";
    hinge->stop("gate");
    hinge->stop("door");
    EXPECT_EQ(levelNow(), 0.0);
    EXPECT_EQ(SoundInstance::getLiveCount(), liveAtStart);

    // A key freed by stop can start again at the same level.
    hinge->playLooped3D("door");
    EXPECT_NEAR(levelNow(), once, 1e-3);
}

TEST_F(SoundManagerTest, KeysWithoutAPlayingAreIgnored) {
    writeSound("hinge.wav", {0.1});
    manager.init();
    Sound* hinge = manager.getSound("hinge.wav");
    // Every call for a key with no playing is ignored, creating nothing and sounding nothing.
    hinge->setPosition("nobody", 1, 2, 3);
    hinge->setVolume("nobody", 0.5f);
    hinge->setMinDistance("nobody", 12.0f);
    hinge->stop("nobody");
    EXPECT_EQ(SoundInstance::getLiveCount(), liveAtStart);
    EXPECT_EQ(levelNow(), 0.0);
}

TEST_F(SoundManagerTest, ListenerPositionIsScaledToSoundUnits) {
    manager.init();
    // World units are divided by 100: (500, 10, -400) becomes (5, 0.1, -4).
    manager.setListener(Vector3(500, 10, -400), Vector3(0, 0, -1), Vector3(0, 0, 0),
                        Vector3(0, 1, 0));
    const platform::SoundVector placed = device->getListenerPosition();
    EXPECT_FLOAT_EQ(placed.x, 5.0f);
    EXPECT_FLOAT_EQ(placed.y, 0.1f);
    EXPECT_FLOAT_EQ(placed.z, -4.0f);
}

TEST_F(SoundManagerTest, LoopedPlayingIsPlacedInScaledWorldUnits) {
    writeSound("hinge.wav", {0.1});
    manager.init();
    manager.setListener(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(0, 0, 0), Vector3(0, 1, 0));
    // This reference is placed by hand at (100, 2, -300) / 100 = (1, 0.02, -3), straight on the
    // device.
    SoundInstance* reference =
        device->play3D(device->addSoundSourceFromFile("data/sounds/hinge.wav",
                                                      platform::SoundStreamMode::AutoDetect),
                       {1.0f, 0.02f, -3.0f}, true, false, true);
    const std::vector<float> expected = render(0.05);
    reference->stop();
    reference->drop();

    Sound* hinge = manager.getSound("hinge.wav");
    hinge->playLooped3D("door");
    // The manager's placement must match the reference in both channels to within 1e-4.
    hinge->setPosition("door", 100, 2, -300);
    const std::vector<float> heard = render(0.05);
    for (int channel : {0, 1}) {
        const double want = channelLevel(expected, channel, 0, frames(0.05));
        EXPECT_GT(want, 0.01);
        EXPECT_NEAR(channelLevel(heard, channel, 0, frames(0.05)), want, 1e-4)
            << "channel " << channel;
    }
}

TEST_F(SoundManagerTest, MinimumDistanceAndVolumeOfALoopedPlaying) {
    writeSound("hinge.wav", {0.1});
    manager.init();
    Sound* hinge = manager.getSound("hinge.wav");
    hinge->playLooped3D("door");
    hinge->setPosition("door", 0, 0, -50);
    // 50 world units are 0.5 sound units, inside the default minimum distance, so this level is
    // the full one.
    const double nearby = levelNow();
    struct Case {
        float minDistance;  // 0: left as it starts
        float volume;
        double share;
    };
    // 400 world units are 4 sound units; the minimum distance is not scaled.
    for (const Case& c :
         {Case{0, 1, 0.25}, Case{2, 1, 0.5}, Case{12, 1, 1.0}, Case{12, 0.4f, 0.4}}) {
        SCOPED_TRACE(testing::Message() << "min " << c.minDistance << " volume " << c.volume);
        // Each case restarts the loop so that a minimum distance set in the case before does not
        // carry over.
        hinge->stop("door");
        hinge->playLooped3D("door");
        hinge->setPosition("door", 0, 0, -400);
        if (c.minDistance > 0) {
            hinge->setMinDistance("door", c.minDistance);
        }
        hinge->setVolume("door", c.volume);
        EXPECT_NEAR(levelNow() / nearby, c.share, 0.01);
    }
}

TEST_F(SoundManagerTest, BackgroundLoopPlaysForeverAtItsVolume) {
    writeSound("music/theme.wav", {0.1});
    manager.init();
    manager.getSound("music\\theme.wav")->play2D("reference", 1.0f);
    const double full = levelNow();
    // The 0.1 s reference has ended within these 0.15 s, so it is not mixed into the loop's level
    // below.
    render(0.1);

    engine.settingManager.loadLines({"BackgroundLoop\tmusic\\theme.wav", "BackgroundVolume\t0.5"});
    EXPECT_EQ(logOf([&] { manager.startBackgroundLoop(); }), Lines{});
    const std::vector<float> heard = render(2.0);
    for (double from = 0.0; from < 2.0; from += 0.5) {
        // Every half second of two seconds hears the loop at BackgroundVolume times the full
        // level.
        EXPECT_NEAR(level(heard, from, from + 0.5), 0.5 * full, 1e-3) << "at " << from;
    }
}

TEST_F(SoundManagerTest, BackgroundLoopThatCannotPlayIsLoggedAndSilent) {
    dir.writeFile("data/sounds/notes.txt", "not a sound");
    manager.init();
    const std::pair<std::string, std::string> loops[] = {
        {"missing.ogg", "No such file or directory"},
        {"notes.txt", "it is no sound the game can decode"}};
    for (const auto& [name, cause] : loops) {
        SCOPED_TRACE(name);
        // Settings are loaded again for each case, so each loop name takes effect on its own.
        engine.settingManager.loadLines({"BackgroundLoop\t" + name, "BackgroundVolume\t0.5"});
        // A background loop that cannot play gives one log line with its cause and is not retried.
        EXPECT_EQ(logOf([&] { manager.startBackgroundLoop(); }),
                  Lines{"... Could not play the background loop: " + name + " (" + cause + ")"});
        EXPECT_EQ(levelNow(), 0.0);
    }
}

// Every source of the device taken by looped playings: the next ones fail,
// the log says why once, what plays goes on, and a stopped loop frees a
// source for the next.
TEST_F(SoundManagerTest, RunningOutOfSourcesIsLoggedOnceAndTheRestPlaysOn) {
    writeSound("hum.wav", {1.0});
    manager.init();
    Sound* hum = manager.getSound("hum.wav");
    const int most = device->getMaxPlayings();
    // Each key takes its own source, so this loop uses them all.
    for (int i = 0; i < most; ++i) {
        hum->playLooped3D("loop " + std::to_string(i));
    }
    const Lines log = logOf([&] {
        hum->play2D("shot", 1.0f);
        hum->play2D("shot", 1.0f);
        hum->playLooped3D("one more");
    });
    // The three failing calls give only two lines: the running-out line, with the device's count,
    // once, and one failure line.
    EXPECT_EQ(log, (Lines{"... All " + std::to_string(most) +
                              " sound sources are playing: further sounds are skipped until one ends",
                          "failed playing sound"}));
    EXPECT_GT(levelNow(), 0.0);
    hum->stop("loop 0");
    render(0.02);
    // After loop 0 stops and a render reclaims its source, one more loop plays without logging.
    EXPECT_EQ(logOf([&] { hum->playLooped3D("one more"); }), Lines{});
    // The next loop fails again, but the running-out line is not repeated.
    EXPECT_EQ(logOf([&] { hum->playLooped3D("two more"); }), Lines{"failed playing sound"});
}

// The real output path, with the engine's own thread reporting the ends
// while the game keeps calling. The test command selects the null output.
TEST_F(SoundManagerTest, OneShotsOnTheOutputDeviceReleaseThemselves) {
    realOutput = true;
    writeSound("tick.wav", {0.02});
    manager.init();
    // The device is known only after init calls the factory, so the skip check has to follow init.
    if (device == nullptr) {
        GTEST_SKIP() << "no output device; run with ALSOFT_DRIVERS=null";
    }
    Sound* tick = manager.getSound("tick.wav");
    const Vector3 origin(0, 0, 0);
    const Vector3 ahead(0, 0, -1);
    const Vector3 up(0, 1, 0);
    // 20 short ticks are paced 0–3 ms apart while the listener is set between them, so the game's
    // calls meet reports arriving on the engine's thread.
    for (int shot = 0; shot < 20; ++shot) {
        tick->play2D("tick", 0.5f);
        manager.setListener(origin, ahead, origin, up);
        std::this_thread::sleep_for(std::chrono::milliseconds(shot % 4));
    }
    // The listener keeps being set while waiting, so game calls go on until every tick has
    // released itself.
    EXPECT_TRUE(waitUntil([&] {
        manager.setListener(origin, ahead, origin, up);
        return SoundInstance::getLiveCount() == liveAtStart;
    }, 5));
    EXPECT_EQ(SoundInstance::getLiveCount(), liveAtStart);
}

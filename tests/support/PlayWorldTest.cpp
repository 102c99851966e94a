/*
 * Creates the shared test world, brings up sound on a loopback device, the interaction helper and
 * play, steps frames, and measures sound by rendering the device's samples. openWorld must come
 * before startPlay, and TearDownTestSuite stops play before releasing the world.
 */
#include "PlayWorldTest.h"

#include <vector>  // sample buffers

#include "SoundFiles.h"             // the level of what was rendered
#include "engine/Engine.h"           // sounds, settings
#include "platform/SoundEngine.h"    // a loopback sound device

std::unique_ptr<TestWorld> PlayWorldTest::world;
platform::SoundEngine* PlayWorldTest::soundDevice = nullptr;

void PlayWorldTest::openWorld() {
    world = std::make_unique<TestWorld>();
}

void PlayWorldTest::startPlay() {
    engine.settingManager.loadLines({"InteractableModel\tbox.qtz", "InteractableDistance\t3"});
    // The factory stays installed only across soundManager.init; the device it returns is kept in
    // soundDevice so levelOver can render from it.
    platform::setSoundEngineFactory([] {
        std::unique_ptr<platform::SoundEngine> loopback = platform::SoundEngine::openLoopback(kSampleRate);
        soundDevice = loopback.get();
        return loopback;
    });
    engine.soundManager.init();
    platform::setSoundEngineFactory(nullptr);
    game.interactionHelper.init();
    world->startPlay({"PrinceStartPos\ttx=10,ty=3,tz=-10", "PrinceMoveForce\t0"});
}

void PlayWorldTest::TearDownTestSuite() {
    world->stopPlay();
    world.reset();
}

void PlayWorldTest::frame() {
    TestWorld::frame();
}

void PlayWorldTest::frames(int count) {
    for (int k = 0; k < count; ++k) {
        frame();
    }
}

void PlayWorldTest::play(double seconds) {
    // Truncates to whole frames: 0.51 s at 60 frames a second gives 30.
    frames(static_cast<int>(seconds * kFramesPerSecond));
}

std::string PlayWorldTest::takeShownImage() {
    const std::string shown = game.messenger.imageActive ? game.messenger.imageName : "";
    game.messenger = Messenger();
    return shown;
}

double PlayWorldTest::levelNow() {
    // A twentieth of a second: 44100 / 20 = 2205 sample frames.
    return levelOver(kSampleRate / 20);
}

void PlayWorldTest::playOut() {
    levelOver(kSampleRate);
}

double PlayWorldTest::levelOver(int frameCount) {
    std::vector<float> samples(2 * frameCount);
    soundDevice->render(samples.data(), frameCount);
    return channelLevel(samples, 0, 0, frameCount);
}

#include "PlayWorldTest.h"

#include <vector>  // sample buffers

#include "SoundFiles.h"                   // the level of what was rendered
#include "engine/Engine.h"                // physics, timer, sounds, settings
#include "platform/PerformanceCounter.h"  // exact frame times
#include "platform/SoundEngine.h"         // a loopback sound device

std::unique_ptr<TestWorld> PlayWorldTest::world;
int64_t PlayWorldTest::counter = 1000;
platform::SoundEngine* PlayWorldTest::soundDevice = nullptr;

void PlayWorldTest::openWorld() {
    world = std::make_unique<TestWorld>();
}

void PlayWorldTest::startPlay() {
    engine.settingManager.loadLines(
        {"PrinceSphere\tbox.qtz", "PrinceDeko\tbox.qtz", "savePoint\tbox.qtz",
         "PrinceStartPos\ttx=10,ty=3,tz=-10", "PrinceMoveForce\t0", "window_width\t256",
         "window_height\t256", "view_angle\t45", "farplane\t500",
         "InteractableModel\tbox.qtz", "InteractableDistance\t3"});
    platform::setSoundEngineFactory([] {
        std::unique_ptr<platform::SoundEngine> loopback = platform::SoundEngine::openLoopback(kSampleRate);
        soundDevice = loopback.get();
        return loopback;
    });
    engine.soundManager.init();
    platform::setSoundEngineFactory(nullptr);
    platform::setPerformanceCounterSource([] { return counter; });
    engine.timer.init();
    engine.physicEngine.init();
    game.interactionHelper.init();
    game.camera.init();
    game.terrain.init();
    game.prince.init();
    game.stateManager.state = GameState::Running;
    game.stateManager.mode = GameMode::Game;
}

void PlayWorldTest::TearDownTestSuite() {
    game.entityManager = EntityManager();
    game.terrain = Terrain();
    game.prince = Prince();
    game.princess = Princess();
    game.interactionHelper = InteractionHelper();
    delete engine.physicEngine.sdk;
    engine.physicEngine.sdk = nullptr;
    engine.physicEngine.scene = nullptr;
    platform::setPerformanceCounterSource(nullptr);
    world.reset();
}

void PlayWorldTest::frame() {
    counter += platform::queryPerformanceFrequency() / kFramesPerSecond;
    game.update();
}

void PlayWorldTest::frames(int count) {
    for (int k = 0; k < count; ++k) {
        frame();
    }
}

void PlayWorldTest::play(double seconds) {
    frames(static_cast<int>(seconds * kFramesPerSecond));
}

std::string PlayWorldTest::takeShownImage() {
    const std::string shown = game.messenger.imageActive ? game.messenger.imageName : "";
    game.messenger = Messenger();
    return shown;
}

double PlayWorldTest::levelNow() {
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

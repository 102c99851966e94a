#ifndef TESTS_PLAYWORLDTEST_H
#define TESTS_PLAYWORLDTEST_H

#include <gtest/gtest.h>  // the fixture base

#include <memory>  // the shared world
#include <string>  // lines and names

#include "TestWorld.h"     // the small flat world
#include "game/Game.h"     // the entity manager of add()

namespace platform {
class SoundEngine;
}

// A fixture for suites that play the game in the small test world: real
// physics, the ball, the camera, the interaction helper and an exact clock
// of 60 frames a second. Sounds play on a loopback device that nobody
// renders, so that every playing stays alive and can be measured. A suite
// writes its own models and sounds between openWorld() and startPlay() in
// its SetUpTestSuite; TearDownTestSuite takes it all down again.
class PlayWorldTest : public ::testing::Test {
protected:
    static constexpr int kFramesPerSecond = TestWorld::kFramesPerSecond;
    static constexpr int kSampleRate = 44100;

    // Makes the data folder, with the working folder inside it.
    static void openWorld();
    // Brings up sound, timer, physics and the game members a frame needs.
    static void startPlay();
    static void TearDownTestSuite();

    // One frame of a running world; the next physics step is then in flight.
    static void frame();
    static void frames(int count);
    static void play(double seconds);

    // Registers the entity of one line under its section, as the entity file
    // does, and returns it (null, with a failure, when the line was refused).
    template <class EntityClass>
    static EntityClass* add(const std::string& section, const std::string& line) {
        const size_t before = game.entityManager.updateList.size();
        game.entityManager.readEntities({section, line});
        EXPECT_EQ(game.entityManager.updateList.size(), before + 1) << line;
        return dynamic_cast<EntityClass*>(
            game.entityManager.getEntity(game.entityManager.updateList.back()));
    }

    // Takes the image shown since the last call ("" for none).
    static std::string takeShownImage();

    // The level of the next twentieth of a second of sound.
    static double levelNow();
    // Plays out whatever one-shots earlier tests have started.
    static void playOut();

    static std::unique_ptr<TestWorld> world;

private:
    static double levelOver(int frameCount);

    static platform::SoundEngine* soundDevice;
};

#endif

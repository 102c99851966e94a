// The editor's free camera in the shipped world, flown with the keys.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/freeglut.h>  // the editor's key

#include <cstdint>  // pixel bytes

#include "ScenarioGame.h"   // the driven game
#include "engine/Engine.h"  // ray casts
#include "game/Game.h"      // the camera

namespace {

// The share of the frame that nothing was drawn on: the black of a cleared
// window.
float blackShare(const Screenshot& shot) {
    int black = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const uint8_t* p = shot.pixel(x, y);
            black += p[0] < 4 && p[1] < 4 && p[2] < 4 ? 1 : 0;
        }
    }
    return static_cast<float>(black) / static_cast<float>(shot.width * shot.height);
}

class EditorScenarioTest : public ::testing::Test {
protected:
    void SetUp() override { ScenarioGame::start(); }
    void TearDown() override {
        if (game.stateManager.mode == GameMode::Editor) {
            ScenarioGame::pressSpecial(GLUT_KEY_F11);
            ScenarioGame::releaseSpecial(GLUT_KEY_F11);
        }
    }
};

}  // namespace

// Flown down into the lake, the eye passes under the water and would go on
// through its floor, where the ground's faces turn away from it and the
// lower half of the view stays black.
TEST_F(EditorScenarioTest, FlyingDownIntoTheLakeKeepsTheEyeAboveItsFloor) {
    ScenarioGame::pressSpecial(GLUT_KEY_F11);
    ScenarioGame::releaseSpecial(GLUT_KEY_F11);
    // Above the middle of the lake, looking steeply down into it.
    game.camera.target = Vector3(170.0f, 12.0f, -640.0f);
    game.camera.pitch = -60.0f;
    game.camera.updateRotation();
    ScenarioGame::press('w');
    ScenarioGame::play(1.0);
    ScenarioGame::release('w');
    ScenarioGame::frames(2);

    const Vector3 eye = game.camera.getEye();
    const Vector3 floor =
        engine.physicEngine.raycast(Vector3(eye.x, 1000.0f, eye.z), Vector3(0, -1, 0));
    ASSERT_LT(floor.y, static_cast<float>(game.water.waterHeight)) << "over the lake";
    EXPECT_GT(eye.y, floor.y) << "the eye under the water, above the lake's floor";
    EXPECT_LT(blackShare(ScenarioGame::shownFrame()), 0.02f);
}

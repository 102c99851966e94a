// The shipped city as a player meets it: streets to roll along between the
// houses, houses and walls that stop the ball, a gate to leave by. Places
// are those of the city map: cells 3.125 units apart, the ground of the
// city at 48 / 255 of 60 units.
#include <gtest/gtest.h>  // GoogleTest

#include <cmath>  // std::fabs

#include "CameraWatch.h"    // views glued to the ball
#include "ScenarioGame.h"   // the driven game
#include "engine/Engine.h"  // ray casts
#include "game/Game.h"      // the camera

namespace {

const float kCell = 3.125f;
const float kBallRadius = 0.5f;
const float kBallHeight = 48.0f * 60.0f / 255.0f + kBallRadius;

// The height where a ray straight down at (x, z) first meets something.
float topAt(float x, float z) {
    return engine.physicEngine.raycast(Vector3(x, 500.0f, z), Vector3(0, -1, 0)).y;
}

class CityScenarioTest : public testing::Test {
protected:
    void SetUp() override { ScenarioGame::start(); }

    // The ball at rest on the ground at (x, z), the camera behind it looking
    // along -z as at the start.
    static void placeBall(float x, float z) {
        ScenarioGame::placeBall(x, z);
        game.camera.init();
        ScenarioGame::play(0.5);
    }

    // Holds the key for the seconds and returns where the ball ends up.
    static Vector3 rollWith(unsigned char key, double seconds) {
        ScenarioGame::press(key);
        ScenarioGame::play(seconds);
        ScenarioGame::release(key);
        ScenarioGame::play(0.25);
        return ScenarioGame::ballPosition();
    }
};

}  // namespace

TEST_F(CityScenarioTest, TheBallRollsAlongAStreetBetweenHouses) {
    // The street on column 104 runs along z between two rows of blocks.
    const float street = 104 * kCell;
    const float start = -300.0f;
    placeBall(street, start);
    for (const float side : {-1.0f, 1.0f}) {
        EXPECT_GT(topAt(street + side * 8.0f, start - 20.0f), kBallHeight + 5.0f) << "houses beside";
    }
    const Vector3 end = rollWith('w', 2.5);
    EXPECT_LT(end.z, start - 6.0f) << "rolled down the street";
    EXPECT_LT(std::fabs(end.x - street), 2.0f) << "straight along it";
    EXPECT_NEAR(end.y, kBallHeight, 0.1f) << "on flat ground";
}

TEST_F(CityScenarioTest, AHouseStopsTheBall) {
    // Across the street on row 116, the front of a row of houses on row 118.
    const float houseFront = -117.5f * kCell;
    placeBall(98 * kCell, -116 * kCell);
    const Vector3 end = rollWith('w', 2.0);
    EXPECT_LT(end.z, houseFront + 2.0f) << "reached the house";
    EXPECT_GT(end.z, houseFront + kBallRadius - 0.1f) << "did not pass its front";
}

TEST_F(CityScenarioTest, TheCityWallStopsTheBall) {
    // A garden inside the north wall on row 81; backwards is towards it.
    const float wallInside = -81 * kCell - 0.8f;
    placeBall(96 * kCell, -82.7f * kCell);
    const Vector3 end = rollWith('s', 2.0);
    EXPECT_GT(end.z, wallInside - 2.0f) << "reached the wall";
    EXPECT_LT(end.z, wallInside - kBallRadius + 0.1f) << "did not pass it";
}

// What the level's route is checked with: the wall right behind the ball
// pulls the eye in for as long as the ball rests there, which the camera
// watch reports, unless the place is one where walls do so by design.
TEST_F(CityScenarioTest, TheCameraWatchSeesAWallGlueTheViewToTheBall) {
    const float x = 96 * kCell;
    const float z = -82.7f * kCell;
    placeBall(x, z);
    CameraWatch watch;
    watch.start();
    rollWith('s', 2.0);
    ScenarioGame::play(3.5);
    const CameraWatch::Stretch glued = watch.longestCloseStretch({});
    EXPECT_GT(glued.seconds, 3.0);
    EXPECT_NEAR(glued.ballAtStart.x, x, 1.0f) << "at the wall";
    const CameraWatch::Area byTheWall{x - 5.0f, z - 5.0f, x + 5.0f, z + 5.0f};
    EXPECT_EQ(watch.longestCloseStretch({byTheWall}).seconds, 0.0);
}

TEST_F(CityScenarioTest, TheBallLeavesThroughTheNorthGate) {
    const float gate = -81 * kCell;
    placeBall(128 * kCell, gate - 4.0f);
    EXPECT_GT(topAt(128 * kCell, gate), kBallHeight + 4.0f) << "under the arch";
    const Vector3 end = rollWith('s', 2.0);
    EXPECT_GT(end.z, gate + 2.0f) << "through the gate and out";
}

TEST_F(CityScenarioTest, ABallInTheRiverIsPutBackOnTheQuay) {
    placeBall(128 * kCell, -185 * kCell);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_GT(ball.y, kBallHeight - 0.5f) << "out of the river bed";
    EXPECT_GT(ball.z, -179 * kCell) << "on the quay, north of the river";
}

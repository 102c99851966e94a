// Where players saw the eye dive into the ball, the camera turned round and
// through its pitch range keeps the ball in view from afar: in the walled
// garden against its walls and in its corners, by the goal's frame and net,
// at the shed, in a street, and on the open square looking up.
#include <gtest/gtest.h>  // GoogleTest

#include "CameraWatch.h"   // the sweep
#include "ScenarioGame.h"  // the driven game

namespace {

class CameraSweepTest : public testing::Test {
protected:
    void SetUp() override { ScenarioGame::start(); }
};

}  // namespace

TEST_F(CameraSweepTest, TheEyeKeepsItsDistanceWhereverItTurns) {
    const struct {
        const char* place;
        float x;
        float z;
    } places[] = {
        {"the walled garden's north wall", 397.0f, -375.2f},
        {"the walled garden's south-east corner", 402.0f, -385.0f},
        {"the walled garden's gateway", 402.0f, -380.0f},
        {"the goal's mouth", 393.8f, -380.0f},
        {"by the goal's post", 393.6f, -382.2f},
        {"the shed's door", 407.8f, -396.0f},
        {"a street between houses", 325.0f, -300.0f},
        {"the open square", 400.0f, -400.0f},
    };
    for (const auto& p : places) {
        EXPECT_GE(CameraWatch::clearShareOfSweep(p.x, p.z), 0.75f) << p.place;
    }
}

// The mechanisms of the shipped world as a player meets them: the ferry
// over the lake, the lake that puts a fallen ball back on the jetty, the
// fan near the start.
#include <gtest/gtest.h>  // GoogleTest

#include <algorithm>  // std::min

#include "ScenarioGame.h"                // the driven game
#include "engine/Engine.h"               // the ball's actor
#include "game/Game.h"                   // the ball and the entities
#include "game/entities/MovingEntity.h"  // the ferry

namespace {

// Puts the ball at rest with its middle at the point.
void placeBall(const Vector3& middle) {
    platform::PhysicsActor* ball = game.prince.getActor()->getActor();
    const platform::PhysicsVector still;
    ball->setLinearVelocity(still);
    ball->setAngularVelocity(still);
    Matrix at;
    at.setTranslation(middle.x, middle.y - CharacterEntity::kLift, middle.z);
    game.prince.setWorldMatrix(at);
}

class MechanismScenarioTest : public testing::Test {
protected:
    void SetUp() override { ScenarioGame::start(); }
};

}  // namespace

TEST_F(MechanismScenarioTest, TheFerryCarriesTheBallAcrossTheLake) {
    auto* ferry = dynamic_cast<MovingEntity*>(game.entityManager.getEntity("Faehre"));
    ASSERT_NE(ferry, nullptr);
    const Vector3 north = ferry->baseMatrix.getTranslation();
    // Half way over the lake, the ball in the ferry's floor.
    ferry->phase = 0;
    ferry->timer = 0.5f * ferry->glideTime;
    ferry->fromIndex = 0;
    ferry->toIndex = 1;
    const Vector3 halfWay = ferry->duePlacement().getTranslation();
    EXPECT_LT(halfWay.z, north.z - 13.0f);
    // The floor lies 0.4 below the ferry's rim, its origin.
    placeBall(halfWay + Vector3(0.0f, 0.1f, 0.0f));
    float lowest = halfWay.y + 0.1f;
    const double rest = 0.5 * ferry->glideTime + 0.25;
    for (int frame = 0; frame < rest * ScenarioGame::kFramesPerSecond; ++frame) {
        ScenarioGame::frames(1);
        lowest = std::min(lowest, ScenarioGame::ballPosition().y);
    }
    const Vector3 ball = ScenarioGame::ballPosition();
    const Vector3 south = ferry->getPosition();
    EXPECT_LT(south.z, north.z - 27.0f) << "at the south jetty";
    EXPECT_NEAR(ball.x, south.x, 0.3f);
    EXPECT_NEAR(ball.z, south.z, 0.3f);
    EXPECT_GT(lowest, game.water.waterHeight + 0.5f) << "above the water all the way";
}

TEST_F(MechanismScenarioTest, ABallInTheLakeIsPutBackOnTheJetty) {
    placeBall(Vector3(190, 4, -640));
    ScenarioGame::play(1.0);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_NEAR(ball.x, 228.0f, 0.5f);
    EXPECT_NEAR(ball.z, -601.0f, 0.5f);
    EXPECT_NEAR(ball.y, 7.5f, 0.1f) << "resting on the jetty's deck";
}

TEST_F(MechanismScenarioTest, TheFanBlowsARestingBallAway) {
    placeBall(Vector3(431, 11.79f, -418));
    ScenarioGame::play(1.0);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_GT(ball.x, 432.0f) << "blown east";
    EXPECT_NEAR(ball.z, -418.0f, 0.2f);
}

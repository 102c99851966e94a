// The mechanisms of the shipped world as a player meets them: the yard
// east of the start with its gate, levers and teleporter, the ferry over
// the lake, the lake that puts a fallen ball back on the jetty, the
// teleporter home that only sailors may use, the fan near the start.
#include <gtest/gtest.h>  // GoogleTest

#include <algorithm>  // std::min

#include "ScenarioGame.h"                           // the driven game
#include "game/Game.h"                              // the ball and the entities
#include "game/entities/CollectBoxTriggerEntity.h"  // the sailor's key
#include "game/entities/DoorEntity.h"               // the yard's gate
#include "game/entities/MovingEntity.h"             // the ferry
#include "game/entities/SwitchEntity.h"             // the yard's levers

namespace {

class MechanismScenarioTest : public testing::Test {
protected:
    void SetUp() override { ScenarioGame::start(); }
};

}  // namespace

// The lever outside opens the gate that nothing else moves; the lever inside
// works the one outside; the pad in the yard sends the ball to the lake.
TEST_F(MechanismScenarioTest, TheYardsLeversWorkItsGateAndItsTeleporterLeadsToTheLake) {
    auto* gate = dynamic_cast<DoorEntity*>(game.entityManager.getEntity("Hoftor"));
    auto* outer = dynamic_cast<SwitchEntity*>(game.entityManager.getEntity("Torhebel"));
    auto* inner = dynamic_cast<SwitchEntity*>(game.entityManager.getEntity("Hofhebel"));
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(gate->open, 0);
    ScenarioGame::placeBall(435.5f, -388.0f);
    ScenarioGame::frames(1);
    ScenarioGame::tap('e');
    EXPECT_EQ(outer->on, 1);
    ScenarioGame::play(2.2);
    EXPECT_EQ(gate->angle, 90.0f) << "open";

    ASSERT_TRUE(ScenarioGame::rollTo(Vector3(440.0f, 0.0f, -383.5f), 1.0f, 10.0));
    ScenarioGame::tap('e');
    EXPECT_EQ(inner->on, 1);
    EXPECT_EQ(outer->on, 0) << "worked from inside";
    EXPECT_EQ(gate->open, 0) << "closing";
    ScenarioGame::play(0.5);
    ScenarioGame::tap('e');
    EXPECT_EQ(gate->open, 1) << "opening again";

    ASSERT_TRUE(ScenarioGame::rollTo(Vector3(443.0f, 0.0f, -385.0f), 1.0f, 10.0));
    ScenarioGame::tap('e');
    ScenarioGame::frames(1);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_NEAR(ball.x, 228.0f, 0.3f);
    EXPECT_NEAR(ball.z, -601.0f, 0.3f) << "on the lake's north jetty";
}

// Coming round the lake on foot is not enough; crossing it gives the key.
TEST_F(MechanismScenarioTest, TheTeleporterHomeTakesOnlySailors) {
    game.prince.keys.clear();
    ScenarioGame::placeBall(237.0f, -686.5f);
    ScenarioGame::frames(1);
    ScenarioGame::tap('e');
    ScenarioGame::frames(1);
    EXPECT_EQ(game.messenger.imageName, "messages/teleporter_aus.png");
    EXPECT_NEAR(ScenarioGame::ballPosition().x, 237.0f, 0.2f) << "refused";

    // Off the south jetty, into the box that gives the key once.
    dynamic_cast<CollectBoxTriggerEntity*>(game.entityManager.getEntity("Seefahrt"))->uses = 1;
    ScenarioGame::placeBall(228.0f, -680.0f);
    ScenarioGame::frames(2);
    EXPECT_EQ(game.prince.hasKey("Seefahrer"), 1);
    EXPECT_EQ(game.messenger.imageName, "messages/seefahrer.png");
    ScenarioGame::placeBall(237.0f, -686.5f);
    ScenarioGame::frames(1);
    ScenarioGame::tap('e');
    ScenarioGame::frames(1);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_NEAR(ball.x, 400.0f, 0.3f);
    EXPECT_NEAR(ball.z, -392.0f, 0.3f) << "near the start";
}

TEST_F(MechanismScenarioTest, TheFerryCarriesTheBallAcrossTheLake) {
    auto* ferry = dynamic_cast<MovingEntity*>(game.entityManager.getEntity("Faehre"));
    ASSERT_NE(ferry, nullptr);
    const Vector3 north = ferry->baseMatrix.getTranslation();
    // Half way over the lake, the ball in the ferry's floor.
    ferry->phase = 0;
    ferry->timer = 0.5f * ferry->glideTime;
    ferry->fromIndex = 0;
    ferry->toIndex = 1;
    // The ferry moves only with the ball near.
    ScenarioGame::placeBall(228.0f, -601.0f);
    ScenarioGame::frames(1);
    const Vector3 halfWay = ferry->getPosition();
    EXPECT_LT(halfWay.z, north.z - 13.0f);
    ScenarioGame::placeBall(halfWay.x, halfWay.z);
    float lowest = ScenarioGame::ballPosition().y;
    EXPECT_NEAR(lowest, halfWay.y + 0.1f, 0.01f) << "in the floor, 0.4 below the rim";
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
    ScenarioGame::placeBall(190.0f, -640.0f);
    ScenarioGame::play(1.0);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_NEAR(ball.x, 228.0f, 0.5f);
    EXPECT_NEAR(ball.z, -601.0f, 0.5f);
    EXPECT_NEAR(ball.y, 7.5f, 0.1f) << "resting on the jetty's deck";
}

TEST_F(MechanismScenarioTest, TheFanBlowsARestingBallAway) {
    ScenarioGame::placeBall(431.0f, -418.0f);
    ScenarioGame::play(1.0);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_GT(ball.x, 432.0f) << "blown east";
    EXPECT_NEAR(ball.z, -418.0f, 0.2f);
}

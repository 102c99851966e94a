// The mechanisms of the shipped world as a player meets them: the yard on
// the square with its gate, levers and teleporter, the ferry over the river
// south of the city, the teleporter home that only its passengers may use,
// the lake that puts a fallen ball back on its shore, the fan on the
// square.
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
// works the one outside; the pad in the yard sends the ball to the ferry.
TEST_F(MechanismScenarioTest, TheYardsLeversWorkItsGateAndItsTeleporterLeadsToTheFerry) {
    auto* gate = dynamic_cast<DoorEntity*>(game.entityManager.getEntity("Hoftor"));
    auto* outer = dynamic_cast<SwitchEntity*>(game.entityManager.getEntity("Torhebel"));
    auto* inner = dynamic_cast<SwitchEntity*>(game.entityManager.getEntity("Hofhebel"));
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(gate->open, 0);
    ScenarioGame::placeBall(419.5f, -376.5f);
    ScenarioGame::frames(1);
    ScenarioGame::tap('e');
    EXPECT_EQ(outer->on, 1);
    ScenarioGame::play(2.2);
    EXPECT_EQ(gate->angle, 90.0f) << "open";

    ASSERT_TRUE(ScenarioGame::rollTo(Vector3(424.0f, 0.0f, -373.0f), 1.0f, 10.0));
    ScenarioGame::tap('e');
    EXPECT_EQ(inner->on, 1);
    EXPECT_EQ(outer->on, 0) << "worked from inside";
    EXPECT_EQ(gate->open, 0) << "closing";
    ScenarioGame::play(0.5);
    ScenarioGame::tap('e');
    EXPECT_EQ(gate->open, 1) << "opening again";

    ASSERT_TRUE(ScenarioGame::rollTo(Vector3(427.0f, 0.0f, -374.5f), 1.0f, 10.0));
    ScenarioGame::tap('e');
    ScenarioGame::frames(1);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_NEAR(ball.x, 418.75f, 0.3f);
    EXPECT_NEAR(ball.z, -561.0f, 0.3f) << "on the ferry's north jetty";
}

// Coming over the bridge is not enough; the ferry gives the key.
TEST_F(MechanismScenarioTest, TheTeleporterHomeTakesOnlyFerryPassengers) {
    game.prince.keys.clear();
    ScenarioGame::placeBall(425.0f, -597.0f);
    ScenarioGame::frames(1);
    ScenarioGame::tap('e');
    ScenarioGame::frames(1);
    EXPECT_EQ(game.messenger.imageName, "messages/teleporter_aus.png");
    EXPECT_NEAR(ScenarioGame::ballPosition().x, 425.0f, 0.2f) << "refused";

    // Off the ferry onto the south jetty, into the box that gives the key
    // once.
    dynamic_cast<CollectBoxTriggerEntity*>(game.entityManager.getEntity("Faehrgast"))->uses = 1;
    ScenarioGame::placeBall(418.75f, -594.0f);
    ScenarioGame::frames(2);
    EXPECT_EQ(game.prince.hasKey("Faehrgast"), 1);
    EXPECT_EQ(game.messenger.imageName, "messages/faehrgast.png");
    ScenarioGame::placeBall(425.0f, -597.0f);
    ScenarioGame::frames(1);
    ScenarioGame::tap('e');
    ScenarioGame::frames(1);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_NEAR(ball.x, 400.0f, 0.3f);
    EXPECT_NEAR(ball.z, -392.0f, 0.3f) << "near the start";
}

TEST_F(MechanismScenarioTest, TheFerryCarriesTheBallAcrossTheRiver) {
    auto* ferry = dynamic_cast<MovingEntity*>(game.entityManager.getEntity("Faehre"));
    ASSERT_NE(ferry, nullptr);
    const Vector3 north = ferry->baseMatrix.getTranslation();
    // Half way over the river, the ball in the ferry's floor.
    ferry->phase = 0;
    ferry->timer = 0.5f * ferry->glideTime;
    ferry->fromIndex = 0;
    ferry->toIndex = 1;
    // The ferry moves only with the ball near.
    ScenarioGame::placeBall(418.75f, -561.0f);
    ScenarioGame::frames(1);
    const Vector3 halfWay = ferry->getPosition();
    EXPECT_LT(halfWay.z, north.z - 8.0f);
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
    EXPECT_LT(south.z, north.z - 17.0f) << "at the south jetty";
    EXPECT_NEAR(ball.x, south.x, 0.3f);
    EXPECT_NEAR(ball.z, south.z, 0.3f);
    EXPECT_GT(lowest, game.water.waterHeight + 0.5f) << "above the water all the way";
}

TEST_F(MechanismScenarioTest, ABallInTheLakeIsPutBackOnItsShore) {
    ScenarioGame::placeBall(190.0f, -640.0f);
    ScenarioGame::play(1.0);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_NEAR(ball.x, 210.0f, 0.5f);
    EXPECT_NEAR(ball.z, -548.0f, 0.5f);
    EXPECT_GT(ball.y, 9.0f) << "on the north shore, above the water";
}

TEST_F(MechanismScenarioTest, TheFanBlowsARestingBallAway) {
    ScenarioGame::placeBall(431.0f, -418.0f);
    ScenarioGame::play(1.0);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_GT(ball.x, 432.0f) << "blown east";
    EXPECT_NEAR(ball.z, -418.0f, 0.2f);
}

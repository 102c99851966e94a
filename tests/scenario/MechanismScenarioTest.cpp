// The mechanisms of the shipped world as a player meets them: the yard on
// the square with its gate, levers and teleporter, the ferry over the river
// south of the city, the teleporter up to the rose garden that only its
// passengers may use, the lake that puts a fallen ball back on its shore,
// the fan that guards the yard's lever until the football is in the goal.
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

// The lever outside works the one inside, which opens the gate that nothing
// else moves; the pad in the yard sends the ball to the ferry's pontoon.
TEST_F(MechanismScenarioTest, TheYardsLeversWorkItsGateAndItsTeleporterLeadsToTheFerry) {
    auto* gate = dynamic_cast<DoorEntity*>(game.entityManager.getEntity("Hoftor"));
    auto* outer = dynamic_cast<SwitchEntity*>(game.entityManager.getEntity("Torhebel"));
    auto* inner = dynamic_cast<SwitchEntity*>(game.entityManager.getEntity("Hofhebel"));
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(gate->open, 0);
    // The goal has been scored: the fan no longer guards the lever.
    game.prince.addKey("Torschuss");
    ScenarioGame::placeBall(419.5f, -376.5f);
    ScenarioGame::frames(1);
    ScenarioGame::tap('e');
    EXPECT_EQ(outer->on, 1);
    EXPECT_EQ(inner->on, 1) << "worked from outside";
    ScenarioGame::play(2.2);
    EXPECT_EQ(gate->angle, 90.0f) << "open";

    ASSERT_TRUE(ScenarioGame::rollTo(Vector3(424.0f, 0.0f, -373.0f), 1.0f, 10.0));
    ScenarioGame::tap('e');
    EXPECT_EQ(inner->on, 0);
    EXPECT_EQ(gate->open, 0) << "closing";
    ScenarioGame::play(0.5);
    ScenarioGame::tap('e');
    EXPECT_EQ(gate->open, 1) << "opening again";

    ASSERT_TRUE(ScenarioGame::rollTo(Vector3(427.0f, 0.0f, -374.5f), 1.0f, 10.0));
    ScenarioGame::tap('e');
    ScenarioGame::frames(1);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_NEAR(ball.x, 418.75f, 0.3f);
    EXPECT_NEAR(ball.z, -570.0f, 0.3f) << "on the ferry's pontoon";
}

// Coming over the bridge is not enough; the ferry gives the key.
TEST_F(MechanismScenarioTest, TheTeleporterToTheRoseGardenTakesOnlyFerryPassengers) {
    auto* passengers = dynamic_cast<CollectBoxTriggerEntity*>(game.entityManager.getEntity("Faehrgast"));
    ASSERT_NE(passengers, nullptr);
    // Off the ferry onto the south jetty, into the box that gives the key
    // once.
    passengers->uses = 1;
    game.prince.keys.clear();
    ScenarioGame::placeBall(418.75f, -594.0f);
    ScenarioGame::frames(2);
    EXPECT_EQ(game.prince.hasKey("Faehrgast"), 1);
    EXPECT_EQ(game.messenger.imageName, "messages/faehrgast.png");

    // Without the key, the pad only says so.
    game.prince.keys.clear();
    ScenarioGame::tap('e');
    ScenarioGame::frames(1);
    EXPECT_EQ(game.messenger.imageName, "messages/teleporter_aus.png");
    EXPECT_NEAR(ScenarioGame::ballPosition().z, -594.0f, 0.2f) << "refused";

    game.prince.addKey("Faehrgast");
    ScenarioGame::tap('e');
    ScenarioGame::frames(1);
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_NEAR(ball.x, 421.9f, 0.3f);
    EXPECT_NEAR(ball.z, -602.5f, 0.3f) << "in front of the rose garden";
    EXPECT_GT(ball.y, 11.0f) << "up on the bank";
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
    ScenarioGame::placeBall(418.75f, -570.0f);
    ScenarioGame::frames(1);
    const Vector3 halfWay = ferry->getPosition();
    EXPECT_LT(halfWay.z, north.z - 4.5f);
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
    EXPECT_LT(south.z, north.z - 10.5f) << "at the south jetty";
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

// Until the football is in the goal, the fan keeps a ball off the lever.
TEST_F(MechanismScenarioTest, TheFanBlowsTheBallOffTheLeverUntilTheGoal) {
    game.prince.keys.clear();
    ScenarioGame::placeBall(418.0f, -380.0f);
    ScenarioGame::play(1.0);
    EXPECT_LT(ScenarioGame::ballPosition().x, 417.0f) << "blown west";
    EXPECT_NEAR(ScenarioGame::ballPosition().z, -380.0f, 0.2f);

    game.prince.addKey("Torschuss");
    ScenarioGame::placeBall(418.0f, -380.0f);
    ScenarioGame::play(1.0);
    EXPECT_NEAR(ScenarioGame::ballPosition().x, 418.0f, 0.2f) << "the fan is off";
}

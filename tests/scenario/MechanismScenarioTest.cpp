// The mechanisms of the shipped world as a player meets them: the yard on
// the square with its gate, levers and teleporter, the ferry over the river
// south of the city, the teleporter up to the rose garden that only its
// passengers may use, the lake that puts a fallen ball back on its shore,
// the fan that guards the yard's lever until the football is in the goal.
#include <gtest/gtest.h>  // GoogleTest

#include <algorithm>   // std::min
#include <string>      // case names

#include "PlayerFrameRates.h"                       // the rates players meet
#include "ScenarioGame.h"                           // the driven game
#include "engine/Engine.h"                          // the physics ray
#include "game/Game.h"                              // the ball and the entities
#include "game/entities/CollectBoxTriggerEntity.h"  // the sailor's key
#include "game/entities/DoorEntity.h"               // the yard's gate
#include "game/entities/MovingEntity.h"             // the ferry
#include "game/entities/PushTriggerEntity.h"        // the fan
#include "game/entities/SwitchEntity.h"             // the yard's levers
#include "platform/PhysicsActor.h"                  // the ball's velocity

namespace {

class MechanismScenarioTest : public testing::Test {
protected:
    void SetUp() override { ScenarioGame::start(); }
};

float groundDistance(Vector3 a, const Vector3& b) {
    a = a - b;
    a.y = 0.0f;
    return a.length();
}

bool ballRests() {
    return ScenarioGame::ballVelocity().length() < 0.05f;
}

// The ball's middle put at (x, y, z), rolling along the ground at the
// velocity (vx, vz).
void rollBallFrom(float x, float y, float z, float vx, float vz) {
    Matrix placement;
    placement.setTranslation(x, y - CharacterEntity::kLift, z);
    game.prince.setWorldMatrix(placement);
    const float radius = 0.5f;
    platform::PhysicsActor* ball = game.prince.getActor()->getActor();
    ball->setLinearVelocity(platform::PhysicsVector{vx, 0.0f, vz});
    ball->setAngularVelocity(platform::PhysicsVector{vz / radius, 0.0f, -vx / radius});
}

MovingEntity* ferry() {
    return dynamic_cast<MovingEntity*>(game.entityManager.getEntity("Faehre"));
}

// The ferry standing at a waypoint from now on, at the start of its stand.
void standFerryAt(int waypoint) {
    MovingEntity* boat = ferry();
    boat->phase = 1;
    boat->timer = 0.0f;
    boat->fromIndex = waypoint;
    boat->toIndex = (waypoint + 1) % static_cast<int>(boat->waypoints.size());
    ScenarioGame::playWithoutDrawing(2.0 / ScenarioGame::kFramesPerSecond);
}

class MechanismAtPlayerRatesTest : public PlayerFrameRates {};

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
    ScenarioGame::placeBall(419.5f, -380.5f);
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
    EXPECT_NEAR(ball.z, -568.5f, 0.3f) << "on the ferry's pontoon";
}

// Coming over the bridge is not enough; the ferry gives the key.
TEST_F(MechanismScenarioTest, TheTeleporterToTheRoseGardenTakesOnlyFerryPassengers) {
    auto* passengers = dynamic_cast<CollectBoxTriggerEntity*>(game.entityManager.getEntity("Faehrgast"));
    ASSERT_NE(passengers, nullptr);
    // Off the ferry onto the south jetty, into the box that gives the key
    // once.
    passengers->uses = 1;
    game.prince.keys.clear();
    ScenarioGame::placeBall(418.75f, -592.5f);
    ScenarioGame::frames(2);
    EXPECT_EQ(game.prince.hasKey("Faehrgast"), 1);
    EXPECT_EQ(game.messenger.imageName, "messages/faehrgast.png");

    // Without the key, the pad only says so.
    game.prince.keys.clear();
    ScenarioGame::tap('e');
    ScenarioGame::frames(1);
    EXPECT_EQ(game.messenger.imageName, "messages/teleporter_aus.png");
    EXPECT_NEAR(ScenarioGame::ballPosition().z, -592.5f, 0.2f) << "refused";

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
    ScenarioGame::placeBall(418.75f, -568.5f);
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
    game.messenger.messages.clear();
    ScenarioGame::placeBall(418.0f, -380.0f);
    ScenarioGame::play(1.0);
    EXPECT_LT(ScenarioGame::ballPosition().x, 417.0f) << "blown west";
    EXPECT_NEAR(ScenarioGame::ballPosition().z, -380.0f, 0.2f);
    ASSERT_EQ(game.messenger.messages.size(), 1u) << "told once";
    EXPECT_EQ(game.messenger.messages[0].text, PushTriggerEntity::kPushHint);

    game.prince.addKey("Torschuss");
    ScenarioGame::placeBall(418.0f, -380.0f);
    ScenarioGame::play(1.0);
    EXPECT_NEAR(ScenarioGame::ballPosition().x, 418.0f, 0.2f) << "the fan is off";
}

// The lever and the gate that only it moves tell the player what they want.
TEST_F(MechanismScenarioTest, TheYardsLeverAndGateSayWhatTheyWant) {
    auto* lever = dynamic_cast<SwitchEntity*>(game.entityManager.getEntity("Torhebel"));
    auto* gate = dynamic_cast<DoorEntity*>(game.entityManager.getEntity("Hoftor"));
    ASSERT_NE(lever, nullptr);
    ASSERT_NE(gate, nullptr);
    game.prince.keys.clear();
    ScenarioGame::placeBall(419.5f, -380.5f);
    ScenarioGame::frames(1);
    EXPECT_EQ(game.interactionHelper.nearest, lever);
    ScenarioGame::tap('e');
    EXPECT_EQ(game.messenger.imageName, "messages/torhebel.png") << "before the goal";
    EXPECT_EQ(lever->on, 0);

    // After the goal the fan lets the ball up to the gate.
    game.prince.addKey("Torschuss");
    ScenarioGame::placeBall(419.5f, -374.5f);
    ScenarioGame::frames(1);
    EXPECT_EQ(game.interactionHelper.nearest, gate);
    ScenarioGame::tap('e');
    EXPECT_EQ(game.messenger.imageName, "messages/hoftor.png");
    EXPECT_FALSE(gate->turning) << "only the lever moves it";
}

// A player who sees the ferry arrive has time to roll aboard, and rolls
// from the landing stage into it without crossing water.
TEST_F(MechanismScenarioTest, TheFerryStandsLongAtEachLandingStageAndMeetsItWithoutWater) {
    MovingEntity* boat = ferry();
    ASSERT_NE(boat, nullptr);
    EXPECT_GE(boat->standTime, 8.0f);
    // Out of the rays' way, near enough for the ferry to move.
    ScenarioGame::placeBall(400.0f, -553.0f);
    const struct {
        int waypoint;
        const char* stage;
    } cases[] = {{0, "Ponton"}, {1, "Steg"}};
    for (const auto& c : cases) {
        standFerryAt(c.waypoint);
        const Vector3 from = game.entityManager.getEntity(c.stage)->getPosition();
        const Vector3 to = boat->getPosition();
        const int steps = 100;
        for (int step = 0; step <= steps; ++step) {
            const Vector3 point = from + (to - from) * (static_cast<float>(step) / steps);
            const Vector3 hit = engine.physicEngine.raycast(Vector3(point.x, 20.0f, point.z), Vector3(0, -1, 0));
            EXPECT_GT(hit.y, game.water.waterHeight + 0.5f) << c.stage << ": water at z " << point.z;
        }
    }
}

// Wherever the ball falls into the river once it has reached the pontoon,
// it is put back on the pontoon, where it comes to rest.
TEST_F(MechanismScenarioTest, AFallFromThePontoonOrTheFerryBringsTheBallBackToThePontoon) {
    BaseEntity* pontoon = game.entityManager.getEntity("Ponton");
    ASSERT_NE(pontoon, nullptr);
    ScenarioGame::placeBall(418.75f, -568.5f);
    ScenarioGame::frames(2);
    ASSERT_EQ(game.prince.hasKey("Ponton"), 1) << "reached the pontoon";
    const struct {
        const char* name;
        float x, y, z;
        float vx, vz;
        bool ferryHalfWay;
    } cases[] = {
        {"over the pontoon's end, the ferry away", 418.75f, 7.7f, -571.0f, 0.0f, -3.0f, false},
        {"beside the pontoon", 421.0f, 6.6f, -570.0f, 2.0f, 0.0f, false},
        {"beside the ferry half way", 422.5f, 6.6f, -581.5f, 2.5f, 0.0f, true},
    };
    for (const auto& c : cases) {
        if (c.ferryHalfWay) {
            MovingEntity* boat = ferry();
            boat->phase = 0;
            boat->timer = 0.5f * boat->glideTime;
            boat->fromIndex = 0;
            boat->toIndex = 1;
        } else {
            standFerryAt(1);
        }
        rollBallFrom(c.x, c.y, c.z, c.vx, c.vz);
        const bool back = ScenarioGame::playWithoutDrawingUntil(
            [&] {
                const Vector3 ball = ScenarioGame::ballPosition();
                return ball.y > pontoon->getPosition().y && groundDistance(ball, pontoon->getPosition()) < 3.0f &&
                       ballRests();
            },
            15.0);
        const Vector3 ball = ScenarioGame::ballPosition();
        EXPECT_TRUE(back) << c.name << ": ball at " << ball.x << ", " << ball.y << ", " << ball.z;
    }
}

// Before the pontoon, the river puts a ball back on the quay, whose wall
// keeps it from rolling down the bank again.
TEST_F(MechanismScenarioTest, ABallInTheRiverBeforeThePontoonComesToRestOnTheQuay) {
    game.prince.keys.clear();
    rollBallFrom(400.0f, 6.6f, -566.0f, 0.0f, -2.5f);
    ASSERT_TRUE(ScenarioGame::playWithoutDrawingUntil(
        [] { return ScenarioGame::ballPosition().y > 11.0f; }, 3.0))
        << "back up";
    EXPECT_TRUE(ScenarioGame::playWithoutDrawingUntil(ballRests, 10.0));
    const Vector3 ball = ScenarioGame::ballPosition();
    EXPECT_GT(ball.y, 11.0f) << "on the quay";
    EXPECT_GT(ball.z, -556.0f) << "behind its wall";
}

// Left alone, nothing but the player brings the football to the goal: the
// fan still guards the lever after twenty minutes of game time (a player
// who reads, explores or leaves the game running), at whatever frame rate
// the characters on the square move.
TEST_P(MechanismAtPlayerRatesTest, TheFanPuzzleWaitsForThePlayer) {
    game.prince.keys.clear();
    BaseEntity* football = game.entityManager.getEntity("Lederball");
    ASSERT_NE(football, nullptr);
    const Vector3 lying = football->getPosition();
    ScenarioGame::playWithoutDrawing(20 * 60);
    EXPECT_EQ(game.prince.hasKey("Torschuss"), 0) << "no goal without the player";
    EXPECT_LT(groundDistance(football->getPosition(), lying), 1.0f) << "the football lies where it lay";
    ScenarioGame::placeBall(418.0f, -380.0f);
    ScenarioGame::playWithoutDrawing(1.0);
    EXPECT_LT(ScenarioGame::ballPosition().x, 417.0f) << "the fan still blows";
}

// Rolled out of the ferry onto the south jetty, the ball stays on the
// jetty when the ferry leaves, however long the player held the key, at
// whatever frame rate.
TEST_P(MechanismAtPlayerRatesTest, OffTheFerryAtTheSouthJettyTheBallStaysOnTheJetty) {
    BaseEntity* jetty = game.entityManager.getEntity("Steg");
    ASSERT_NE(jetty, nullptr);
    for (const double held : {1.5, 2.5}) {
        standFerryAt(1);
        const Vector3 boat = ferry()->getPosition();
        ScenarioGame::placeBall(boat.x, boat.z);
        // Facing south, the jetty ahead.
        game.camera.yaw = 180.0f;
        game.camera.updateRotation();
        ScenarioGame::playWithoutDrawing(0.5);
        ScenarioGame::press('w');
        ScenarioGame::playWithoutDrawing(held);
        ScenarioGame::release('w');
        // The ferry leaves and comes back.
        ScenarioGame::playWithoutDrawing(ferry()->standTime + 2.0 * ferry()->glideTime);
        const Vector3 ball = ScenarioGame::ballPosition();
        EXPECT_GT(groundDistance(ball, ferry()->getPosition()), 3.0f) << "held " << held << " s";
        EXPECT_LT(groundDistance(ball, jetty->getPosition()), 3.5f) << "held " << held << " s: ball at " << ball.z;
        EXPECT_GT(ball.y, jetty->getPosition().y) << "on its deck";
        EXPECT_TRUE(ballRests());
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerFrameRates, MechanismAtPlayerRatesTest, testing::ValuesIn(PlayerFrameRates::allRates()),
                         PlayerFrameRates::name);

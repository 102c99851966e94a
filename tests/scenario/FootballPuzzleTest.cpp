// The walled garden's football as a new player meets it: wherever the
// football has come to rest in the garden, against a wall or in a corner
// too, a clumsy player at the frame rates a software renderer gives scores
// the goal within three minutes of game time; the gate never pushes it, and
// a football that strays or lies still away from its place goes back.
#include <gtest/gtest.h>  // GoogleTest

#include <string>     // the failures
#include <vector>     // the grid

#include "ClumsyPlayer.h"                           // the player
#include "LevelWays.h"                              // what the player knows of the garden
#include "PlayerFrameRates.h"                       // the rates it plays at
#include "ScenarioGame.h"                           // the driven game
#include "engine/Engine.h"                          // the ray down to the ground
#include "game/Game.h"                              // the ball, the entities
#include "game/ReturnRule.h"                        // how long a football may lie
#include "game/entities/CollectBoxTriggerEntity.h"  // the goal
#include "game/entities/DoorEntity.h"               // the garden's gate
#include "platform/PhysicsActor.h"                  // the football's velocity

namespace {

const char kFootball[] = "Lederball";
const char kGoalBox[] = "Torschuss";
const char kGarden[] = "Garten";
const char kGate[] = "Gartentor";
// The garden's inner half width, and the football's radius.
const float kGardenInside = 5.5f;
const float kBallRadius = 0.5f;
// The player's allowance per place, in seconds of game time.
const double kAllowance = 180.0;
template <typename Kind>
Kind* shipped(const char* name) {
    return dynamic_cast<Kind*>(game.entityManager.getEntity(name));
}

// The football put at rest with its middle a radius above the ground at
// (x, z); false where the ground there lies higher than a ball can roll
// (inside a bed or a wall).
bool putFootballAt(BaseEntity& football, float x, float z, float floor) {
    // Out of the ray's way first; the step in flight is collected so that
    // the ray sees the move.
    Matrix aside;
    aside.setTranslation(x, floor + 50.0f, z);
    football.setWorldMatrix(aside);
    engine.physicEngine.finishStep();
    const Vector3 ground = engine.physicEngine.raycast(Vector3(x, floor + 5.0f, z), Vector3(0, -1, 0));
    if (ground.y > floor + 0.7f) {
        return false;
    }
    Matrix placement;
    placement.setTranslation(x, ground.y + kBallRadius, z);
    platform::PhysicsActor* body = football.getActor()->getActor();
    body->setLinearVelocity(platform::PhysicsVector{});
    body->setAngularVelocity(platform::PhysicsVector{});
    football.setWorldMatrix(placement);
    return true;
}

// The goal not yet scored: the box fires once more, the player holds no
// goal key.
void unscore(CollectBoxTriggerEntity& box) {
    box.uses = 1;
    game.prince.removeKey(box.key);
}

class FootballPuzzleTest : public PlayerFrameRates {};

}  // namespace

TEST_P(FootballPuzzleTest, AClumsyPlayerScoresFromWhereverTheFootballLies) {
    auto* football = shipped<BaseEntity>(kFootball);
    auto* box = shipped<CollectBoxTriggerEntity>(kGoalBox);
    auto* garden = shipped<BaseEntity>(kGarden);
    auto* gate = shipped<DoorEntity>(kGate);
    ASSERT_TRUE(football && box && garden && gate);
    gate->activate(1);
    ASSERT_TRUE(ScenarioGame::playWithoutDrawingUntil([gate] { return gate->angle == gate->openAngle; }, 5.0));
    const Vector3 goal = (box->boxMin + box->boxMax) * 0.5f;
    const Vector3 middle = garden->getPosition();
    const float reach = kGardenInside - kBallRadius;
    const Vector3 gateway = gate->getPosition() + Vector3(2.5f, 0.0f, 2.0f);

    std::vector<std::string> lost;
    int places = 0;
    const float kStep = 2.0f;
    for (float x = middle.x - reach; x <= middle.x + reach + 1e-3f; x += kStep) {
        for (float z = middle.z - reach; z <= middle.z + reach + 1e-3f; z += kStep) {
            unscore(*box);
            ScenarioGame::placeBall(gateway.x, gateway.z);
            if (!putFootballAt(*football, x, z, middle.y)) {
                continue;
            }
            ++places;
            ClumsyPlayer player(static_cast<uint32_t>(places));
            player.knowTheWay(LevelWays::garden());
            const bool scored = player.pushObjectTo(
                *football, goal, [box] { return game.prince.hasKey(box->key) == 1; }, kAllowance);
            if (!scored) {
                const Vector3 at = football->getPosition();
                const Vector3 ball = ScenarioGame::ballPosition();
                lost.push_back("from " + std::to_string(x) + ", " + std::to_string(z) + ": football at " +
                               std::to_string(at.x) + ", " + std::to_string(at.z) + ", ball at " +
                               std::to_string(ball.x) + ", " + std::to_string(ball.z));
            }
        }
    }
    EXPECT_GT(places, 20);
    std::string all;
    for (const std::string& place : lost) {
        all += "\n  " + place;
    }
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << places << " places lost:" << all;
}

INSTANTIATE_TEST_SUITE_P(PlayerFrameRates, FootballPuzzleTest, testing::ValuesIn(PlayerFrameRates::slowRates()),
                         PlayerFrameRates::name);

namespace {

class FootballKeepingTest : public testing::Test {
protected:
    void SetUp() override {
        ScenarioGame::start();
        football = shipped<BaseEntity>(kFootball);
        box = shipped<CollectBoxTriggerEntity>(kGoalBox);
        ASSERT_TRUE(football && box);
        unscore(*box);
        start = shipped<BaseEntity>(kGarden)->getPosition();
        ScenarioGame::placeBall(start.x + 10.0f, start.z - 12.0f);
    }

    // How far the football lies from where it started, on the ground.
    float awayFromStart() const {
        Vector3 away = football->getPosition() - start;
        away.y = 0.0f;
        return away.length();
    }

    BaseEntity* football = nullptr;
    CollectBoxTriggerEntity* box = nullptr;
    Vector3 start = Vector3(0, 0, 0);
};

}  // namespace

// The gate swings over the lawn's slope by the gateway, where the football
// never comes to rest: opened and closed, it leaves a football at rest
// where it lay, also on the edge of the flat middle nearest to it.
TEST_F(FootballKeepingTest, TheGateNeverPushesAFootballAtRest) {
    auto* gate = shipped<DoorEntity>(kGate);
    ASSERT_NE(gate, nullptr);
    // The corners of the flat middle on the gate's side.
    for (const Vector3& offset : {Vector3(0, 0, 0), Vector3(0.9f, 0, -1.4f), Vector3(0.9f, 0, 1.4f)}) {
        ASSERT_TRUE(putFootballAt(*football, start.x + offset.x, start.z + offset.z, start.y));
        ScenarioGame::playWithoutDrawing(1.0);
        const Vector3 lying = football->getPosition();
        for (int turn = 0; turn < 2; ++turn) {
            gate->activate(1);
            ASSERT_TRUE(ScenarioGame::playWithoutDrawingUntil([gate] { return !gate->turning; }, 5.0));
        }
        EXPECT_LT((football->getPosition() - lying).length(), 0.05f) << "at " << offset.x << ", " << offset.z;
    }
    putFootballAt(*football, start.x, start.z, start.y);
}

TEST_F(FootballKeepingTest, AFootballThatStraysOrLiesStillGoesBackWithAMessage) {
    // Out of the garden onto the square: back at once.
    ASSERT_TRUE(putFootballAt(*football, start.x + 9.0f, start.z - 5.0f, start.y));
    ScenarioGame::playWithoutDrawing(0.1);
    EXPECT_LT(awayFromStart(), 0.05f) << "strayed";
    EXPECT_EQ(game.messenger.imageName, box->returnImage);

    // At rest on the level stretch before the goal: back after a while.
    game.messenger.imageName.clear();
    ASSERT_TRUE(putFootballAt(*football, start.x - 2.5f, start.z, start.y));
    ScenarioGame::playWithoutDrawing(ReturnRule::kRestSeconds - 2.0);
    EXPECT_NEAR(awayFromStart(), 2.5f, 0.1f) << "lies where it was left for a while";
    EXPECT_TRUE(game.messenger.imageName.empty());
    ScenarioGame::playWithoutDrawing(3.0);
    EXPECT_LT(awayFromStart(), 0.05f) << "then goes back";
    EXPECT_EQ(game.messenger.imageName, box->returnImage);

    // Once the goal is scored the football is the player's to leave anywhere.
    box->uses = 0;
    ASSERT_TRUE(putFootballAt(*football, start.x + 9.0f, start.z - 5.0f, start.y));
    ScenarioGame::playWithoutDrawing(ReturnRule::kRestSeconds + 2.0);
    EXPECT_GT(awayFromStart(), 9.0f);
    unscore(*box);
    putFootballAt(*football, start.x, start.z, start.y);
}

// The walled garden's football as a new player meets it: wherever the
// football has come to rest in the garden, against a wall or in a corner
// too, a clumsy player at fifteen frames a second scores the goal within
// three minutes of game time.
#include <gtest/gtest.h>  // GoogleTest

#include <algorithm>  // std::clamp
#include <cmath>      // std::fabs
#include <string>     // the failures
#include <vector>  // the grid

#include "ClumsyPlayer.h"                           // the player
#include "ScenarioGame.h"                           // the driven game
#include "engine/Engine.h"                          // the ray down to the ground
#include "game/Game.h"                              // the ball, the entities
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
// What a player sees of the garden, from its middle: its walls' outer
// faces, the gateway in the east wall with the ramp outside it, and the
// goal's mouth in the west wall.
const float kWallOutside = 5.9f;
const float kGatewayHalf = 2.0f;
const float kRampFoot = 7.9f;
const float kLeafEnd = 9.7f;
const float kGoalMouth = 3.7f;
const float kGoalHalf = 2.5f;

// The way a player takes in and around the walled garden: through its
// gateway, round its walls and round the open gate's leaf, which stands
// out from the south side of the gateway, and out of its goal by the mouth.
ClumsyPlayer::Way gardenWay(const Vector3& middle) {
    return [middle](const Vector3& ball, const Vector3& target) {
        const Vector3 b = ball - middle;
        const Vector3 t = target - middle;
        const auto inside = [](const Vector3& p) {
            return std::fabs(p.x) < kWallOutside && std::fabs(p.z) < kWallOutside;
        };
        const Vector3 inGateway = middle + Vector3(kGardenInside - 1.5f, 0.0f, 0.0f);
        const Vector3 beforeGateway = middle + Vector3(kRampFoot, 0.0f, 0.0f);
        if (inside(b) && !inside(t)) {
            const bool lined = b.x > kGardenInside - 2.0f && std::fabs(b.z) < kGatewayHalf - 0.8f;
            return lined ? beforeGateway : inGateway;
        }
        if (!inside(b) && inside(t)) {
            const bool besideLeaf = b.z < -kGatewayHalf && b.x < kLeafEnd + 1.0f;
            if (b.x >= kWallOutside && besideLeaf) {
                return middle + Vector3(kLeafEnd + 1.5f, 0.0f, b.z);
            }
            if (b.x < kWallOutside) {
                // Round the wall to the east side first.
                const float side = b.z >= 0.0f ? 1.0f : -1.0f;
                return middle + Vector3(kRampFoot, 0.0f, side * (kWallOutside + 1.5f));
            }
            const bool lined = std::fabs(b.z) < kGatewayHalf - 0.8f;
            return lined ? inGateway : beforeGateway;
        }
        const bool inGoal = b.x < -kGoalMouth && std::fabs(b.z) < kGoalHalf;
        if (inGoal && t.x > -kGoalMouth) {
            return middle + Vector3(-kGoalMouth + 1.5f, 0.0f, std::clamp(b.z, -1.5f, 1.5f));
        }
        return target;
    };
}

template <typename Kind>
Kind* shipped(const char* name) {
    return dynamic_cast<Kind*>(game.entityManager.getEntity(name));
}

// The football put at rest with its middle a radius above the ground at
// (x, z); false where the ground there lies higher than a ball can roll
// (inside a bed or a wall).
bool putFootballAt(BaseEntity& football, float x, float z, float floor) {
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

class FootballPuzzleTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ScenarioGame::start();
        ScenarioGame::setFrameRate(GetParam());
    }
    void TearDown() override { ScenarioGame::setFrameRate(ScenarioGame::kFramesPerSecond); }
};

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
            player.knowTheWay(gardenWay(middle));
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

INSTANTIATE_TEST_SUITE_P(PlayerFrameRates, FootballPuzzleTest,
                         testing::Values(15, 30, ScenarioGame::kUnevenFrames),
                         [](const testing::TestParamInfo<int>& rate) {
                             return rate.param == ScenarioGame::kUnevenFrames ? std::string("Uneven")
                                                                              : std::to_string(rate.param) + "Hz";
                         });

// The shipped level won the whole way from the start text to the princess
// by a clumsy player on a slow machine: keys held a quarter of a second or
// more, aim off by up to twenty degrees, the view swung by the mouse in
// rough strokes, at fifteen and at thirty frames a second. It knows only
// what the signposts and the level show: the stops of the way and how to
// get into and out of the walled garden. Where the ferry is missed it waits
// for the next crossing, as a person does. The camera is turned once round
// the ball at every stop.
#include <gtest/gtest.h>  // GoogleTest

#include <functional>  // conditions waited for
#include <string>      // entity names

#include "CameraWatch.h"                            // the look round at each stop
#include "ClumsyPlayer.h"                           // the player
#include "LevelStops.h"                             // where the way stops
#include "LevelWays.h"                              // the way into the garden
#include "PlayerFrameRates.h"                       // the rates it plays at
#include "ScenarioGame.h"                           // the driven game
#include "game/Game.h"                              // the state, the entities
#include "game/entities/CollectBoxTriggerEntity.h"  // the goal
#include "game/entities/CollectableEntity.h"        // the key, the flowers
#include "game/entities/DoorEntity.h"               // gates and doors
#include "game/entities/MovingEntity.h"             // the ferry
#include "game/entities/SwitchEntity.h"             // the yard's lever

namespace {

// A point of the way on the ground: (x, z), or a stop's.
const auto at = [](const auto&... place) { return LevelStops::at(place...); };
// Where the ball is, for the message of a step that failed.
const auto ballAt = [] { return ScenarioGame::ballAt(); };

// How often the player may miss the ferry before the test gives up.
const int kCrossingsAllowed = 4;
// How near a stop a player comes before looking for the arrow; nearer, it
// rolls on until the arrow shows over the thing it wants.
const float kStopReach = 1.2f;
// How near a player rolls to a thing when the arrow is not yet over it.
const float kNearEnough = 1.2f;

template <typename Kind>
Kind* shipped(const std::string& name) {
    return dynamic_cast<Kind*>(game.entityManager.getEntity(name));
}

// Whether the arrow bobs over the entity.
bool marked(BaseEntity* entity) {
    const InteractionHelper& helper = game.interactionHelper;
    return helper.nearest == entity && helper.nearestDistance < helper.interactableDistance;
}

// Rolls nearer to the entity until the arrow shows over it, as a player
// does; a few tries.
void approach(ClumsyPlayer& player, BaseEntity* entity) {
    for (int tries = 0; tries < 3; ++tries) {
        ScenarioGame::playWithoutDrawing(0.0);
        if (marked(entity)) {
            return;
        }
        player.rollTo(InteractionHelper::pointOf(entity), kNearEnough, 20.0);
    }
}

// Presses E where the arrow bobs over the entity expected, after rolling
// nearer to it until the arrow shows over it.
void useNearest(ClumsyPlayer& player, BaseEntity* expected) {
    approach(player, expected);
    ScenarioGame::playWithoutDrawing(0.0);
    EXPECT_EQ(game.interactionHelper.nearest, expected) << "the arrow is over " << expected->getName();
    EXPECT_LT(game.interactionHelper.nearestDistance, game.interactionHelper.interactableDistance)
        << "within reach of " << expected->getName() << "; " << ballAt();
    ScenarioGame::tap('e');
}

bool turnsOpen(DoorEntity& door) {
    return ScenarioGame::playWithoutDrawingUntil([&door] { return door.angle == door.openAngle; },
                                                 door.duration + 0.5);
}

void lookAround(const char* where) {
    EXPECT_GE(CameraWatch::clearShareOfFullTurn(), 0.75f) << "the eye pulled in " << where;
}

bool standingAt(const MovingEntity& ferry, int waypoint) {
    return ferry.phase == 1 && ferry.fromIndex == waypoint;
}

// Waits for the ferry to stand at the waypoint, rolls towards the target
// while it stands, and tells whether the ball is where it should be (by the
// check) when the ferry leaves.
bool rideLeg(ClumsyPlayer& player, MovingEntity& ferry, int waypoint, const std::function<Vector3()>& target,
             const std::function<bool()>& made) {
    const double crossing = 2.0 * (ferry.glideTime + ferry.standTime);
    if (!ScenarioGame::playWithoutDrawingUntil([&] { return standingAt(ferry, waypoint); }, crossing)) {
        return false;
    }
    player.rollTo(target(), 0.8f, ferry.standTime - 1.0);
    ScenarioGame::playWithoutDrawingUntil([&] { return !standingAt(ferry, waypoint); }, ferry.standTime);
    return made();
}

class ClumsyRouteTest : public PlayerFrameRates {
protected:
    void SetUp() override {}
};

}  // namespace

TEST_P(ClumsyRouteTest, AClumsyPlayerWinsTheWholeWay) {
    if (ScenarioGame::isUp()) {
        GTEST_SKIP() << "the route starts from a fresh game: run it in a process of its own";
    }
    ScenarioGame::useWindowSize(400, 300);
    ScenarioGame::launch();
    ScenarioGame::setFrameRate(GetParam());
    ASSERT_EQ(game.stateManager.state, GameState::StartText);
    ScenarioGame::tap(' ');
    ClumsyPlayer player(static_cast<uint32_t>(GetParam()));
    player.knowTheWay(LevelWays::garden());
    const double kLeg = 60.0;  // seconds of game time for a leg of the way

    // The shed, and the walled garden's key just inside its door.
    auto* shedDoor = shipped<DoorEntity>("Schuppentuer");
    auto* gardenKey = shipped<CollectableEntity>("Torschluessel");
    ASSERT_TRUE(shedDoor && gardenKey);
    ASSERT_TRUE(player.rollAlong({at(404, -398), at(LevelStops::kShedDoor)}, kStopReach, kLeg)) << ballAt();
    lookAround(LevelStops::kShedDoor.name);
    // The key shows through the open door, or, from near enough, through
    // its boards: the player takes it as soon as the arrow is over it.
    approach(player, shedDoor);
    if (!marked(gardenKey)) {
        useNearest(player, shedDoor);
        ASSERT_TRUE(turnsOpen(*shedDoor)) << "the shed opens";
    }
    useNearest(player, gardenKey);
    ASSERT_EQ(game.prince.hasKey("Torschluessel"), 1);

    // The walled garden: its gate, the flowers, the football into the goal.
    auto* gardenGate = shipped<DoorEntity>("Gartentor");
    auto* flowers = shipped<CollectableEntity>("Blumen");
    auto* goal = shipped<CollectBoxTriggerEntity>("Torschuss");
    BaseEntity* football = game.entityManager.getEntity("Lederball");
    ASSERT_TRUE(gardenGate && flowers && goal && football);
    ASSERT_TRUE(player.rollAlong({at(406, -386), at(LevelStops::kGardenGate)}, kStopReach, kLeg)) << ballAt();
    lookAround(LevelStops::kGardenGate.name);
    useNearest(player, gardenGate);
    ASSERT_TRUE(turnsOpen(*gardenGate)) << "the garden's gate opens";
    ASSERT_TRUE(player.rollAlong({at(401, -378.6f), at(LevelStops::kFlowers)}, kStopReach, kLeg)) << ballAt();
    lookAround(LevelStops::kFlowers.name);
    useNearest(player, flowers);
    ASSERT_EQ(game.prince.hasKey("Blumen"), 1);
    ASSERT_TRUE(player.pushObjectTo(*football, (goal->boxMin + goal->boxMax) * 0.5f,
                                    [] { return game.prince.hasKey("Torschuss") == 1; }, 180.0))
        << "the goal; " << ballAt();

    // The groundsman's lever opens the yard; its teleporter leads to the
    // pontoon.
    auto* lever = shipped<SwitchEntity>("Torhebel");
    auto* yardGate = shipped<DoorEntity>("Hoftor");
    BaseEntity* yardTeleporter = game.entityManager.getEntity("Faehrtor");
    ASSERT_TRUE(lever && yardGate && yardTeleporter);
    ASSERT_TRUE(player.rollAlong({at(400, -379.5f), at(405.5f, -379.5f), at(412, -382), at(LevelStops::kYardLever)},
                                 kStopReach, kLeg))
        << ballAt();
    lookAround(LevelStops::kYardLever.name);
    useNearest(player, lever);
    ASSERT_TRUE(turnsOpen(*yardGate)) << "the yard's gate opens";
    ASSERT_TRUE(
        player.rollAlong({at(415, -377), at(420.5f, -374.5f), at(LevelStops::kYardTeleporter)}, kStopReach, kLeg))
        << ballAt();
    lookAround(LevelStops::kYardTeleporter.name);
    useNearest(player, yardTeleporter);
    ScenarioGame::playWithoutDrawing(0.5);
    BaseEntity* pontoon = game.entityManager.getEntity("Ponton");
    BaseEntity* jetty = game.entityManager.getEntity("Steg");
    auto* ferry = shipped<MovingEntity>("Faehre");
    ASSERT_TRUE(pontoon && jetty && ferry);
    ASSERT_LT(ScenarioGame::groundDistance(ScenarioGame::ballPosition(), pontoon->getPosition()), 2.5f)
        << "on the pontoon";
    lookAround(LevelStops::kPontoon.name);

    // The ferry across, and off onto the south jetty. A player who misses
    // it, or falls into the river and is brought back to the pontoon, takes
    // the next one.
    const auto aboard = [ferry] {
        return ScenarioGame::groundDistance(ScenarioGame::ballPosition(), ferry->getPosition()) < 1.8f &&
               ScenarioGame::ballPosition().y > game.water.waterHeight;
    };
    const auto onTheJetty = [jetty] {
        return ScenarioGame::groundDistance(ScenarioGame::ballPosition(), jetty->getPosition()) < 3.5f &&
               ScenarioGame::ballPosition().y > jetty->getPosition().y;
    };
    bool across = false;
    for (int crossing = 0; crossing < kCrossingsAllowed && !across; ++crossing) {
        across = rideLeg(player, *ferry, 0, [ferry] { return ferry->getPosition(); }, aboard) &&
                 rideLeg(player, *ferry, 1, [] { return at(LevelStops::kSouthJetty); }, onTheJetty) &&
                 player.rollTo(at(LevelStops::kSouthJetty), kStopReach, kLeg) &&
                 game.prince.hasKey("Faehrgast") == 1;
    }
    ASSERT_TRUE(across) << "across the river; " << ballAt();
    lookAround(LevelStops::kSouthJetty.name);
    useNearest(player, game.entityManager.getEntity("Gartenweg"));
    ScenarioGame::playWithoutDrawing(0.5);
    ASSERT_GT(ScenarioGame::ballPosition().y, 11.0f) << "up on the bank";

    // The rose garden's gate opens for the flowers; the princess wins it.
    auto* roseGate = shipped<DoorEntity>("Rosentor");
    ASSERT_TRUE(roseGate);
    ASSERT_TRUE(player.rollTo(at(LevelStops::kRoseGate), kStopReach, kLeg)) << ballAt();
    lookAround(LevelStops::kRoseGate.name);
    useNearest(player, roseGate);
    ASSERT_TRUE(turnsOpen(*roseGate)) << "the rose garden's gate opens";
    ASSERT_TRUE(player.rollAlong({at(419.6f, -605), at(419.6f, -609.5f), at(LevelStops::kPrincess)}, kStopReach, kLeg))
        << ballAt();
    lookAround(LevelStops::kPrincess.name);
    useNearest(player, &game.princess);
    EXPECT_EQ(game.stateManager.state, GameState::Won);
}

INSTANTIATE_TEST_SUITE_P(PlayerFrameRates, ClumsyRouteTest, testing::ValuesIn(PlayerFrameRates::slowRates()),
                         PlayerFrameRates::name);

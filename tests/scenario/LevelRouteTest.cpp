// The shipped level played to the win as a player plays it, from the start
// text to the won screen: only keys, "e" and the mouse move the ball, on
// the exact clock. Each step is checked as it happens; the camera is
// watched all the way for a view glued to the ball, and turned once round
// the ball at every place where the player stops to act.
#include <gtest/gtest.h>  // GoogleTest

#include <algorithm>   // std::min
#include <functional>  // conditions waited for
#include <string>      // entity names

#include "CameraWatch.h"                      // the camera trap
#include "LevelStops.h"                       // where the way stops
#include "ScenarioGame.h"                     // the driven game
#include "Steering.h"                         // rolling as a player does
#include "engine/Engine.h"                    // models, settings
#include "game/Game.h"                        // the state, the messenger, the entities
#include "game/entities/CollectBoxTriggerEntity.h"  // the goal
#include "game/entities/CollectableEntity.h"  // the lantern, the key, the flowers
#include "game/entities/DoorEntity.h"         // gates and doors
#include "game/entities/MovingEntity.h"       // the ferry
#include "game/entities/SwitchEntity.h"       // the yard's levers

namespace {

// A point of the way on the ground: (x, z), or a stop's.
const auto at = [](const auto&... place) { return LevelStops::at(place...); };
// Where the ball is, for the message of a step that failed.
const auto ballAt = [] { return ScenarioGame::ballAt(); };

template <typename Kind>
Kind* shipped(const std::string& name) {
    return dynamic_cast<Kind*>(game.entityManager.getEntity(name));
}

// Plays frames until the condition holds; false when the seconds ran out.
bool playUntil(const std::function<bool()>& holds, double seconds) {
    for (int frame = 0; frame < seconds * ScenarioGame::kFramesPerSecond; ++frame) {
        if (holds()) {
            return true;
        }
        ScenarioGame::frames(1);
    }
    return holds();
}

bool turnsOpen(DoorEntity& door) {
    return playUntil([&door] { return door.angle == door.openAngle; }, door.duration + 0.5);
}

// Uses what the arrow bobs over, which must be the entity expected.
void useNearest(BaseEntity* expected) {
    ScenarioGame::frames(1);
    EXPECT_EQ(game.interactionHelper.nearest, expected) << "the arrow is over " << expected->getName();
    EXPECT_LT(game.interactionHelper.nearestDistance, game.interactionHelper.interactableDistance)
        << "within reach of " << expected->getName();
    ScenarioGame::tap('e');
}

// How much of the stretch where the won screen writes its golden title is
// that gold; the screen keeps its 1024 x 768 pixels in the middle of the
// window.
float wonTitleShare(const Screenshot& shot) {
    const int left = (shot.width - 1024) / 2;
    const int top = (shot.height - 768) / 2;
    int gold = 0;
    int all = 0;
    for (int y = 60; y < 112; y += 2) {
        for (int x = 340; x < 680; x += 2) {
            const uint8_t* p = shot.pixel(left + x, top + y);
            gold += (p[0] > 200 && p[1] > 150 && p[2] < 140) ? 1 : 0;
            ++all;
        }
    }
    return static_cast<float>(gold) / static_cast<float>(all);
}

}  // namespace

TEST(LevelRouteTest, FromTheStartTextToThePrincess) {
    if (ScenarioGame::isUp()) {
        // The test command runs every scenario in a process of its own.
        GTEST_SKIP() << "the route starts from a fresh game: run it in a process of its own";
    }
    // The software renderer pays per pixel: the route is played in a small
    // window, the won screen checked at the shipped size.
    ScenarioGame::useWindowSize(400, 300);
    ScenarioGame::launch();
    ASSERT_EQ(game.stateManager.state, GameState::StartText);
    CameraWatch camera;
    camera.start();
    ScenarioGame::tap(' ');
    ASSERT_EQ(game.stateManager.state, GameState::Running);

    // At every place where the player stops to act, the eye has room to
    // look round the ball.
    const auto lookAround = [](const char* where) {
        EXPECT_GE(CameraWatch::clearShareOfFullTurn(), 0.75f) << "the eye pulled in " << where;
    };
    const auto lookAroundAt = [&lookAround](const LevelStops::Stop& stop) { lookAround(stop.name); };

    // The lantern by the shed: taken, it keeps the shed shut; hung back, the
    // shed opens.
    auto* lantern = shipped<CollectableEntity>("Handlaterne");
    auto* shedDoor = shipped<DoorEntity>("Schuppentuer");
    ASSERT_TRUE(lantern && shedDoor);
    const Vector3 atLantern = at(LevelStops::kLantern);
    const Vector3 atShedDoor = at(LevelStops::kShedDoor);
    ASSERT_TRUE(Steering::rollAlong({at(404, -398), atLantern}, 0.5f, 10.0)) << ballAt();
    lookAroundAt(LevelStops::kLantern);
    useNearest(lantern);
    EXPECT_EQ(game.prince.hasKey("Handlaterne"), 1);
    EXPECT_EQ(lantern->getModel(), engine.modelManager.getModel("laternenpfahl_leer.qtz"));
    ASSERT_TRUE(Steering::rollTo(atShedDoor, 0.3f, 6.0)) << ballAt();
    lookAroundAt(LevelStops::kShedDoor);
    useNearest(shedDoor);
    EXPECT_EQ(game.messenger.imageName, "messages/keine_laterne.png");
    EXPECT_FALSE(shedDoor->turning) << "a held lantern keeps the shed shut";
    ASSERT_TRUE(Steering::rollTo(atLantern, 0.5f, 6.0)) << ballAt();
    useNearest(lantern);
    EXPECT_EQ(game.prince.hasKey("Handlaterne"), 0);
    ASSERT_TRUE(Steering::rollTo(atShedDoor, 0.3f, 6.0)) << ballAt();
    useNearest(shedDoor);
    ASSERT_TRUE(turnsOpen(*shedDoor)) << "the shed opens";

    // Inside the door, the key of the walled garden, out of reach while the
    // door is shut.
    auto* gardenKey = shipped<CollectableEntity>("Torschluessel");
    ASSERT_TRUE(gardenKey);
    ASSERT_TRUE(Steering::rollTo(at(LevelStops::kShedDoorway), 0.3f, 6.0)) << ballAt();
    lookAroundAt(LevelStops::kShedDoorway);
    useNearest(gardenKey);
    EXPECT_EQ(game.prince.hasKey("Torschluessel"), 1);
    EXPECT_EQ(game.messenger.imageName, "messages/schluessel.png");

    // The fan by the yard's lever blows the ball away from it.
    auto* outerLever = shipped<SwitchEntity>("Torhebel");
    auto* innerLever = shipped<SwitchEntity>("Hofhebel");
    auto* yardGate = shipped<DoorEntity>("Hoftor");
    ASSERT_TRUE(outerLever && innerLever && yardGate);
    const float reach = engine.settingManager.getFloat("InteractableDistance");
    const Vector3 lever = outerLever->getPosition();
    ASSERT_TRUE(Steering::rollAlong({at(407.5f, -395.5f), at(411, -387)}, 1.0f, 12.0)) << ballAt();
    float nearest = ScenarioGame::groundDistance(ScenarioGame::ballPosition(), lever);
    for (int frame = 0; frame < 4 * ScenarioGame::kFramesPerSecond; ++frame) {
        Steering::pushTowards(lever, 4.0f);
        nearest = std::min(nearest, ScenarioGame::groundDistance(ScenarioGame::ballPosition(), lever));
    }
    Steering::releaseAll();
    EXPECT_GT(nearest, reach + 0.5f) << "blown back";

    // The garden's gate opens with the key; the flowers inside are picked.
    auto* gardenGate = shipped<DoorEntity>("Gartentor");
    auto* flowers = shipped<CollectableEntity>("Blumen");
    ASSERT_TRUE(gardenGate && flowers);
    ASSERT_TRUE(Steering::rollAlong({at(406, -386), at(LevelStops::kGardenGate)}, 0.4f, 20.0)) << ballAt();
    lookAroundAt(LevelStops::kGardenGate);
    useNearest(gardenGate);
    ASSERT_TRUE(turnsOpen(*gardenGate)) << "the garden's gate opens";
    ASSERT_TRUE(Steering::rollAlong({at(401, -378.6f), at(LevelStops::kFlowers)}, 0.5f, 8.0)) << ballAt();
    lookAroundAt(LevelStops::kFlowers);
    useNearest(flowers);
    EXPECT_EQ(game.prince.hasKey("Blumen"), 1);
    EXPECT_EQ(game.messenger.imageName, "messages/blumen.png");
    EXPECT_LT(flowers->getPosition().length(), 1e-3f) << "taken away";

    // The football lies in the middle of the garden: pushed into the goal at
    // its back, it stops the fan.
    BaseEntity* football = game.entityManager.getEntity("Lederball");
    auto* goalBox = shipped<CollectBoxTriggerEntity>("Torschuss");
    ASSERT_TRUE(football && goalBox);
    const auto footballAt = [football] {
        return "football at " + std::to_string(football->getPosition().x) + ", " +
               std::to_string(football->getPosition().z);
    };
    ASSERT_TRUE(Steering::pushObjectTo(
        *football, (goalBox->boxMin + goalBox->boxMax) * 0.5f, [] { return game.prince.hasKey("Torschuss") == 1; },
        25.0))
        << footballAt();
    EXPECT_EQ(game.messenger.imageName, "messages/tor.png");

    // The lever now, out through the gateway: it works the one inside the
    // yard, which opens the gate.
    ASSERT_TRUE(Steering::rollAlong({at(400, -379.5f), at(405.5f, -379.5f), at(412, -382), at(LevelStops::kYardLever)},
                                    0.5f, 20.0))
        << ballAt();
    lookAroundAt(LevelStops::kYardLever);
    useNearest(outerLever);
    EXPECT_EQ(outerLever->on, 1);
    EXPECT_EQ(innerLever->on, 1) << "the chain";
    ASSERT_TRUE(turnsOpen(*yardGate)) << "the yard's gate opens";

    // The yard's teleporter puts the ball on the pontoon in the river.
    auto* yardTeleporter = game.entityManager.getEntity("Faehrtor");
    ASSERT_TRUE(yardTeleporter);
    ASSERT_TRUE(Steering::rollAlong({at(415, -377), at(420.5f, -374.5f), at(LevelStops::kYardTeleporter)}, 0.5f, 12.0))
        << ballAt();
    lookAroundAt(LevelStops::kYardTeleporter);
    useNearest(yardTeleporter);
    ScenarioGame::frames(1);
    const Vector3 pontoon = game.entityManager.getEntity("Ponton")->getPosition();
    EXPECT_LT(ScenarioGame::groundDistance(ScenarioGame::ballPosition(), pontoon), 2.0f) << "on the pontoon";
    EXPECT_EQ(game.messenger.imageName, "messages/ponton.png");
    ScenarioGame::play(0.5);
    lookAroundAt(LevelStops::kPontoon);

    // The save point here. Pushed off the pontoon while the ferry is away,
    // the ball falls into the river and comes back on the pontoon, where
    // it stays; the save point brings it back to where it was saved.
    auto* ferry = shipped<MovingEntity>("Faehre");
    ASSERT_TRUE(ferry);
    const auto standingAt = [ferry](int waypoint) { return ferry->phase == 1 && ferry->fromIndex == waypoint; };
    ScenarioGame::tap('1');
    ASSERT_TRUE(game.prince.hasSavePoint);
    const Vector3 saved = ScenarioGame::ballPosition();
    ASSERT_TRUE(ScenarioGame::playWithoutDrawingUntil([&] { return standingAt(1); },
                                                      2.0 * (ferry->glideTime + ferry->standTime)));
    ASSERT_TRUE(playUntil(
        [] {
            Steering::pushTowards(at(418.75f, -580), 4.0f);
            return ScenarioGame::ballPosition().y < game.water.waterHeight;
        },
        4.0))
        << "fell in; " << ballAt();
    Steering::releaseAll();
    ASSERT_TRUE(ScenarioGame::playWithoutDrawingUntil(
        [&] {
            return ScenarioGame::groundDistance(ScenarioGame::ballPosition(), pontoon) < 3.0f &&
                   ScenarioGame::ballVelocity().length() < 0.05f;
        },
        12.0))
        << "back at rest on the pontoon; " << ballAt();
    EXPECT_GT(ScenarioGame::ballPosition().y, pontoon.y) << "on its deck";
    ScenarioGame::tap('2');
    EXPECT_LT((ScenarioGame::ballPosition() - saved).length(), 0.05f) << "back at the save point";

    // The ferry: on board while it stands at the pontoon, over the water,
    // off at the south jetty into the box that gives the passenger's key.
    ASSERT_TRUE(ScenarioGame::playWithoutDrawingUntil(
        [&] { return standingAt(0) && ferry->timer < ferry->standTime - 6.0f; },
        2.0 * (ferry->glideTime + ferry->standTime)));
    ASSERT_TRUE(Steering::rollTo(ferry->getPosition(), 0.8f, 3.0)) << ballAt();
    EXPECT_TRUE(standingAt(0)) << "on board before it leaves";
    lookAround("on the ferry");
    bool aboard = true;
    float lowest = ScenarioGame::ballPosition().y;
    ASSERT_TRUE(ScenarioGame::playWithoutDrawingUntil(
        [&] {
            aboard = aboard && ScenarioGame::groundDistance(ScenarioGame::ballPosition(), ferry->getPosition()) < 1.6f;
            lowest = std::min(lowest, ScenarioGame::ballPosition().y);
            return standingAt(1);
        },
        ferry->standTime + ferry->glideTime + 1.0));
    EXPECT_TRUE(aboard) << "carried in the ferry's floor";
    EXPECT_GT(lowest, game.water.waterHeight + 0.5f) << "above the water all the way";
    auto* southTeleporter = game.entityManager.getEntity("Gartenweg");
    ASSERT_TRUE(southTeleporter);
    ASSERT_TRUE(Steering::rollTo(at(LevelStops::kSouthJetty), 0.3f, 4.0)) << ballAt();
    EXPECT_EQ(game.prince.hasKey("Faehrgast"), 1);
    EXPECT_EQ(game.messenger.imageName, "messages/faehrgast.png");
    lookAroundAt(LevelStops::kSouthJetty);
    useNearest(southTeleporter);
    ScenarioGame::frames(1);
    EXPECT_GT(ScenarioGame::ballPosition().y, 11.0f) << "up on the bank";

    // The rose garden's gate opens for the flowers; the princess wins it.
    auto* roseGate = shipped<DoorEntity>("Rosentor");
    ASSERT_TRUE(roseGate);
    ASSERT_TRUE(Steering::rollTo(at(LevelStops::kRoseGate), 0.3f, 5.0)) << ballAt();
    lookAroundAt(LevelStops::kRoseGate);
    useNearest(roseGate);
    ASSERT_TRUE(turnsOpen(*roseGate)) << "the rose garden's gate opens";
    ASSERT_TRUE(Steering::rollAlong({at(419.6f, -605), at(419.6f, -609.5f), at(LevelStops::kPrincess)},
                                    0.5f, 8.0)) << ballAt();
    lookAroundAt(LevelStops::kPrincess);
    ASSERT_TRUE(ScenarioGame::resizeWindow(1024, 768));
    useNearest(&game.princess);
    EXPECT_EQ(game.stateManager.state, GameState::Won);
    EXPECT_EQ(game.messenger.imageName, "messages/prinzessin.png");
    ScenarioGame::frames(1);
    EXPECT_GT(wonTitleShare(ScenarioGame::shownFrame()), 0.2f) << "the won screen";

    // Nothing glued the view to the ball for long, except where walls and
    // roofs pull it in by design.
    const CameraWatch::Stretch glued = camera.longestCloseStretch({});
    EXPECT_LE(glued.seconds, 3.0) << "eye close to the ball from " << glued.ballAtStart.x << ", "
                                  << glued.ballAtStart.z << " (" << glued.nearestCharacter << ")";
}

// Collectables, doors and the princess in a small world with real physics:
// what the player's key activations and a switch's do to keys, models,
// images, sounds and actors.
#include <gtest/gtest.h>  // GoogleTest

#include <string>   // lines and names
#include <vector>   // steps

#include "LogCapture.h"                       // "stop sound"
#include "PlayWorldTest.h"                    // the small flat world in play
#include "SoundFiles.h"                       // the sounds the entities play
#include "TestModels.h"                       // box parts
#include "engine/BinaryModelFile.h"           // a door leaf hinged at its edge
#include "engine/Engine.h"                    // physics, timer, sounds, queue
#include "engine/Model.h"                     // the leaf's part
#include "game/Game.h"                        // the frame, the player, the messenger
#include "game/entities/CollectableEntity.h"  // items
#include "game/entities/DoorEntity.h"         // doors
#include "platform/SoundInstance.h"           // playings alive

namespace {

const float kGround = TestWorld::kGroundHeight;

// A leaf 2 wide, 2 high and 0.2 thick, hinged at its foot on the origin and
// reaching along +x.
std::string leafModelFile() {
    GeometryBuffer part = boxPart(1.0f, 1.0f, 0.1f);
    for (int i = 0; i < part.vertexCount; ++i) {
        part.vertices[3 * i] += 1.0f;
        part.vertices[3 * i + 1] += 1.0f;
    }
    Model model;
    model.buffers.push_back(part);
    return BinaryModelFile::encode(model);
}

// The test world with its leaf, other model and sounds, built once for the
// suite.
class DoorsAndItemsTest : public PlayWorldTest {
protected:
    static void SetUpTestSuite() {
        openWorld();
        world->dir.writeFile("data/models/leaf.qtz", leafModelFile());
        world->dir.writeFile("data/models/other.qtz", boxModelFile(0.3f, 0.3f, 0.3f));
        writeSoundFile(world->dir.path() + "/data/sounds/chime.wav", {});
        writeSoundFile(world->dir.path() + "/data/sounds/creak.wav", {});
        startPlay();
    }

    void SetUp() override {
        game.prince.keys.clear();
        game.messenger = Messenger();
        game.stateManager.state = GameState::Running;
    }
};

}  // namespace

// Each activation of an item: the key held afterwards, its model, the image
// shown, and how many one-shot sounds it has started in all.
TEST_F(DoorsAndItemsTest, CollectablesRunTheirActionsAndUses) {
    struct Step {
        int held;
        const char* model;
        const char* image;
        int sounds;
    };
    const struct {
        const char* what;
        const char* columns;  // from the action on
        std::vector<Step> steps;
    } cases[] = {
        {"a plain item used once",
         "TAKE\t1\tgot.png\tempty.png",
         {{1, "other.qtz", "got.png", 0}, {1, "other.qtz", "empty.png", 0}}},
        {"a switch used three times, with its sound",
         "SWITCH\t3\tgot.png\tempty.png\t2DPLAY\tchime.wav",
         {{1, "other.qtz", "", 1},
          {0, "box.qtz", "", 1},
          {1, "other.qtz", "", 2},
          {1, "other.qtz", "empty.png", 2}}},
        {"an item that removes itself",
         "REMOVE\t1\tgot.png\tempty.png",
         {{1, "other.qtz", "got.png", 0}, {1, "other.qtz", "empty.png", 0}}},
        {"an item without uses",
         "TAKE\t0\tgot.png\tempty.png",
         {{0, "box.qtz", "empty.png", 0}, {0, "box.qtz", "empty.png", 0}}},
        {"an item that never runs out",
         "TAKE\t-1\tgot.png\tempty.png",
         {{1, "box.qtz", "got.png", 0},
          {1, "box.qtz", "got.png", 0},
          {1, "box.qtz", "got.png", 0}}},
        {"a switch of 11 columns is silent",
         "SWITCH\t2\tgot.png\tempty.png\t2DPLAY",
         {{1, "other.qtz", "", 0}, {0, "other.qtz", "", 0}}},
        {"only 2DPLAY sounds from an item",
         "SWITCH\t2\tgot.png\tempty.png\t3DLOOP\tchime.wav",
         {{1, "other.qtz", "", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game.prince.keys.clear();
        CollectableEntity* item = add<CollectableEntity>(
            "[COLLECTABLE]",
            std::string("Item\tbox.qtz\tother.qtz\tNONE\ttx=20,ty=2,tz=-20\tgold\t") + c.columns);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isInteractable());
        const int liveAtStart = platform::SoundInstance::getLiveCount();
        for (const Step& step : c.steps) {
            item->activate(0);
            EXPECT_EQ(game.prince.hasKey("gold"), step.held);
            EXPECT_EQ(item->getModel(), engine.modelManager.getModel(step.model));
            EXPECT_EQ(takeShownImage(), step.image);
            EXPECT_EQ(platform::SoundInstance::getLiveCount() - liveAtStart, step.sounds);
        }
    }
}

// Moved while a physics step is in flight, an item reads back at its new
// place at once, and stays there once the step is collected.
TEST_F(DoorsAndItemsTest, ARemovingItemGoesToTheOriginWithItsActor) {
    CollectableEntity* item = add<CollectableEntity>(
        "[COLLECTABLE]",
        "Crown\tbox.qtz\tother.qtz\tMESH\ttx=20,ty=4,tz=-24\tcrown\tREMOVE\t1\tgot.png\tempty.png");
    ASSERT_NE(item->getActor(), nullptr);
    frame();
    ASSERT_TRUE(engine.physicEngine.isStepPending());
    item->activate(1);
    EXPECT_EQ(game.prince.hasKey("crown"), 1);
    EXPECT_EQ(item->getPosition().length(), 0.0f) << "at once";
    EXPECT_EQ(takeShownImage(), "got.png");
    frames(2);
    EXPECT_EQ(item->getPosition().length(), 0.0f) << "after the step";
    EXPECT_TRUE(item->isInteractable()) << "still there to say it is used up";
}

TEST_F(DoorsAndItemsTest, TheBallReadsBackWhereItWasPutWhileAStepIsInFlight) {
    frames(2);
    ASSERT_TRUE(engine.physicEngine.isStepPending());
    Matrix there;
    there.setTranslation(40.0f, kGround, -40.0f);
    game.prince.setWorldMatrix(there);
    EXPECT_EQ(game.prince.getPosition().x, 40.0f);
    EXPECT_EQ(game.prince.getPosition().y, kGround + 0.5f);
    EXPECT_EQ(game.prince.getWorldMatrix().m[14], -40.0f);
    frame();
    EXPECT_NEAR(game.prince.getPosition().x, 40.0f, 1e-3);
    EXPECT_NEAR(game.prince.getPosition().z, -40.0f, 1e-3);
}

// 0 to 90 degrees in 2 seconds: 45 degrees per second, from where the door
// stands when it is sent back.
TEST_F(DoorsAndItemsTest, ADoorTurnsAtItsRateAndCanBeSentBackHalfWay) {
    DoorEntity* door = add<DoorEntity>(
        "[DOOR]", "Door\tleaf.qtz\ttx=30,ty=2,tz=-36,ry=30\tY\t2\t0\t90\tNO_KEY\tNO_KEY\tno.png");
    ASSERT_NE(door->getActor(), nullptr);
    EXPECT_TRUE(door->isInteractable());
    EXPECT_EQ(door->angle, 0.0f);
    const Matrix base = door->baseMatrix;
    door->activate(0);
    EXPECT_TRUE(door->turning);
    frames(kFramesPerSecond);
    EXPECT_NEAR(door->angle, 45.0f, 0.01f);
    frames(kFramesPerSecond);
    EXPECT_NEAR(door->angle, 90.0f, 0.01f);
    EXPECT_TRUE(door->turning) << "a step that lands on the end turns one more frame";
    frame();
    EXPECT_EQ(door->angle, 90.0f);
    EXPECT_FALSE(door->turning);
    Matrix quarter;
    quarter.setRotationY(90.0f);
    const Matrix open = base.multiply(quarter);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(door->getWorldMatrix().m[i], open.m[i], 1e-4) << "element " << i;
    }
    frames(kFramesPerSecond);
    EXPECT_EQ(door->angle, 90.0f) << "at rest";

    door->activate(0);
    frames(kFramesPerSecond);
    EXPECT_NEAR(door->angle, 45.0f, 0.01f);
    door->activate(0);
    EXPECT_EQ(door->open, 1);
    frames(kFramesPerSecond + 1);
    EXPECT_FALSE(door->turning) << "back from half way in half the time";
    EXPECT_EQ(door->angle, 90.0f);
}

TEST_F(DoorsAndItemsTest, KeysLetThePlayerMoveADoorASwitchNeedsNone) {
    const struct {
        const char* key;
        const char* blockingKey;
        std::vector<const char*> held;
        bool moves;
    } cases[] = {
        {"NO_KEY", "NO_KEY", {}, true},
        {"red", "NO_KEY", {}, false},
        {"red", "NO_KEY", {"red"}, true},
        {"NO_KEY", "lamp", {}, true},
        {"NO_KEY", "lamp", {"lamp"}, false},
        {"red", "lamp", {"red", "lamp"}, false},
        {"IMPOSSIBLE", "NO_KEY", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.blockingKey);
        game.prince.keys.clear();
        for (const char* key : c.held) {
            game.prince.addKey(key);
        }
        DoorEntity* door = add<DoorEntity>(
            "[DOOR]", std::string("Door\tleaf.qtz\ttx=50,ty=2,tz=-50\tX\t1\t0\t-90\t") + c.key +
                          "\t" + c.blockingKey + "\tlocked.png");
        EXPECT_EQ(door->isInteractable(), std::string(c.key) != "IMPOSSIBLE");
        game.messenger.messages.clear();
        door->activate(0);
        EXPECT_EQ(door->turning, c.moves);
        ASSERT_EQ(game.messenger.messages.size(), c.moves ? 1u : 0u) << "the player who moved it is told";
        if (c.moves) {
            EXPECT_EQ(game.messenger.messages.back().text, DoorEntity::kOpeningHint);
            door->activate(0);
            EXPECT_EQ(game.messenger.messages.back().text, DoorEntity::kClosingHint);
        }
        EXPECT_EQ(takeShownImage(), c.moves ? "" : "locked.png");
        // A given-up key counts as not held.
        for (const char* key : c.held) {
            game.prince.removeKey(key);
        }
        DoorEntity* switched = add<DoorEntity>(
            "[DOOR]", std::string("Door\tleaf.qtz\ttx=50,ty=2,tz=-50\tZ\t1\t0\t90\t") + c.key +
                          "\t" + c.blockingKey + "\tlocked.png");
        switched->activate(1);
        EXPECT_TRUE(switched->turning) << "a switch needs no key";
        EXPECT_TRUE(game.messenger.messages.empty()) << "the switch shows its own image";
        EXPECT_EQ(takeShownImage(), "");
    }
}

// Without a rate (no time, or no way to go) a door goes to its end at once
// and its loop stops; a looping door plays one loop for a whole turn.
TEST_F(DoorsAndItemsTest, DoorSoundsLastTheirTurn) {
    const struct {
        const char* what;
        const char* turn;  // seconds, closed and open angle
        int framesToRest;
    } cases[] = {
        {"a turn of one second", "1\t0\t60", kFramesPerSecond + 1},
        {"no time", "0\t0\t60", 1},
        {"a negative time", "-2\t0\t60", 1},
        {"no way to go", "1\t45\t45", 1},
    };
    playOut();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DoorEntity* door = add<DoorEntity>(
            "[DOOR]", std::string("Loud\tleaf.qtz\ttx=12,ty=2,tz=-50\tY\t") + c.turn +
                          "\tNO_KEY\tNO_KEY\tno.png\t3DLOOP\tcreak.wav");
        int stops = 0;
        double once = 0.0;
        double beforeReversals = 0.0;
        double afterReversals = 0.0;
        {
            LogCapture log;
            door->activate(0);
            once = levelNow();
            int rest = c.framesToRest;
            if (rest > 1) {
                frames(rest / 2);
                rest -= rest / 2;
                beforeReversals = levelNow();
                door->activate(0);
                door->activate(0);
                afterReversals = levelNow();
            }
            frames(rest);
            stops = log.count("stop sound");
        }
        EXPECT_GT(once, 0.01);
        if (c.framesToRest > 1) {
            // A second loop would double the level.
            EXPECT_NEAR(afterReversals, beforeReversals, 0.25 * beforeReversals)
                << "one loop however often it is sent";
        }
        EXPECT_FALSE(door->turning);
        EXPECT_EQ(door->angle, door->openAngle);
        EXPECT_EQ(levelNow(), 0.0) << "the loop ended with the turn";
        EXPECT_EQ(stops, 1);
    }
    // A door that plays once per activation.
    DoorEntity* door = add<DoorEntity>(
        "[DOOR]",
        "Quiet\tleaf.qtz\ttx=12,ty=2,tz=-56\tY\t1\t0\t60\tNO_KEY\tNO_KEY\tno.png\t2DPLAY\t"
        "creak.wav");
    const int liveAtStart = platform::SoundInstance::getLiveCount();
    int stops = 0;
    {
        LogCapture log;
        door->activate(0);
        door->activate(0);
        frames(2);
        stops = log.count("stop sound");
    }
    EXPECT_EQ(platform::SoundInstance::getLiveCount(), liveAtStart + 2);
    EXPECT_EQ(stops, 0);
}

// A line short of the columns its class reads makes no entity and is
// named in the log; the optional sound pair may be left out.
TEST_F(DoorsAndItemsTest, ShortLinesAreRejectedWithALogLine) {
    const struct {
        const char* section;
        const char* line;
    } cases[] = {
        {"[DOOR]", "Short\tleaf.qtz\ttx=1,ty=2,tz=-1\tY\t1\t0\t90\tNO_KEY\tNO_KEY"},
        {"[COLLECTABLE]",
         "Short\tbox.qtz\tother.qtz\tNONE\ttx=1,ty=2,tz=-1\tgold\tTAKE\t1\tgot.png"},
    };
    for (const auto& c : cases) {
        const size_t before = game.entityManager.entities.size();
        std::vector<std::string> lines;
        {
            LogCapture log;
            game.entityManager.readEntities({c.section, c.line});
            lines = log.lines();
        }
        EXPECT_EQ(game.entityManager.entities.size(), before) << c.section;
        ASSERT_EQ(lines.size(), 1u) << c.section;
        EXPECT_NE(lines[0].find("line 2"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("needs 10 columns"), std::string::npos) << lines[0];
    }
}

// Numbers that cannot be read are named in the log and read as 0: a door
// without a time turns at once, an item without uses is used up.
TEST_F(DoorsAndItemsTest, UnreadableNumbersReadAsZero) {
    std::vector<std::string> lines;
    DoorEntity* door = nullptr;
    CollectableEntity* item = nullptr;
    {
        LogCapture log;
        door = add<DoorEntity>(
            "[DOOR]",
            "Odd\tleaf.qtz\ttx=8,ty=2,tz=-8\tY\tsoon\t0\t1e99\tNO_KEY\tNO_KEY\tno.png");
        item = add<CollectableEntity>(
            "[COLLECTABLE]",
            "Odd\tbox.qtz\tother.qtz\tNONE\ttx=8,ty=2,tz=-4\tgold\tTAKE\tmany\tgot.png\tempty.png");
        lines = log.lines();
    }
    std::vector<std::string> reports;
    for (const std::string& line : lines) {
        if (line.find("it reads as 0") != std::string::npos) {
            reports.push_back(line);
        }
    }
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_NE(reports[0].find("\"soon\" is not a number"), std::string::npos) << reports[0];
    EXPECT_NE(reports[1].find("\"1e99\" is beyond the range of numbers"), std::string::npos)
        << reports[1];
    EXPECT_NE(reports[2].find("line 2"), std::string::npos) << "names the line: " << reports[2];
    EXPECT_EQ(door->duration, 0.0f);
    EXPECT_EQ(door->openAngle, 0.0f);
    door->activate(0);
    frame();
    EXPECT_FALSE(door->turning);
    item->activate(0);
    EXPECT_EQ(game.prince.hasKey("gold"), 0);
    EXPECT_EQ(takeShownImage(), "empty.png");
}

// A letter inside a number reads as the number before it, as always, now
// with one line naming the line, the column and the text.
TEST_F(DoorsAndItemsTest, NumbersWithTextAfterThemReadAsTheirNumberWithOneLine) {
    std::vector<std::string> lines;
    DoorEntity* door = nullptr;
    CollectableEntity* item = nullptr;
    {
        LogCapture log;
        door = add<DoorEntity>(
            "[DOOR]", "Typo\tleaf.qtz\ttx=8,ty=2,tz=-8\tY\t1O\t0\t90\tNO_KEY\tNO_KEY\tno.png");
        item = add<CollectableEntity>(
            "[COLLECTABLE]",
            "Typo\tbox.qtz\tother.qtz\tNONE\ttx=8,ty=2,tz=-4\tgold\tTAKE\t2.5\tgot.png\tempty.png");
        lines = log.lines();
    }
    EXPECT_EQ(door->duration, 1.0f);
    EXPECT_EQ(item->uses, 2);
    std::vector<std::string> reports;
    for (const std::string& line : lines) {
        if (line.find("after its") != std::string::npos) {
            reports.push_back(line);
        }
    }
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "... data/entities.ini, line 2: the seconds of a turn \"1O\" has \"O\" "
                           "after its number; it reads as 1",
                           "... data/entities.ini, line 2: the uses \"2.5\" has \".5\" after its "
                           "whole number; it reads as 2",
                       }));
}

// The door's mesh moves with it: a ray through the doorway meets the closed
// door and passes the open one.
TEST_F(DoorsAndItemsTest, TheDoorsActorTurnsWithIt) {
    DoorEntity* door = add<DoorEntity>(
        "[DOOR]", "Gate\tleaf.qtz\ttx=30,ty=2,tz=-20\tY\t0.5\t0\t90\tNO_KEY\tNO_KEY\tno.png");
    frame();
    const Vector3 from(31.0f, kGround + 1.0f, -10.0f);
    const Vector3 along(0.0f, 0.0f, -1.0f);
    const Vector3 closed = engine.physicEngine.raycast(from, along);
    EXPECT_NEAR(closed.z, -19.9f, 1e-3) << "the closed door's face";
    door->activate(0);
    frames(kFramesPerSecond);
    ASSERT_FALSE(door->turning);
    frame();
    const Vector3 open = engine.physicEngine.raycast(from, along);
    EXPECT_TRUE(open.z < -21.0f || open.length() == 0.0f) << open.z;
    // Closed again, it stops the ray once more.
    door->activate(1);
    frames(kFramesPerSecond + 1);
    EXPECT_NEAR(engine.physicEngine.raycast(from, along).z, -19.9f, 1e-3);
}

TEST_F(DoorsAndItemsTest, ThePrincessStandsStillAndWinsTheGame) {
    engine.settingManager.loadLines({"PrincessSphere\tother.qtz", "PrincessDeko\tleaf.qtz",
                                     "PrincessStartPos\ttx=20,ty=2.5,tz=-44",
                                     "PrincessMessage\tthanks.png"});
    game.princess = Princess();
    game.princess.init();
    ASSERT_NE(game.princess.getActor(), nullptr);
    EXPECT_TRUE(game.princess.isInteractable());
    frames(kFramesPerSecond);
    const Vector3 at = game.princess.getPosition();
    EXPECT_NEAR(at.x, 20.0f, 1e-5);
    EXPECT_NEAR(at.y, 2.5f, 1e-5) << "kinematic: she does not fall";
    EXPECT_NEAR(at.z, -44.0f, 1e-5);

    game.princess.activate(0);
    EXPECT_EQ(game.stateManager.state, GameState::Won);
    EXPECT_EQ(takeShownImage(), "thanks.png");
    frame();
    game.princess.activate(0);
    EXPECT_EQ(game.stateManager.state, GameState::Won);
    EXPECT_EQ(takeShownImage(), "thanks.png") << "again in Won";

    // Her sphere at distance 0, her body facing the player, here along -z.
    Matrix south;
    south.setTranslation(20.0f, kGround, -50.0f);
    game.prince.setWorldMatrix(south);
    Model* sphere = game.princess.getModel();
    Model* body = game.princess.getBodyModel();
    sphere->transparent = true;
    body->transparent = true;
    engine.renderer.clearQueue();
    game.princess.render();
    sphere->transparent = false;
    body->transparent = false;
    ASSERT_EQ(engine.renderer.alphaQueue.size(), 2u);
    for (const AlphaModelBufferItem& item : engine.renderer.alphaQueue) {
        if (item.model == sphere) {
            EXPECT_EQ(item.distance, 0.0f);
            continue;
        }
        Matrix facing;
        facing.setRotationY(Princess::headingTowards(game.prince.getPosition() - at));
        EXPECT_NEAR(Princess::headingTowards(game.prince.getPosition() - at), 90.0f, 6.0f);
        for (int i = 0; i < 12; ++i) {
            EXPECT_NEAR(item.transform.m[i], facing.m[i], 1e-5) << "element " << i;
        }
        EXPECT_EQ(item.transform.getTranslation().x, at.x);
        EXPECT_FLOAT_EQ(item.distance, (at - game.camera.getEye()).length());
    }
    engine.renderer.clearQueue();
    game.stateManager.state = GameState::Running;
}

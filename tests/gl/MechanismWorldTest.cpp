// Mechanisms in a small world with real physics: platforms that carry the
// ball, fans that push it, boxes that give keys with their images and
// sounds, switches that open doors and pass their activation on,
// teleporters.
#include <gtest/gtest.h>  // GoogleTest

#include <string>   // lines and names
#include <vector>   // lines

#include "LogCapture.h"                             // a watched name that names nothing
#include "CityModels.h"                             // the shipped tower
#include "MechanismModels.h"                        // the shipped ferry
#include "PlayWorldTest.h"                          // the small flat world in play
#include "SoundFiles.h"                             // the trigger's sound and its level
#include "TestModels.h"                             // blocks and fans
#include "engine/Engine.h"                          // physics, timer, sounds
#include "game/Game.h"                              // the frame, the player, the messenger
#include "game/entities/CollectBoxTriggerEntity.h"  // boxes that give keys
#include "game/entities/DoorEntity.h"               // what switches open
#include "game/entities/MovingEntity.h"             // platforms
#include "game/entities/PushTriggerEntity.h"        // fans
#include "game/entities/SwitchEntity.h"             // levers
#include "game/entities/TeleporterEntity.h"         // pads
#include "platform/SoundInstance.h"                 // playings alive

namespace {

const float kGround = TestWorld::kGroundHeight;

// The test world with the shipped ferry, blocks, fans and a sound, built
// once for the suite.
class MechanismWorldTest : public PlayWorldTest {
protected:
    static void SetUpTestSuite() {
        openWorld();
        world->dir.writeFile("data/models/faehre.qtz", MechanismModels::make("faehre.qtz"));
        world->dir.writeFile("data/models/fan.qtz", boxModelFile(0.3f, 0.3f, 0.3f));
        world->dir.writeFile("data/models/block.qtz", boxModelFile(1.0f, 0.25f, 1.0f));
        writeSoundFile(world->dir.path() + "/data/sounds/zub_finger.wav", {});
        startPlay();
    }

    void SetUp() override {
        game.prince.keys.clear();
        game.messenger = Messenger();
        playOut();
    }

    // Puts the ball at rest with its centre at (x, y, z) and lets it settle.
    static void placeBall(float x, float y, float z, double settle) {
        Matrix at;
        at.setTranslation(x, y - CharacterEntity::kLift, z);
        game.prince.savePoint = at;
        game.prince.hasSavePoint = true;
        game.prince.respawn();
        play(settle);
    }

    static Vector3 ballVelocity() {
        const platform::PhysicsVector v = game.prince.getActor()->getActor()->getLinearVelocity();
        return Vector3(v.x, v.y, v.z);
    }
};

}  // namespace

TEST_F(MechanismWorldTest, TheBallRidesTheFerryAndWhatIsBesideItStays) {
    MovingEntity* ferry = add<MovingEntity>(
        "[MOVING_ENTITY]",
        "Ferry\tfaehre.qtz\tMESH\ttx=20,ty=4,tz=-20\tZIG_ZAG\t4\t2\t0\ttx=0\ttx=12,ry=90");
    ASSERT_NE(ferry, nullptr);
    // In the ferry's floor, 0.4 below its rim.
    placeBall(20.0f, 4.1f, -20.0f, 0.0);
    play(5.0);
    Vector3 ball = game.prince.getPosition();
    EXPECT_NEAR(ferry->getPosition().x, 32.0f, 1e-3f);
    EXPECT_NEAR(ball.x, 32.0f, 0.1f) << "carried to the far end, turning with the ferry";
    EXPECT_NEAR(ball.z, -20.0f, 0.1f);
    EXPECT_NEAR(ball.y, 4.1f, 0.05f);
    play(6.0);
    ball = game.prince.getPosition();
    EXPECT_NEAR(ball.x, 20.0f, 0.1f) << "and back";
    EXPECT_LT(ballVelocity().length(), 0.1f) << "at rest in the ferry all the way";

    // A ball on the ground beside the ferry's way is left where it is.
    placeBall(26.0f, kGround + 0.5f, -26.0f, 0.0);
    play(5.0);
    ball = game.prince.getPosition();
    EXPECT_NEAR(ball.x, 26.0f, 0.05f);
    EXPECT_NEAR(ball.z, -26.0f, 0.05f);
}

TEST_F(MechanismWorldTest, MovingActorsAreKinematic) {
    MovingEntity* block = add<MovingEntity>(
        "[MOVING_ENTITY]",
        "Lift\tblock.qtz\tCONVEX\ttx=40,ty=6,tz=-10\tLOOP\t2\t1\t0\ttx=0\tty=2");
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->getActor(), nullptr);
    play(1.0);
    EXPECT_FALSE(block->getActor()->getActor()->isDynamic());
    EXPECT_NEAR(block->getPosition().y, 7.0f, 0.05f) << "half way up, not fallen";
}

TEST_F(MechanismWorldTest, ACollectBoxTriggerFiresStrictlyInsideItsBoxOnTheGroundPlane) {
    CollectBoxTriggerEntity* box = add<CollectBoxTriggerEntity>(
        "[COLLECT_BOX_TRIGGER]",
        "Box\t-\ttx=60,ty=5,tz=-50\ttx=50,ty=0,tz=-60\tPrince\tx\tx\tGold\tCOLLECT\t100\tmsg.png");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getModel(), nullptr);
    EXPECT_EQ(box->getActor(), nullptr);
    EXPECT_FALSE(box->isInteractable());
    const struct {
        float x, y, z;
        bool inside;
    } places[] = {
        {55, 2.5f, -55, true}, {55, 40, -55, true},         {50, 2.5f, -55, false},
        {60, 2.5f, -55, false}, {55, 2.5f, -50, false},     {55, 2.5f, -60, false},
        {49, 2.5f, -55, false}, {50.01f, 2.5f, -59.99f, true},
    };
    // The snap as a whole playing sounds here.
    playOut();
    engine.soundManager.getSound("zub_finger.wav")->play2D("reference", 1.0f);
    const double fullLevel = levelNow();
    ASSERT_GT(fullLevel, 0.01);
    for (const auto& place : places) {
        game.prince.keys.clear();
        placeBall(place.x, place.y, place.z, 0.0);
        playOut();
        frame();
        EXPECT_EQ(game.prince.hasKey("Gold"), place.inside ? 1 : 0)
            << place.x << ", " << place.y << ", " << place.z;
        EXPECT_EQ(takeShownImage(), place.inside ? "msg.png" : "");
        // The snap at half its volume.
        EXPECT_NEAR(levelNow(), place.inside ? fullLevel * 0.5 : 0.0, 0.01);
    }
}

// Three boxes over the same ground, each with its own action and uses; the
// ball rests inside on successive frames.
TEST_F(MechanismWorldTest, CollectBoxTriggerActionsUsesAndSounds) {
    add<CollectBoxTriggerEntity>(
        "[COLLECT_BOX_TRIGGER]",
        "Switcher\t-\ttx=4,tz=-40\ttx=12,tz=-48\tPrince\tx\tx\tLicht\tSWITCH\t3\ton.png");
    add<CollectBoxTriggerEntity>(
        "[COLLECT_BOX_TRIGGER]",
        "Once\t-\ttx=4,tz=-40\ttx=12,tz=-48\tPrince\tx\tx\tMuenze\tCOLLECT\t1\tcoin.png");
    CollectBoxTriggerEntity* mover = add<CollectBoxTriggerEntity>(
        "[COLLECT_BOX_TRIGGER]",
        "Mover\t-\ttx=4,tz=-40\ttx=12,tz=-48\tPrince\tx\tx\tStein\tREMOVE\t2\tstone.png");
    placeBall(8, kGround + 0.5f, -44, 0.0);
    const int liveAtStart = platform::SoundInstance::getLiveCount();
    // The switching box gives, takes and gives again, then its uses are
    // spent; every firing of every box plays the snap.
    const struct {
        int light;
        int sounds;
    } frames[] = {{1, 3}, {0, 5}, {1, 6}, {1, 6}};
    for (const auto& expected : frames) {
        frame();
        EXPECT_EQ(game.prince.hasKey("Licht"), expected.light);
        EXPECT_EQ(platform::SoundInstance::getLiveCount() - liveAtStart, expected.sounds);
    }
    EXPECT_EQ(game.prince.hasKey("Muenze"), 1);
    EXPECT_EQ(game.prince.hasKey("Stein"), 1);
    // "REMOVE" puts the trigger itself at the origin and leaves its box.
    EXPECT_EQ(mover->getPosition().x, 0.0f);
    EXPECT_EQ(mover->getPosition().z, 0.0f);
    EXPECT_EQ(mover->uses, 0);
}

TEST_F(MechanismWorldTest, ACollectBoxTriggerWatchesANamedEntityAndLogsAMissingOneOnce) {
    add<CollectBoxTriggerEntity>(
        "[COLLECT_BOX_TRIGGER]",
        "Goal\t-\ttx=4,tz=-52\ttx=12,tz=-60\tCrate\tx\tx\tTor\tCOLLECT\t1\tgoal.png");
    add<CollectBoxTriggerEntity>(
        "[COLLECT_BOX_TRIGGER]",
        "Lost\t-\ttx=4,tz=-52\ttx=12,tz=-60\tNobody\tx\tx\tNie\tCOLLECT\t-1\tgoal.png");
    game.entityManager.readEntities({"[BASE]", "Crate\tblock.qtz\tNONE\ttx=30,tz=-56\tsc=1\t-"});
    LogCapture log;
    placeBall(8, kGround + 0.5f, -56, 0.0);
    frames(2);
    EXPECT_EQ(game.prince.hasKey("Tor"), 0) << "the ball is not what it watches";
    game.entityManager.getEntity("Crate")->setWorldMatrix(StringUtility::parseTransform("tx=8,tz=-56"));
    frames(2);
    EXPECT_EQ(game.prince.hasKey("Tor"), 1);
    EXPECT_EQ(game.prince.hasKey("Nie"), 0);
    EXPECT_EQ(log.count("... Lost watches Nobody, which names no entity; it never fires"), 1);
}

// A fan blows the resting ball along its direction while the ball is within
// its reach and the player's keys allow it.
TEST_F(MechanismWorldTest, PushTriggersPushTheBallAlongTheirDirection) {
    add<PushTriggerEntity>("[PUSH_TRIGGER]",
                           "Fan\tfan.qtz\ttx=45,ty=2,tz=-33\tNO_KEY\tNO_KEY\t500\ttx=3,tz=4\t4");
    placeBall(45, kGround + 0.5f, -30, 0.0);
    play(0.25);
    Vector3 v = ballVelocity();
    v.y = 0.0f;
    ASSERT_GT(v.length(), 1.0f);
    v.normalize();
    EXPECT_NEAR(v.x, 0.6f, 0.02f);
    EXPECT_NEAR(v.z, 0.8f, 0.02f);

    add<PushTriggerEntity>("[PUSH_TRIGGER]",
                           "Still\tfan.qtz\ttx=25,ty=2,tz=-45\tNO_KEY\tNO_KEY\t500\ttx=0\t4");
    placeBall(25, kGround + 0.5f, -42, 0.0);
    play(0.25);
    EXPECT_LT(ballVelocity().length(), 0.05f) << "a zero direction never pushes";

    add<PushTriggerEntity>("[PUSH_TRIGGER]",
                           "Shut\tfan.qtz\ttx=35,ty=2,tz=-45\tFeder\tNO_KEY\t500\ttx=1\t4");
    game.prince.addKey("Feder");
    placeBall(35, kGround + 0.5f, -42, 0.0);
    play(0.25);
    EXPECT_LT(ballVelocity().length(), 0.05f) << "the blocking key is held";
    game.prince.removeKey("Feder");
    play(0.25);
    EXPECT_GT(ballVelocity().x, 1.0f);
}

// A door line at (x, z) that only switches move, or that needs a key.
std::string doorLine(const std::string& name, int x, int z, const std::string& key) {
    return name + "\tbox.qtz\ttx=" + std::to_string(x) + ",ty=2,tz=" + std::to_string(z) +
           "\tY\t1\t0\t90\t" + key + "\tNO_KEY\tlocked.png";
}

// A lever line at (x, z) of the box (off) and the block (on) model.
std::string leverLine(const std::string& name, int x, int z, const std::string& keys,
                      const std::string& targets, const std::string& sound) {
    return name + "\tbox.qtz\tblock.qtz\tNONE\ttx=" + std::to_string(x) + ",ty=2,tz=" +
           std::to_string(z) + "\t" + keys + "\t" + targets + "\tno.png" + sound;
}

TEST_F(MechanismWorldTest, ASwitchOpensItsDoorsWithoutTheirKeysAndTurnsOver) {
    DoorEntity* first = add<DoorEntity>("[DOOR]", doorLine("TorA", 52, -8, "IMPOSSIBLE"));
    DoorEntity* second = add<DoorEntity>("[DOOR]", doorLine("TorB", 56, -8, "Gold"));
    SwitchEntity* lever = add<SwitchEntity>(
        "[SWITCH]", leverLine("Hebel", 54, -4, "NO_KEY\tNO_KEY", "TorA,TorB",
                              "\t2DPLAY\tzub_finger.wav"));
    ASSERT_NE(lever, nullptr);
    EXPECT_TRUE(lever->isInteractable());
    EXPECT_FALSE(first->isInteractable()) << "only switches move it";
    engine.soundManager.getSound("zub_finger.wav")->play2D("reference", 1.0f);
    const double fullLevel = levelNow();
    playOut();

    LogCapture log;
    lever->activate(0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"TorA", "TorB"}));
    EXPECT_EQ(lever->on, 1);
    EXPECT_EQ(lever->getModel(), engine.modelManager.getModel("block.qtz"));
    EXPECT_NEAR(levelNow(), fullLevel * SwitchEntity::kVolume, 0.01);
    play(1.5);
    EXPECT_EQ(first->angle, 90.0f);
    EXPECT_EQ(second->angle, 90.0f);

    lever->activate(0);
    EXPECT_EQ(lever->on, 0);
    EXPECT_EQ(lever->getModel(), engine.modelManager.getModel("box.qtz"));
    play(1.5);
    EXPECT_EQ(first->angle, 0.0f);
    EXPECT_EQ(second->angle, 0.0f);
}

TEST_F(MechanismWorldTest, SwitchTargetListsOfNothingAndOfNamesThatNameNothing) {
    SwitchEntity* empty = add<SwitchEntity>(
        "[SWITCH]", leverLine("Leer", 58, -4, "NO_KEY\tNO_KEY", ",,,", "\t2DPLAY\tzub_finger.wav"));
    SwitchEntity* silent =
        add<SwitchEntity>("[SWITCH]", leverLine("Stumm", 60, -4, "NO_KEY\tNO_KEY", "Niemand,TorC",
                                                "\t2DPLAY"));
    DoorEntity* door = add<DoorEntity>("[DOOR]", doorLine("TorC", 60, -12, "IMPOSSIBLE"));
    EXPECT_TRUE(empty->targets.empty());
    LogCapture log;
    const int liveAtStart = platform::SoundInstance::getLiveCount();
    empty->activate(0);
    EXPECT_EQ(empty->on, 1) << "it only turns over";
    EXPECT_EQ(platform::SoundInstance::getLiveCount(), liveAtStart + 1);
    silent->activate(0);
    EXPECT_EQ(silent->on, 1);
    EXPECT_EQ(platform::SoundInstance::getLiveCount(), liveAtStart + 1) << "10 columns: no sound";
    EXPECT_EQ(door->open, 1) << "the name of nothing is passed over";
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Niemand", "TorC"}));
}

TEST_F(MechanismWorldTest, SwitchesPassTheirActivationOnAndStopAtLoops) {
    SwitchEntity* first = add<SwitchEntity>(
        "[SWITCH]", leverLine("Kette1", 50, -16, "NO_KEY\tNO_KEY", "Kette2", ""));
    SwitchEntity* second =
        add<SwitchEntity>("[SWITCH]", leverLine("Kette2", 52, -16, "Silber\tNO_KEY", "TorD", ""));
    DoorEntity* door = add<DoorEntity>("[DOOR]", doorLine("TorD", 54, -20, "IMPOSSIBLE"));
    SwitchEntity* ping =
        add<SwitchEntity>("[SWITCH]", leverLine("Ping", 56, -16, "NO_KEY\tNO_KEY", "Pong", ""));
    SwitchEntity* pong =
        add<SwitchEntity>("[SWITCH]", leverLine("Pong", 58, -16, "NO_KEY\tNO_KEY", "Ping", ""));
    SwitchEntity* self =
        add<SwitchEntity>("[SWITCH]", leverLine("Selbst", 60, -16, "NO_KEY\tNO_KEY", "Selbst", ""));

    // The second switch needs a key the player lacks: refused, nothing moves.
    second->activate(0);
    EXPECT_EQ(takeShownImage(), "no.png");
    EXPECT_EQ(second->on, 0);
    EXPECT_EQ(door->open, 0);
    // Through the first switch it needs none.
    LogCapture chain;
    first->activate(0);
    EXPECT_EQ(chain.lines(), (std::vector<std::string>{"Kette2", "TorD"}));
    EXPECT_EQ(first->on, 1);
    EXPECT_EQ(second->on, 1);
    EXPECT_EQ(door->open, 1);
    EXPECT_EQ(takeShownImage(), "");

    // Two switches naming each other, and one naming itself: each turns over
    // once, and the loop is named once.
    LogCapture loops;
    ping->activate(0);
    self->activate(0);
    EXPECT_EQ(loops.lines(),
              (std::vector<std::string>{
                  "Pong", "Ping",
                  "... Ping is reached again through its own targets; the loop stops here",
                  "Selbst",
                  "... Selbst is reached again through its own targets; the loop stops here"}));
    EXPECT_EQ(ping->on, 1);
    EXPECT_EQ(pong->on, 1);
    EXPECT_EQ(self->on, 1);
}

// The player's key tests of switches and teleporters: the needed key first,
// then the blocking key.
TEST_F(MechanismWorldTest, SwitchesAndTeleportersRefuseAPlayerByTheirKeys) {
    SwitchEntity* lever =
        add<SwitchEntity>("[SWITCH]", leverLine("Sperre", 62, -16, "Gold\tBlei", ",", ""));
    TeleporterEntity* pad = add<TeleporterEntity>(
        "[TELEPORTER]",
        "Tor\tbox.qtz\tNONE\ttx=62,ty=2,tz=-24\tGold\tBlei\tnope.png\ttx=20,ty=2,tz=-50");
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->isInteractable());
    const struct {
        std::vector<const char*> held;
        bool works;
    } cases[] = {
        {{}, false},
        {{"Blei"}, false},
        {{"Gold", "Blei"}, false},
        {{"Gold"}, true},
    };
    for (const auto& c : cases) {
        game.prince.keys.clear();
        for (const char* key : c.held) {
            game.prince.addKey(key);
        }
        placeBall(30, kGround + 0.5f, -30, 0.0);
        frame();
        const int before = lever->on;
        lever->activate(0);
        EXPECT_EQ(lever->on != before, c.works) << c.held.size();
        EXPECT_EQ(takeShownImage(), c.works ? "" : "no.png");
        pad->activate(0);
        EXPECT_EQ(takeShownImage(), c.works ? "" : "nope.png");
        const Vector3 ball = game.prince.getPosition();
        EXPECT_EQ(ball.x, c.works ? 20.0f : 30.0f) << c.held.size();
        if (c.works) {
            EXPECT_EQ(ball.y, 2.5f) << "put half a unit above the target";
            EXPECT_EQ(ball.z, -50.0f);
        }
    }
}

TEST_F(MechanismWorldTest, ASwitchSendsTheBallThroughATeleporterFromAnywhere) {
    add<TeleporterEntity>(
        "[TELEPORTER]",
        "Fern\tbox.qtz\tNONE\ttx=62,ty=2,tz=-30\tGold\tNO_KEY\tnope.png\ttx=14,ty=2,tz=-56");
    SwitchEntity* lever =
        add<SwitchEntity>("[SWITCH]", leverLine("Fernhebel", 62, -34, "NO_KEY\tNO_KEY", "Fern", ""));
    placeBall(40, kGround + 0.5f, -50, 0.5);
    lever->activate(0);
    const Vector3 ball = game.prince.getPosition();
    EXPECT_EQ(ball.x, 14.0f);
    EXPECT_EQ(ball.z, -56.0f);
    EXPECT_EQ(takeShownImage(), "");
}

// A target that would put the ball inside a solid body or out of the world
// is named at load, once; a free one is not. The bodies stand in a corner
// of the world that no other test of the suite uses.
TEST_F(MechanismWorldTest, TeleportTargetsThatCannotHoldTheBallAreNamedAtLoad) {
    world->dir.writeFile("data/models/turm.qtz", CityModels::make("turm.qtz"));
    world->dir.writeFile("data/models/crate.qtz", boxModelFile(1.0f, 1.0f, 1.0f));
    const std::string pad = "\tbox.qtz\tNONE\ttx=4,ty=2,tz=-60\tNO_KEY\tNO_KEY\tnope.png\t";
    game.entityManager.readEntities({
        "[BASE]",
        "Zielturm\tturm.qtz\tMESH\ttx=56,ty=2,tz=-56\tsc=1\t-",
        "Zielkiste\tcrate.qtz\tSTATIC_CONVEX\ttx=8,ty=3,tz=-56\tsc=1\t-",
        "[TELEPORTER]",
        "InDenTurm" + pad + "tx=56,ty=3,tz=-56",
        "InDieKiste" + pad + "tx=8,ty=2.5,tz=-56",
        "Hinaus" + pad + "tx=-20,ty=2,tz=-20",
        "Hinauf" + pad + "tx=20,ty=6000,tz=-20",
        "InDenBoden" + pad + "tx=20,ty=0,tz=-58",
        "UeberDemTurm" + pad + "tx=56,ty=20,tz=-56",
        "NebenDenTurm" + pad + "tx=50,ty=2,tz=-56",
        "[TELEPORT_TRIGGER]",
        "Turmgrube\t-\ttx=40,ty=1,tz=-58\tNO_KEY\tNO_KEY\ttx=56.5,ty=5,tz=-55.5\tSUB_Y\t1",
    });
    LogCapture log;
    game.entityManager.checkTeleportTargets();
    game.entityManager.checkTeleportTargets();
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "... data/entities.ini, line 5: InDenTurm puts the ball at 56, 3, -56, inside "
                  "Zielturm (turm.qtz)",
                  "... data/entities.ini, line 6: InDieKiste puts the ball at 8, 2.5, -56, "
                  "inside Zielkiste (crate.qtz)",
                  "... data/entities.ini, line 7: Hinaus puts the ball at -20, 2, -20, outside "
                  "the world",
                  "... data/entities.ini, line 8: Hinauf puts the ball at 20, 6000, -20, "
                  "outside the world",
                  "... data/entities.ini, line 9: InDenBoden puts the ball at 20, 0, -58, inside "
                  "the ground",
                  "... data/entities.ini, line 13: Turmgrube puts the ball at 56.5, 5, -55.5, "
                  "inside Zielturm (turm.qtz)",
              }));
}

// Moving entities and the push and teleport triggers read from entity
// lines, without a physics scene: the ball is the player's placement alone,
// so positions are exact and every step of a timeline can be asserted.
#include <gtest/gtest.h>  // GoogleTest

#include <cstdint>  // counter values
#include <string>   // lines and names
#include <vector>   // timelines

#include "LogCapture.h"                           // refused lines
#include "TestWorld.h"                            // a small world to file entities in
#include "engine/Engine.h"                        // the timer and the line reader
#include "game/Game.h"                            // the entities and the player
#include "game/entities/MovingEntity.h"           // platforms
#include "game/entities/PushTriggerEntity.h"      // fans
#include "game/entities/TeleportTriggerEntity.h"  // pits
#include "platform/PerformanceCounter.h"          // exact frame times

namespace {

// The entity manager of a test world with an arranged terrain, a clock the
// test advances, and the player without an actor at a placement of the
// test's choosing.
class MechanismTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.arrangeTerrain();
        platform::setPerformanceCounterSource([this] { return counter; });
        engine.timer.init();
        placePlayer(0.0f, 0.0f, 0.0f);
    }

    void TearDown() override { platform::setPerformanceCounterSource(nullptr); }

    // Registers the lines under the section; returns the entity of the last.
    template <class EntityClass>
    EntityClass* add(const std::string& section, const std::vector<std::string>& lines) {
        std::vector<std::string> file{section};
        file.insert(file.end(), lines.begin(), lines.end());
        game.entityManager.readEntities(file);
        if (game.entityManager.updateList.empty()) {
            return nullptr;
        }
        return dynamic_cast<EntityClass*>(
            game.entityManager.getEntity(game.entityManager.updateList.back()));
    }

    // The ball's position becomes exactly (x, y, z): the player's setter
    // raises what it is given by half a unit.
    static void placePlayer(float x, float y, float z) {
        Matrix at;
        at.setTranslation(x, y - CharacterEntity::kLift, z);
        game.prince.setWorldMatrix(at);
    }

    // A frame of this many seconds: the timer measures it, then every entity
    // on the update list takes its turn.
    void frame(double seconds) {
        counter += static_cast<int64_t>(seconds * platform::queryPerformanceFrequency());
        engine.timer.update();
        game.entityManager.updateAll();
    }

    TestWorld world;
    int64_t counter = 1000;
};

// A moving line of the box model without physics, based at the origin.
std::string movingLine(const std::string& mode, float glide, float stand, float start,
                       const std::vector<std::string>& waypoints) {
    std::string line = "Mover\tbox.qtz\tNONE\ttx=0\t" + mode + "\t" + std::to_string(glide) +
                       "\t" + std::to_string(stand) + "\t" + std::to_string(start);
    for (const std::string& waypoint : waypoints) {
        line += "\t" + waypoint;
    }
    return line;
}

// The x of the entity's position after each frame of a timeline.
struct Sample {
    double frame;  // seconds of this frame
    float x;       // where the entity stands after it
};

struct Timeline {
    const char* what;
    std::string line;
    std::vector<Sample> samples;
};

}  // namespace

TEST_F(MechanismTest, MovingEntitiesGlideAndStandAlongTheirWaypoints) {
    const std::vector<std::string> ab{"tx=0", "tx=10"};
    const std::vector<std::string> abc{"tx=0", "tx=10", "tx=20"};
    const std::vector<Timeline> timelines{
        {"A to B in 2 s, 1 s at B, back to A after the wrap, 1 s at A",
         movingLine("LOOP", 2, 1, 0, ab),
         {{0.5, 2.5}, {0.5, 5}, {1.0, 10}, {0.5, 10}, {0.5, 10}, {0.5, 7.5}, {1.5, 0}, {0.5, 0},
          {1.0, 2.5}}},
        {"ZIG_ZAG over A, B, C visits A, B, C, B, A, B",
         movingLine("ZIG_ZAG", 2, 1, 0, abc),
         {{1, 5}, {1.5, 10}, {1.5, 15}, {1.5, 20}, {1.5, 15}, {1.5, 10}, {1.5, 5}, {1.5, 0},
          {1.5, 5}}},
        {"a start time of 1.5 of a glide of 2 starts three quarters along",
         movingLine("LOOP", 2, 1, 1.5f, ab),
         {{0, 7.5}, {0.25, 8.75}, {0.5, 10}}},
        {"a negative start time waits at A until the clock reaches 0",
         movingLine("LOOP", 2, 1, -1.0f, ab),
         {{0.5, 0}, {0.5, 0}, {1.0, 5}}},
        {"a frame longer than a glide and a stand passes several waypoints",
         movingLine("LOOP", 2, 1, 0, abc),
         {{7.5, 5}, {1.0, 0}, {9.75, 1.25}}},
    };
    for (const Timeline& timeline : timelines) {
        SCOPED_TRACE(timeline.what);
        game.entityManager = EntityManager();
        MovingEntity* mover = add<MovingEntity>("[MOVING_ENTITY]", {timeline.line});
        ASSERT_NE(mover, nullptr);
        double time = 0.0;
        for (const Sample& sample : timeline.samples) {
            frame(sample.frame);
            time += sample.frame;
            EXPECT_NEAR(mover->getPosition().x, sample.x, 1e-4f) << "at " << time << " s";
            EXPECT_EQ(mover->toIndex, (mover->fromIndex + 1) % mover->waypoints.size());
        }
    }
}

TEST_F(MechanismTest, AMovingEntityBlendsItsWaypointsElementByElementUnderItsBase) {
    MovingEntity* mover = add<MovingEntity>(
        "[MOVING_ENTITY]",
        {"Turner\tbox.qtz\tNONE\ttx=50,tz=-20,ry=90\tLOOP\t2\t1\t1\ttx=0\ttx=10,ry=90"});
    ASSERT_NE(mover, nullptr);
    frame(0.0);
    // Half way: every element the mean of the two waypoints', which turns
    // no rotation into a rotation; the base acts on the blend from the left.
    Matrix first;
    Matrix second = StringUtility::parseTransform("tx=10,ry=90");
    const Matrix expected = StringUtility::parseTransform("tx=50,tz=-20,ry=90")
                                .multiply(first.multiplyScalar(0.5f).add(second.multiplyScalar(0.5f)));
    const Matrix placed = mover->getWorldMatrix();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(placed.m[i], expected.m[i], 1e-5f) << "element " << i;
    }
    // The base turned by 90 degrees about y carries the offset along -z.
    EXPECT_NEAR(placed.getTranslation().x, 50.0f, 1e-3f);
    EXPECT_NEAR(placed.getTranslation().z, -25.0f, 1e-3f);
}

TEST_F(MechanismTest, AMovingEntityFarFromThePlayerWaitsAndThenJumpsToItsDuePlace) {
    MovingEntity* mover =
        add<MovingEntity>("[MOVING_ENTITY]", {movingLine("LOOP", 2, 1, 0, {"tx=0", "tx=10"})});
    ASSERT_NE(mover, nullptr);
    placePlayer(-100.5f, 0.0f, 0.0f);
    frame(1.0);
    EXPECT_EQ(mover->getPosition().x, 0.0f) << "more than 100 units away";
    EXPECT_EQ(mover->timer, 1.0f) << "the clock runs on";
    placePlayer(-100.0f, 0.0f, 0.0f);
    frame(1.5);
    EXPECT_NEAR(mover->getPosition().x, 10.0f, 1e-4f) << "exactly 100 units away: due place";
    placePlayer(-300.0f, 0.0f, 0.0f);
    frame(1.0);
    EXPECT_NEAR(mover->getPosition().x, 10.0f, 1e-4f);
    placePlayer(0.0f, 0.0f, 0.0f);
    frame(0.5);
    EXPECT_NEAR(mover->getPosition().x, 5.0f, 1e-4f) << "gliding back";
}

TEST_F(MechanismTest, MovingLinesThatCannotAdvanceAreRefusedWithOneLineEach) {
    LogCapture log;
    game.entityManager.readEntities({
        "[MOVING_ENTITY]",
        movingLine("LOOP", 0, 1, 0, {"tx=0", "tx=1"}),
        movingLine("LOOP", -2, 3, 0, {"tx=0", "tx=1"}),
        "Mover\tbox.qtz\tNONE\ttx=0\tLOOP\tslow\t1\t0\ttx=0\ttx=1",
        movingLine("LOOP", 2, -3, 0, {"tx=0", "tx=1"}),
        "Mover\tbox.qtz\tNONE\ttx=0\tLOOP\t2\t1\t1e999\ttx=0\ttx=1",
        movingLine("ZIG_ZAG", 2, 1, 0, {"tx=0"}),
        // A negative stand ends every stand before it begins: the platform
        // snapped back to its first waypoint at the end of each glide.
        movingLine("LOOP", 2, -1, 0, {"tx=0", "tx=1"}),
        movingLine("LOOP", 2, 0, 0, {"tx=0", "tx=1"}),
    });
    EXPECT_EQ(game.entityManager.updateList, std::vector<std::string>{"Mover"});
    const struct {
        int line;
        const char* fault;
    } refused[] = {
        {2, "needs a glide time above 0"},
        {3, "needs a glide time above 0"},
        {4, "needs a glide time above 0"},
        {5, "needs a stand time of 0 or more"},
        {6, "needs finite glide, stand and start times"},
        {7, "needs 10 columns, the line has 9"},
        {8, "needs a stand time of 0 or more"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(log.count("... data/entities.ini, line " + std::to_string(r.line) +
                            ": [MOVING_ENTITY] " + r.fault + "; skipped"),
                  1)
            << r.line;
    }
    EXPECT_EQ(log.count("... data/entities.ini"), 7);
}

// Number columns with text after their number read as that number, each
// with one line naming the file, the line, the column and the text.
TEST_F(MechanismTest, NumberColumnsWithTextAfterTheirNumberAreNamed) {
    LogCapture log;
    game.entityManager.readEntities({
        "[MOVING_ENTITY]",
        "Mover\tbox.qtz\tNONE\ttx=0\tLOOP\t2s\t1\t0\ttx=0\ttx=1",
        "[PUSH_TRIGGER]",
        "Fan\tbox.qtz\ttx=1\tNO_KEY\tNO_KEY\t50N\ttx=1\t3,5",
    });
    auto* mover = dynamic_cast<MovingEntity*>(game.entityManager.getEntity("Mover"));
    auto* fan = dynamic_cast<PushTriggerEntity*>(game.entityManager.getEntity("Fan"));
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(fan, nullptr);
    EXPECT_EQ(mover->glideTime, 2.0f);
    EXPECT_EQ(fan->strength, 50.0f);
    EXPECT_EQ(fan->radius, 3.0f);
    EXPECT_EQ(log.startingWith("... data/entities.ini"),
              (std::vector<std::string>{
                  "... data/entities.ini, line 2: the glide seconds \"2s\" has \"s\" after its "
                  "number; it reads as 2",
                  "... data/entities.ini, line 4: the strength \"50N\" has \"N\" after its "
                  "number; it reads as 50",
                  "... data/entities.ini, line 4: the radius \"3,5\" has \",5\" after its number; "
                  "it reads as 3",
              }));
}

// A glide far shorter than the clock's step must not keep a frame busy.
TEST_F(MechanismTest, AMovingEntityWithATinyGlideKeepsUpWithLongFrames) {
    MovingEntity* mover = add<MovingEntity>(
        "[MOVING_ENTITY]", {"Mover\tbox.qtz\tNONE\ttx=0\tLOOP\t1e-30\t0\t1e30\ttx=0\ttx=1"});
    ASSERT_NE(mover, nullptr);
    frame(5.0);
    EXPECT_LT(mover->timer, 1e-29f);
    EXPECT_EQ(mover->toIndex, (mover->fromIndex + 1) % 2);
}

TEST_F(MechanismTest, PushDirectionsAreOfUnitLengthOrZero) {
    const struct {
        const char* column;
        float x, y, z;
    } directions[] = {
        {"tx=3,tz=4", 0.6f, 0.0f, 0.8f},
        {"tx=0,ty=0,tz=0", 0.0f, 0.0f, 0.0f},
        {"ry=90,tx=0,ty=-2", 0.0f, -1.0f, 0.0f},
    };
    for (const auto& direction : directions) {
        PushTriggerEntity* fan = add<PushTriggerEntity>(
            "[PUSH_TRIGGER]", {std::string("Fan\tbox.qtz\ttx=1\tNO_KEY\tNO_KEY\t50\t") +
                               direction.column + "\t3"});
        ASSERT_NE(fan, nullptr);
        EXPECT_NEAR(fan->direction.x, direction.x, 1e-6f) << direction.column;
        EXPECT_NEAR(fan->direction.y, direction.y, 1e-6f) << direction.column;
        EXPECT_NEAR(fan->direction.z, direction.z, 1e-6f) << direction.column;
        EXPECT_EQ(fan->strength, 50.0f);
        EXPECT_EQ(fan->radius, 3.0f);
    }
}

TEST_F(MechanismTest, ATeleportTriggerPutsTheBallBackOnlyBelowItsPointAndWithinItsReach) {
    add<TeleportTriggerEntity>(
        "[TELEPORT_TRIGGER]",
        {"Pit\t-\ttx=10,ty=5,tz=-10\tNO_KEY\tNO_KEY\ttx=30,ty=8,tz=-30\tSUB_Y\t4",
         "Idle\t-\ttx=50,ty=5,tz=-50\tNO_KEY\tNO_KEY\ttx=30,ty=8,tz=-30\tABOVE\t4"});
    EXPECT_EQ(game.entityManager.getEntity("Pit")->getModel(), nullptr);
    const struct {
        float x, y, z;
        bool moved;
    } places[] = {
        {10, 4.9f, -10, true},  {13.9f, 0, -10, true}, {10, 5, -10, false},
        {10, 6, -10, false},    {14, 0, -10, false},   {12.9f, 0, -12.9f, false},
        {50, 0, -50, false},
    };
    for (const auto& place : places) {
        placePlayer(place.x, place.y, place.z);
        frame(0.1);
        const Vector3 ball = game.prince.getPosition();
        if (place.moved) {
            // The player's setter lifts the target by half a unit.
            EXPECT_EQ(ball.x, 30.0f);
            EXPECT_EQ(ball.y, 8.5f);
        } else {
            EXPECT_EQ(ball.x, place.x) << place.x << ", " << place.y << ", " << place.z;
            EXPECT_EQ(ball.y, place.y);
        }
    }
}

TEST_F(MechanismTest, TriggersActOnlyWhenThePlayerMeetsTheirKeys) {
    add<TeleportTriggerEntity>(
        "[TELEPORT_TRIGGER]",
        {"Pit\t-\ttx=10,ty=5,tz=-10\tFeder\tSchuh\ttx=30,ty=8,tz=-30\tSUB_Y\t4"});
    const struct {
        std::vector<const char*> held;
        bool moved;
    } cases[] = {
        {{}, false},
        {{"Schuh"}, true},
        {{"Schuh", "Feder"}, false},
        {{"Feder"}, false},
    };
    for (const auto& c : cases) {
        game.prince.keys.clear();
        for (const char* key : c.held) {
            game.prince.addKey(key);
        }
        placePlayer(10, 0, -10);
        frame(0.1);
        EXPECT_EQ(game.prince.getPosition().x, c.moved ? 30.0f : 10.0f) << c.held.size();
    }
}

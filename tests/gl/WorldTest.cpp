#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>      // the matrix stacks around the camera
#include <GL/freeglut.h>  // mouse button codes

#include <cmath>    // speeds
#include <cstdio>   // the expected line
#include <memory>   // the shared world
#include <string>   // names
#include <vector>   // name lists

#include "LogCapture.h"                   // the editor's pick line
#include "TestModels.h"                   // walls and boxes
#include "TestWorld.h"                    // the small flat world
#include "engine/Engine.h"                // physics, timer, keys, queue
#include "game/Game.h"                    // the frame and its members
#include "game/entities/NPCEntity.h"      // characters

namespace {

const float kBallRadius = 0.5f;
const float kGround = TestWorld::kGroundHeight;
const float kFrame = 1.0f / 60.0f;

// Frames of the running test world for the given time, in whole frames.
void run(float seconds) {
    for (int k = 0; k < static_cast<int>(seconds / kFrame); ++k) {
        TestWorld::frame();
    }
}

// The game's world on the test world's data folder, with a real physics
// scene: camera, terrain with its tile meshes and the ball, as the second
// start-up phase brings them up. Built once for the whole suite (the
// physics scene keeps every actor), torn down to empty members and no scene.
class WorldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = std::make_unique<TestWorld>();
        world->dir.writeFile("data/models/wall.qtz", boxModelFile(5.0f, 5.0f, 0.25f));
        world->dir.writeFile("data/models/tower.qtz", boxModelFile(5.0f, 60.0f, 0.25f));
        world->dir.writeFile("data/models/roller.qtz", boxModelFile(0.4f, 0.4f, 0.4f));
        world->startPlay({"PrinceStartPos\ttx=30,ty=6,tz=-30", "PrinceMoveForce\t150"});
    }

    static void TearDownTestSuite() {
        world->stopPlay();
        engine.inputState.clear();
        world.reset();
    }

    void SetUp() override {
        engine.inputState.clear();
        engine.frustum.enableCulling();
        game.camera.desiredDistance = 10.0f;
    }


    // The collection stage: the queue filled from the terrain and the ball.
    static void collect() {
        engine.renderer.clearQueue();
        game.terrain.render();
        game.prince.render();
    }

    // Puts the ball at rest on the ground at (x, z).
    static void placeBall(float x, float z) {
        Matrix at;
        at.setTranslation(x, kGround, z);
        game.prince.savePoint = at;
        game.prince.hasSavePoint = true;
        game.prince.respawn();
        run(1.0f);
    }

    static Vector3 ballVelocity() {
        const platform::PhysicsVector v = game.prince.getActor()->getActor()->getLinearVelocity();
        return Vector3(v.x, v.y, v.z);
    }

    static void release(unsigned char key) {
        engine.inputState.onKeyDown(key);
        engine.inputState.onKeyUp(key);
    }

    static std::unique_ptr<TestWorld> world;
};

std::unique_ptr<TestWorld> WorldTest::world;

}  // namespace

TEST_F(WorldTest, TheBallDroppedOnATileComesToRestOnIt) {
    ASSERT_NE(game.prince.getActor(), nullptr);
    run(3.0f);
    const Vector3 ball = game.prince.getPosition();
    EXPECT_NEAR(ball.y, kGround + kBallRadius, 0.02f);
    EXPECT_NEAR(ball.x, 30.0f, 0.05f);
    EXPECT_NEAR(ball.z, -30.0f, 0.05f);
    EXPECT_LT(ballVelocity().length(), 0.05f);
    // The camera follows it, with nothing in the way.
    EXPECT_EQ(game.camera.getTarget().x, ball.x);
    EXPECT_EQ(game.camera.distance, 10.0f);
}

TEST_F(WorldTest, HeldWRollsTheBallAlongTheCamerasForward) {
    placeBall(30.0f, -30.0f);
    game.camera.addYaw(30.0f);
    const Vector3 forward = game.camera.getForward();
    const Vector3 start = game.prince.getPosition();
    engine.inputState.onKeyDown('w');
    run(1.0f);
    engine.inputState.onKeyUp('w');
    const Vector3 moved = game.prince.getPosition() - start;
    const float along = moved.dot(forward);
    const Vector3 across = moved - forward * along;
    EXPECT_GT(along, 0.5f);
    EXPECT_LT(across.length(), 0.1f * along);
    // "q" brakes: every update takes a tenth of the speed.
    const float speed = ballVelocity().length();
    engine.inputState.onKeyDown('q');
    TestWorld::frame();
    TestWorld::frame();
    engine.inputState.onKeyUp('q');
    EXPECT_LT(ballVelocity().length(), 0.85f * speed);
    game.camera.addYaw(-30.0f);
}

TEST_F(WorldTest, AFallBelowZeroPutsTheBallBackAtItsStart) {
    placeBall(20.0f, -20.0f);
    Matrix below;
    below.setTranslation(20.0f, -1.0f, -20.0f);  // raised to -0.5
    game.prince.setWorldMatrix(below);
    TestWorld::frame();  // collects the move
    TestWorld::frame();  // finds the ball below 0
    const Vector3 ball = game.prince.getPosition();
    EXPECT_NEAR(ball.x, 30.0f, 1e-3);
    EXPECT_NEAR(ball.y, 6.5f, 0.05f);
    EXPECT_NEAR(ball.z, -30.0f, 1e-3);
    run(3.0f);
}

TEST_F(WorldTest, KeyOneSavesKeyTwoReturnsThereAtRest) {
    placeBall(25.0f, -25.0f);
    game.prince.hasSavePoint = false;
    release('2');  // before any save point: nothing
    TestWorld::frame();
    EXPECT_NEAR(game.prince.getPosition().x, 25.0f, 0.01f);
    release('1');
    EXPECT_TRUE(game.prince.hasSavePoint);
    const Vector3 saved = game.prince.getPosition();
    engine.inputState.onKeyDown('w');
    run(1.0f);
    engine.inputState.onKeyUp('w');
    ASSERT_GT((game.prince.getPosition() - saved).length(), 0.5f);
    release('2');
    TestWorld::frame();
    EXPECT_LT((game.prince.getPosition() - saved).length(), 0.02f);
    EXPECT_LT(ballVelocity().length(), 0.2f);
    // The marker turns at the save point and is drawn with the ball.
    collect();
    BaseEntity* marker = game.prince.savePointMarker;
    EXPECT_NEAR(marker->getPosition().x, saved.x, 1e-4);
    EXPECT_NEAR(marker->getPosition().y, saved.y - 0.5f, 1e-4);
    EXPECT_TRUE(marker->isInteractable());
}

TEST_F(WorldTest, TheEyeRisesOverAWallAndATowerTooHighPullsItIn) {
    placeBall(50.0f, -50.0f);
    EXPECT_EQ(game.camera.distance, 10.0f);
    // The eye is behind the ball (+z) and above it: a wall 3 units behind,
    // seven high, that it looks over from high enough.
    Matrix at;
    at.setTranslation(50.0f, kGround + 2.0f, -47.0f);
    game.entityManager.addStatic("Wall", "wall.qtz", at, Matrix(), "MESH", "-");
    TestWorld::frame();
    EXPECT_EQ(game.camera.distance, 10.0f);
    EXPECT_LE(game.camera.rise, -40.0f);
    const Vector3 eye = game.camera.target + game.camera.eyeRotation.transformPoint(game.camera.baseDirection * 10.0f);
    EXPECT_GT(eye.y, kGround + 7.0f) << "over the wall";
    // The editor's free camera ignores the wall.
    game.stateManager.mode = GameMode::Editor;
    TestWorld::frame();
    EXPECT_EQ(game.camera.distance, 10.0f);
    EXPECT_EQ(game.camera.rise, 0.0f);
    game.stateManager.mode = GameMode::Game;

    // A tower that no rise clears pulls the eye in, looking down as steeply
    // as the eye goes, where it keeps the most room.
    placeBall(40.0f, -60.0f);
    at.setTranslation(40.0f, kGround, -59.0f);
    game.entityManager.addStatic("Tower", "tower.qtz", at, Matrix(), "MESH", "-");
    TestWorld::frame();
    EXPECT_LT(game.camera.distance, 5.0f);
    EXPECT_GT(game.camera.distance, 2.0f);
    EXPECT_FLOAT_EQ(game.camera.pitch + game.camera.rise, Camera::kSteepestRise);
}

TEST_F(WorldTest, AnEntityThatRollsIntoAnotherTileIsRefiledAndStillDrawn) {
    placeBall(10.0f, -10.0f);
    game.entityManager.readEntities(
        {"[BASE]", "Roller\troller.qtz\tSPHERE\ttx=41.5,ty=2.5,tz=-21\tsc=1\t-"});
    BaseEntity* roller = game.entityManager.getEntity("Roller");
    ASSERT_NE(roller->getActor(), nullptr);
    run(0.5f);
    EXPECT_EQ(TestWorld::leavesHolding("Roller"), std::vector<std::string>{"10,5"});
    roller->getActor()->getActor()->setLinearVelocity({4.0f, 0.0f, 0.0f});
    engine.frustum.disableCulling();
    run(1.5f);
    ASSERT_GT(roller->getPosition().x, 44.0f);
    ASSERT_LT(roller->getPosition().x, 48.0f);
    EXPECT_EQ(TestWorld::leavesHolding("Roller"), std::vector<std::string>{"11,5"});
    collect();
    EXPECT_EQ(engine.renderer.modelQueue[roller->getModel()].instances.size(), 1u);
    engine.frustum.enableCulling();
}

TEST_F(WorldTest, CharactersChaseTheFussballAndGatherAroundThePlayer) {
    placeBall(10.0f, -50.0f);
    game.entityManager.readEntities({
        "[BASE]",
        "Fussball\tbox.qtz\tNONE\ttx=10,ty=2.5,tz=-10\tsc=1\t-",
        "[NPCS]",
        "Chaser\tbox.qtz\tbox.qtz\ttx=10,ty=2,tz=-30\t-\tPLAYER",
        "Swarmer\tbox.qtz\tbox.qtz\ttx=25,ty=2,tz=-50\t-\tSCHWARM",
        "Statue\tbox.qtz\tbox.qtz\ttx=5,ty=2,tz=-40\tab\tSTATIC",
    });
    const Vector3 fussball = game.entityManager.getEntity("Fussball")->getPosition();
    const float chaseStart = (game.entityManager.getEntity("Chaser")->getPosition() - fussball).length();
    const float swarmStart = (game.entityManager.getEntity("Swarmer")->getPosition() -
                              game.prince.getPosition()).length();
    // The statue's sphere turns kinematic once the step in flight while it
    // was made is collected; from then on nothing moves it.
    TestWorld::frame();
    const Vector3 statue = game.entityManager.getEntity("Statue")->getPosition();
    run(3.0f);
    EXPECT_LT((game.entityManager.getEntity("Chaser")->getPosition() - fussball).length(),
              chaseStart - 1.0f);
    EXPECT_LT((game.entityManager.getEntity("Swarmer")->getPosition() - game.prince.getPosition())
                  .length(),
              swarmStart - 1.0f);
    EXPECT_LT((game.entityManager.getEntity("Statue")->getPosition() - statue).length(), 1e-4);
    // An NPC with an image is interactable and shows it when activated.
    BaseEntity* figure = game.entityManager.getEntity("Statue");
    EXPECT_TRUE(figure->isInteractable());
    figure->activate(0);
    EXPECT_EQ(game.messenger.imageName, "ab");
}

TEST_F(WorldTest, PhysicsKindsGiveTheirActors) {
    const struct {
        const char* kind;
        bool hasActor;
        bool dynamic;  // moved by the simulation
    } cases[] = {
        {"NONE", false, false},  {"none", true, true},       {"Sphere", true, true},
        {"SPHERE", true, true},  {"CONVEX", true, true},     {"MESH", true, false},
        {"STATIC_CONVEX", true, false},  // kinematic: only the program moves it
    };
    float x = 2.0f;
    for (const auto& c : cases) {
        Matrix at;
        at.setTranslation(x, kGround + 3.0f, -60.0f);
        x += 3.0f;
        BaseEntity entity;
        entity.setWorldMatrix(at);
        entity.createPhysics("box.qtz", c.kind);
        ASSERT_EQ(entity.getActor() != nullptr, c.hasActor) << c.kind;
        if (!c.hasActor) {
            // Without an actor the placement is stored and read back.
            EXPECT_EQ(entity.getPosition().x, at.getTranslation().x);
            continue;
        }
        // With an actor, a new placement moves the actor (once the step in
        // flight is collected) and reads back.
        Matrix moved;
        moved.setRotationY(90.0f);
        moved.setTranslation(x, kGround + 6.0f, -58.0f);
        entity.setWorldMatrix(moved);
        TestWorld::frame();
        platform::PhysicsActor* actor = entity.getActor()->getActor();
        EXPECT_EQ(actor->isDynamic(), c.dynamic) << c.kind;
        EXPECT_EQ(actor->readBodyFlag(platform::PhysicsBodyFlag::Kinematic),
                  std::string(c.kind) == "STATIC_CONVEX")
            << c.kind;
        const Matrix read = entity.getWorldMatrix();
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(read.m[i], moved.m[i], 1e-5) << c.kind << " element " << i;
        }
    }
    run(0.5f);
}

TEST_F(WorldTest, EntitiesAreCulledByTheirWorldPlacementAndQueuedWithTheirDistance) {
    placeBall(32.0f, -32.0f);
    BaseEntity entity;
    entity.setModel("roller.qtz");
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    game.camera.apply();
    game.camera.applyPerspective();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // The camera looks along -z: a box far behind the eye is not queued,
    // even though its local matrix would carry it into the view.
    const Vector3 eye = game.camera.getEye();
    Matrix behind;
    behind.setTranslation(eye.x, eye.y, eye.z + 20.0f);
    Matrix intoView;
    intoView.setTranslation(0.0f, 0.0f, -40.0f);
    entity.setWorldMatrix(behind);
    entity.setLocalMatrix(intoView);
    engine.renderer.clearQueue();
    entity.render();
    EXPECT_EQ(engine.renderer.getInstanceCount(), 0);
    // In view, the distance runs from the eye to the centre placed by
    // world x local.
    Model* glass = entity.getModel();
    glass->transparent = true;
    Matrix ahead;
    ahead.setTranslation(32.0f, kGround + 1.0f, -40.0f);
    Matrix lift;
    lift.setTranslation(0.0f, 1.0f, 0.0f);
    entity.setWorldMatrix(ahead);
    entity.setLocalMatrix(lift);
    entity.render();
    glass->transparent = false;
    ASSERT_EQ(engine.renderer.alphaQueue.size(), 1u);
    EXPECT_FLOAT_EQ(engine.renderer.alphaQueue[0].distance,
                    (Vector3(32.0f, kGround + 2.0f, -40.0f) - eye).length());
    EXPECT_EQ(engine.renderer.alphaQueue[0].transform.getTranslation().y, kGround + 2.0f);
    engine.renderer.clearQueue();
}

TEST_F(WorldTest, EditorClicksPickTheGroundBelowTheCameraTarget) {
    placeBall(14.0f, -14.0f);
    game.stateManager.mode = GameMode::Editor;
    game.camera.target = Vector3(12.0f, 40.0f, -12.0f);
    {
        LogCapture log;
        engine.inputState.onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN);
        engine.inputState.onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP);
        // The point after the tab reads back as transform text.
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        ASSERT_EQ(line.compare(0, 5, "Hit:\t"), 0) << line;
        const Vector3 hit = StringUtility::parseTransform(line.substr(5)).getTranslation();
        EXPECT_NEAR(hit.x, 12.0f, 1e-4);
        EXPECT_NEAR(hit.y, kGround, 1e-4);
        EXPECT_NEAR(hit.z, -12.0f, 1e-4);
    }
    engine.inputState.onMouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN);
    engine.inputState.onMouseButton(GLUT_RIGHT_BUTTON, GLUT_UP);
    TestWorld::frame();
    const Vector3 ball = game.prince.getPosition();
    EXPECT_NEAR(ball.x, 12.0f, 1e-3);
    EXPECT_NEAR(ball.y, kGround + kBallRadius, 0.01f);
    EXPECT_NEAR(ball.z, -12.0f, 1e-3);
    // The ground marker is drawn where the pick would land, and leaves the
    // GL state as it found it.
    glPushMatrix();
    game.camera.apply();
    glPopMatrix();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // In game mode a click does nothing.
    game.stateManager.mode = GameMode::Game;
    LogCapture log;
    engine.inputState.onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN);
    engine.inputState.onMouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN);
    engine.inputState.clear();
    TestWorld::frame();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_NEAR(game.prince.getPosition().x, 12.0f, 0.05f);
}

namespace {

// The ball brought up on the test world from a start placement of the
// test's choosing, in a physics scene of its own for each start.
class PrinceStartTest : public ::testing::Test {
protected:
    void TearDown() override { stop(); }

    void stop() {
        if (world) {
            world->stopPlay();
        }
        world.reset();
    }

    // Brings the ball up from the start text; a null text leaves the
    // setting undefined.
    void start(const char* startText) {
        world = std::make_unique<TestWorld>();
        if (startText == nullptr) {
            engine.settingManager.set("PrinceStartPos", "");
            world->startPlay({"PrinceMoveForce\t0"});
        } else {
            world->startPlay({std::string("PrinceStartPos\t") + startText, "PrinceMoveForce\t0"});
        }
    }

    // Drops the ball below y = 0, where the next updates find it fallen.
    static void fall() {
        Matrix below;
        below.setTranslation(40.0f, -3.0f, -40.0f);
        game.prince.setWorldMatrix(below);
        run(0.1f);
    }

    std::unique_ptr<TestWorld> world;
};

}  // namespace

// A start that cannot be read put the ball at the origin, below the ground,
// reset in every frame and logged at every reset: one line now, and the
// ball stands on the ground, after the start and after every fall.
TEST_F(PrinceStartTest, AStartThatCannotServeIsNamedOnceAndGivesAPlaceOnTheGround) {
    const float resting = kGround + kBallRadius;
    const struct {
        const char* text;  // null: no PrinceStartPos
        float x, z;        // where the ball starts and returns
        const char* line;  // null: nothing said
    } cases[] = {
        {"tx=20,ty=6,tz=-20", 20, -20, nullptr},
        {"tx=abc,ty=6,tz=-30", 32, -32,
         "... data/settings.ini, line 1: PrinceStartPos \"tx=abc,ty=6,tz=-30\" cannot be read as "
         "a placement; the ball starts, and returns after a fall, on the ground at "
         "tx=32,ty=2.5,tz=-32"},
        {"x=20,y=6,z=-20", 32, -32,
         "... data/settings.ini, line 1: PrinceStartPos \"x=20,y=6,z=-20\" cannot be read as a "
         "placement; the ball starts, and returns after a fall, on the ground at "
         "tx=32,ty=2.5,tz=-32"},
        {nullptr, 32, -32,
         "... data/settings.ini: PrinceStartPos \"\" cannot be read as a placement; the ball "
         "starts, and returns after a fall, on the ground at tx=32,ty=2.5,tz=-32"},
        {"tx=20,tz=-20", 20, -20,
         "... data/settings.ini, line 1: PrinceStartPos \"tx=20,tz=-20\" lies below the ground; "
         "the ball starts, and returns after a fall, on the ground at tx=20,ty=2.5,tz=-20"},
        {"tx=100,ty=6,tz=-100", 32, -32,
         "... data/settings.ini, line 1: PrinceStartPos \"tx=100,ty=6,tz=-100\" has no ground "
         "below it; the ball starts, and returns after a fall, on the ground at "
         "tx=32,ty=2.5,tz=-32"},
        {"tx=20,ty=1e30,tz=-20", 20, -20,
         "... data/settings.ini, line 1: PrinceStartPos \"tx=20,ty=1e30,tz=-20\" lies far above "
         "the world; the ball starts, and returns after a fall, on the ground at "
         "tx=20,ty=2.5,tz=-20"},
        {"tx=2O,ty=6,tz=-20", 2, -20,
         "... data/settings.ini, line 1: PrinceStartPos tx=2O in \"tx=2O,ty=6,tz=-20\" has \"O\" "
         "after its number; it reads as 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text == nullptr ? "no start" : c.text);
        LogCapture log;
        start(c.text);
        ASSERT_NE(game.prince.getActor(), nullptr);
        run(2.0f);
        for (int falls = 0; falls < 3; ++falls) {
            const Vector3 ball = game.prince.getPosition();
            EXPECT_NEAR(ball.x, c.x, 0.05f) << "after " << falls << " falls";
            EXPECT_NEAR(ball.y, resting, 0.05f) << "after " << falls << " falls";
            EXPECT_NEAR(ball.z, c.z, 0.05f) << "after " << falls << " falls";
            fall();
            run(2.0f);
        }
        std::vector<std::string> said;
        for (const std::string& line : log.lines()) {
            if (line.find("PrinceStartPos") != std::string::npos) {
                said.push_back(line);
            }
        }
        const std::vector<std::string> expected =
            c.line == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.line};
        EXPECT_EQ(said, expected);
        stop();
    }
}

// A ball that leaves the world in any direction is put back at its start,
// with one line each time; one line, not one per frame.
TEST_F(PrinceStartTest, ABallThatLeavesTheWorldInAnyDirectionReturnsToItsStart) {
    const struct {
        float x, y, z;
    } outside[] = {
        {40, -3, -40},  // below the ground
        {40, 6000, -40},  // above the world's top
        {-5, 6, -40},  // west of the map
        {70, 6, -40},  // east
        {40, 6, 5},  // north
        {40, 6, -70},  // south
    };
    start("tx=20,ty=6,tz=-20");
    run(2.0f);
    for (const auto& place : outside) {
        SCOPED_TRACE(testing::Message() << place.x << ", " << place.y << ", " << place.z);
        LogCapture log;
        Matrix there;
        there.setTranslation(place.x, place.y, place.z);
        game.prince.setWorldMatrix(there);
        run(2.0f);
        const Vector3 ball = game.prince.getPosition();
        EXPECT_NEAR(ball.x, 20.0f, 0.05f);
        EXPECT_NEAR(ball.z, -20.0f, 0.05f);
        EXPECT_NEAR(ball.y, kGround + kBallRadius, 0.05f);
        char said[128];
        std::snprintf(said, sizeof said,
                      "... The ball left the world at %g, %g, %g: back to its start", place.x,
                      place.y + CharacterEntity::kLift, place.z);
        EXPECT_EQ(log.lines(), std::vector<std::string>{said});
    }
}

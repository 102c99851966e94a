#include <gtest/gtest.h>  // GoogleTest

#include <cstdint>  // counter values
#include <memory>   // owned handles
#include <vector>   // part arrays

#include "LogCapture.h"                    // the start-up line
#include "engine/Engine.h"                 // the timer the steps read
#include "engine/PhysicEngine.h"           // the bridge under test
#include "platform/PerformanceCounter.h"   // exact frame times
#include "platform/PhysicsTriangleMesh.h"  // the mesh of an actor

namespace {

// A part from positions and triangles.
GeometryBuffer makePart(const std::vector<float>& positions, const std::vector<unsigned int>& indices) {
    GeometryBuffer part;
    part.vertices = positions;
    part.vertexCount = static_cast<int>(positions.size() / 3);
    part.indices = indices;
    part.triangleCount = static_cast<int>(indices.size() / 3);
    return part;
}

// A square of the given half size in the plane y = height.
GeometryBuffer squarePart(float half, float height, float x = 0.0f) {
    return makePart({x - half, height, -half, x + half, height, -half, x + half, height, half, x - half, height, half},
                    {0, 2, 1, 0, 3, 2});
}

Matrix translation(float x, float y, float z) {
    Matrix m;
    m.setTranslation(x, y, z);
    return m;
}

void expectVector(const Vector3& v, float x, float y, float z, float tolerance = 1e-3f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// A physics engine brought up as Engine::init does, with the frame clock
// driven by hand. Unlike the game's, its SDK is released at the end.
class PhysicEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setPerformanceCounterSource([this] { return counter; });
        engine.timer.init();
        physics.init();
    }
    void TearDown() override {
        delete physics.sdk;
        platform::setPerformanceCounterSource(nullptr);
    }

    // One game frame in a running state: the timer, the collection of the
    // pending step, then the start of the next.
    void frame(double seconds = 1.0 / 60.0) {
        counter += static_cast<int64_t>(seconds * platform::queryPerformanceFrequency());
        engine.timer.update();
        physics.finishStep();
        physics.startStep();
    }

    float heightOf(PhysicActor* actor) { return actor->getPoseMatrix().m[13]; }

    int64_t counter = 1000;
    PhysicEngine physics;
};

}  // namespace

TEST(PhysicEngineInitTest, MakesASoftwareSceneWithTheGamesWorldSettings) {
    PhysicEngine physics;
    LogCapture log;
    physics.init();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Initiating Physic Engine"});
    ASSERT_NE(physics.sdk, nullptr);
    ASSERT_NE(physics.scene, nullptr);
    expectVector(physics.gravity, 0.0f, -9.8f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(physics.sdk->getParameter(platform::PhysicsParameter::SkinWidth), 0.001f);
    EXPECT_FLOAT_EQ(physics.sdk->getParameter(platform::PhysicsParameter::VisualizationScale), 1.0f);
    EXPECT_FLOAT_EQ(physics.sdk->getParameter(platform::PhysicsParameter::VisualizeCollisionShapes), 1.0f);
    EXPECT_FLOAT_EQ(physics.sdk->getParameter(platform::PhysicsParameter::VisualizeActorAxes), 1.0f);
    const platform::PhysicsMaterial* material = physics.scene->getMaterialFromIndex(0);
    EXPECT_FLOAT_EQ(material->getRestitution(), 0.1f);
    EXPECT_FLOAT_EQ(material->getStaticFriction(), 1.0f);
    EXPECT_FLOAT_EQ(material->getDynamicFriction(), 1.0f);
    EXPECT_TRUE(physics.scene->isStepPending()) << "init starts the first step";
    delete physics.sdk;
}

TEST(PhysicEngineInitTest, WithoutASceneEverythingIsQuiet) {
    PhysicEngine physics;
    physics.startStep();
    physics.finishStep();
    expectVector(physics.raycast(Vector3(0, 10, 0), Vector3(0, -1, 0)), 0, 0, 0, 0);
    Model model;
    model.buffers.push_back(squarePart(1, 0));
    EXPECT_EQ(physics.createSphereActor(10.0f, 0.5f, Matrix()), nullptr);
    EXPECT_EQ(physics.createSphereActorWithModel(50.0f, &model, 0.5f, Matrix()), nullptr);
    EXPECT_EQ(physics.createTriangleMeshActor(&model, Matrix(), Matrix()), nullptr);
    EXPECT_EQ(physics.createConvexActor(2.0f, &model, Matrix(), Matrix()), nullptr);
}

TEST_F(PhysicEngineTest, EachStepAdvancesByTheFrameTimeOfTheUpdateThatStartedIt) {
    std::unique_ptr<PhysicActor> ball(physics.createSphereActor(10.0f, 0.5f, translation(0, 100, 0)));
    frame();  // collects init's step of length 0
    EXPECT_EQ(heightOf(ball.get()), 100.0f);
    frame(0.0);  // collects the 1/60 step started by the previous frame
    const float afterOneStep = heightOf(ball.get());
    EXPECT_NEAR(afterOneStep, 100.0f - 9.8f / 3600.0f, 1e-4f);
    frame();  // collects the step of length 0
    EXPECT_EQ(heightOf(ball.get()), afterOneStep);
}

TEST_F(PhysicEngineTest, APausedWorldResumesWithItsVelocity) {
    std::unique_ptr<PhysicActor> ball(physics.createSphereActor(10.0f, 0.5f, translation(0, 100, 0)));
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    const float fallSpeed = -ball->getActor()->getLinearVelocity().y;
    const float pausedAt = heightOf(ball.get());
    // Paused: frames go by without steps; the pending one stays pending.
    counter += 5 * platform::queryPerformanceFrequency();
    engine.timer.update();
    EXPECT_EQ(heightOf(ball.get()), pausedAt);
    physics.finishStep();
    physics.startStep();
    EXPECT_NEAR(-ball->getActor()->getLinearVelocity().y, fallSpeed + 9.8f / 60.0f, 1e-3f)
        << "the step started before the pause";
    frame();
    EXPECT_LT(heightOf(ball.get()), pausedAt);
}

TEST_F(PhysicEngineTest, RaysAreNormalisedAndReachTenThousandUnits) {
    Model ground;
    ground.buffers.push_back(squarePart(5, 0));
    std::unique_ptr<PhysicActor> floor(physics.createTriangleMeshActor(&ground, translation(0, -2, 0), Matrix()));
    ASSERT_NE(floor, nullptr);
    expectVector(physics.raycast(Vector3(1, 100, 1), Vector3(0, -1, 0)), 1, -2, 1);
    expectVector(physics.raycast(Vector3(1, 100, 1), Vector3(0, -5000, 0)), 1, -2, 1);
    expectVector(physics.raycast(Vector3(1, 9997, 1), Vector3(0, -1, 0)), 1, -2, 1);
    expectVector(physics.raycast(Vector3(1, 9999, 1), Vector3(0, -1, 0)), 0, 0, 0, 0);
    expectVector(physics.raycast(Vector3(1, 100, 1), Vector3(0, 0, 0)), 0, 0, 0, 0);
    expectVector(physics.raycast(Vector3(100, 100, 1), Vector3(0, -1, 0)), 0, 0, 0, 0);
    // A hit at the origin reads as a miss.
    std::unique_ptr<PhysicActor> atOrigin(physics.createTriangleMeshActor(&ground, translation(50, 0, 0), Matrix()));
    expectVector(physics.raycast(Vector3(-50, 10, 0), Vector3(0, -1, 0)), 0, 0, 0, 0);
}

TEST_F(PhysicEngineTest, TriangleMeshJoinsAllPartsThroughTheMeshTransform) {
    // The second part's indices count from 0 within the part: joined, they
    // must point past the first part's four vertices.
    Model model;
    model.buffers.push_back(squarePart(1, 0, -10));
    model.buffers.push_back(squarePart(1, 0, 10));
    Matrix lift = translation(0, 3, 0);
    std::unique_ptr<PhysicActor> mesh(physics.createTriangleMeshActor(&model, translation(0, 1, 0), lift));
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->getActor()->isDynamic());
    expectVector(physics.raycast(Vector3(-10, 50, 0), Vector3(0, -1, 0)), -10, 4, 0);
    expectVector(physics.raycast(Vector3(10, 50, 0), Vector3(0, -1, 0)), 10, 4, 0);
    expectVector(physics.raycast(Vector3(0, 50, 0), Vector3(0, -1, 0)), 0, 0, 0, 0);
}

// A ground tile keeps its vertices as built until exit: its mesh uses them
// in place. Any other model, and a tile moved by a mesh transform, gives
// its mesh a copy. The ground is where the points say either way.
TEST_F(PhysicEngineTest, AGroundTilesMeshUsesTheTilesOwnPoints) {
    const struct {
        const char* name;
        bool ground;
        Matrix meshTransform;
        bool inPlace;
        float x;
        float hitY;
    } cases[] = {
        {"ground tile", true, Matrix(), true, 0, 0},
        {"other model", false, Matrix(), false, 20, 0},
        {"moved tile", true, translation(0, 3, 0), false, 40, 3},
    };
    std::vector<std::unique_ptr<Model>> models;  // alive while the scene may read them
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        models.push_back(std::make_unique<Model>());
        Model& model = *models.back();
        model.ground = c.ground;
        model.buffers.push_back(squarePart(5, 0, c.x));
        std::unique_ptr<PhysicActor> actor(physics.createTriangleMeshActor(&model, Matrix(), c.meshTransform));
        ASSERT_NE(actor, nullptr);
        const platform::PhysicsTriangleMesh* mesh = actor->getActor()->getTriangleMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getPoints() == model.buffers[0].vertices.data(), c.inPlace);
        expectVector(physics.raycast(Vector3(c.x + 1, 50, 1), Vector3(0, -1, 0)), c.x + 1, c.hitY, 1);
    }
}

TEST_F(PhysicEngineTest, FactoriesRefuseModelsWithoutAShape) {
    Model empty;
    Model flat;
    flat.buffers.push_back(squarePart(1, 0));
    EXPECT_EQ(physics.createTriangleMeshActor(nullptr, Matrix(), Matrix()), nullptr);
    EXPECT_EQ(physics.createTriangleMeshActor(&empty, Matrix(), Matrix()), nullptr);
    EXPECT_EQ(physics.createConvexActor(2.0f, nullptr, Matrix(), Matrix()), nullptr);
    EXPECT_EQ(physics.createConvexActor(2.0f, &empty, Matrix(), Matrix()), nullptr);
    EXPECT_EQ(physics.createConvexActor(2.0f, &flat, Matrix(), Matrix()), nullptr) << "a hull without volume";
}

TEST_F(PhysicEngineTest, DensityDecidesBetweenStaticAndDynamic) {
    Model box;
    box.buffers.push_back(makePart({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1}, {}));
    struct Case {
        const char* name;
        PhysicActor* actor;
        bool dynamic;
    };
    const Case cases[] = {
        {"convex, density 2", physics.createConvexActor(2.0f, &box, Matrix(), Matrix()), true},
        {"convex, density 0", physics.createConvexActor(0.0f, &box, Matrix(), Matrix()), false},
        {"sphere, density 10", physics.createSphereActor(10.0f, 0.5f, Matrix()), true},
        {"sphere, density 0", physics.createSphereActor(0.0f, 0.5f, Matrix()), false},
        {"sphere, density -1", physics.createSphereActor(-1.0f, 0.5f, Matrix()), false},
        {"sphere with model", physics.createSphereActorWithModel(50.0f, &box, 0.5f, Matrix()), true},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.actor, nullptr) << c.name;
        EXPECT_EQ(c.actor->getActor()->isDynamic(), c.dynamic) << c.name;
        delete c.actor;
    }
    // Convex mass is density times the hull's volume; the sphere's ignores the model.
    std::unique_ptr<PhysicActor> convex(physics.createConvexActor(2.0f, &box, Matrix(), Matrix()));
    EXPECT_NEAR(convex->getActor()->getMass(), 2.0f, 1e-4f);
    std::unique_ptr<PhysicActor> ball(physics.createSphereActorWithModel(50.0f, &box, 0.5f, Matrix()));
    EXPECT_NEAR(ball->getActor()->getMass(), 50.0f * 0.5235988f, 1e-3f);
}

TEST_F(PhysicEngineTest, RefusedSphereGivesAHandleWithoutAnActor) {
    std::unique_ptr<PhysicActor> sphere(physics.createSphereActor(10.0f, 0.0f, translation(1, 2, 3)));
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->getActor(), nullptr);
    const Matrix pose = sphere->getPoseMatrix();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(pose.m[i], Matrix().m[i]) << i;
    }
    sphere->setLinearDamping(1.0f);
    sphere->makeKinematic();
    sphere->pushTowardsMaxSpeed(Vector3(1, 0, 0), 10.0f, 5.0f);
}

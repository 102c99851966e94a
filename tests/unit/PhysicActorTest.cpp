/*
 * Checks PhysicActor, the engine's handle on a physics-layer actor. It covers the mapping between
 * the column-major Matrix and a platform pose, reading the actor's pose back, the sideways push
 * that fades towards a maximum speed, waking, the kinematic flag and linear damping. The fixture
 * collects the step that init leaves pending before it creates its ball. The tests then step the
 * scene themselves, calling simulate and then finishStep each time.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <cmath>   // std::exp
#include <memory>  // owned handles

#include "engine/Model.h"         // a ground mesh
#include "engine/PhysicEngine.h"  // factories
#include "engine/PhysicActor.h"   // the handle under test

namespace {

// The game's world with one dynamic ball (radius 0.5, density 10) high in
// the air; the tests push it sideways, where gravity plays no part.
class PhysicActorTest : public ::testing::Test {
protected:
    void SetUp() override {
        physics.init();
        // init leaves a step pending. Collecting it here means each simulate call in the tests
        // starts from an idle scene.
        physics.finishStep();
        Matrix pose;
        pose.setTranslation(0, 50, 0);
        ball.reset(physics.createSphereActor(10.0f, 0.5f, pose));
    }
    void TearDown() override { delete physics.sdk; }

    // The velocity change along x that one step of the current forces gives.
    float pushedSpeedAfterOneStep() {
        // Only the x component is measured. The push cases set their velocity along z, so x starts
        // at 0 and any change comes from the push alone.
        const float before = ball->getActor()->getLinearVelocity().x;
        physics.scene->simulate(1.0f / 60.0f);
        physics.finishStep();
        return ball->getActor()->getLinearVelocity().x - before;
    }

    PhysicEngine physics;
    std::unique_ptr<PhysicActor> ball;
};

}  // namespace

TEST(PhysicPoseTest, MatrixAndPoseMapElementForElement) {
    Matrix m;
    m.setRotationY(30.0f);
    m = m.multiply([] {
        Matrix scale;
        scale.setScale(2, 2, 2);
        return scale;
    }());
    m.setTranslation(4, 5, 6);
    // Index 3 is row 3, column 0 of the column-major layout. It lies outside the rotation and the
    // translation, so toPose drops it and toMatrix writes 0 there.
    m.m[3] = 7.0f;  // not part of a pose
    const platform::PhysicsPose pose = PhysicActor::toPose(m);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Column-major storage puts row r, column c at index 4c + r. For example, r = 1, c = 2
            // reads m.m[9].
            EXPECT_EQ(pose.rotation[r][c], m.m[4 * c + r]) << r << c;
        }
    }
    EXPECT_EQ(pose.translation.x, 4.0f);
    EXPECT_EQ(pose.translation.z, 6.0f);

    const Matrix back = PhysicActor::toMatrix(pose);
    // These are the twelve entries outside the bottom row, which is at indices 3, 7, 11 and 15.
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14}) {
        EXPECT_EQ(back.m[i], m.m[i]) << i;
    }
    EXPECT_EQ(back.m[3], 0.0f);
    EXPECT_EQ(back.m[7], 0.0f);
    EXPECT_EQ(back.m[11], 0.0f);
    EXPECT_EQ(back.m[15], 1.0f);
}

TEST_F(PhysicActorTest, PoseMatrixFollowsTheActor) {
    Matrix placed;
    placed.setRotationZ(90.0f);
    placed.setTranslation(1, 2, 3);
    ball->getActor()->setGlobalPose(PhysicActor::toPose(placed));
    const Matrix pose = ball->getPoseMatrix();
    // All 16 entries are compared, so the bottom row 0, 0, 0, 1 that getPoseMatrix rebuilds is
    // checked too.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(pose.m[i], placed.m[i], 1e-5f) << i;
    }
}

TEST_F(PhysicActorTest, PushFadesToNothingAtMaxSpeed) {
    const float mass = ball->getActor()->getMass();
    // The gain is force / mass × step length, the change in velocity from 100 units of force held
    // for 1/60 s.
    const float stepGain = 100.0f / mass / 60.0f;  // a force of 100 over one step
    struct Case {
        const char* name;
        float speed;
        float maxSpeed;
        float expectedGain;
    };
    // The expected gains fit a factor of 1 − speed / maxSpeed, held at 0 from maxSpeed up. For
    // example, speed 5 of 10 gives half of stepGain. A maxSpeed of 0 pushes nothing at all.
    for (const Case& c : {Case{"at rest: full strength", 0.0f, 10.0f, stepGain},
                          Case{"half way: half strength", 5.0f, 10.0f, stepGain / 2},
                          Case{"at max speed: nothing", 10.0f, 10.0f, 0.0f},
                          Case{"beyond it: nothing", 20.0f, 10.0f, 0.0f},
                          Case{"no max speed: nothing", 0.0f, 0.0f, 0.0f}}) {
        // The velocity runs across the push. The push still reads c.speed as the actor's speed,
        // while the x change it causes is measured separately.
        ball->getActor()->setLinearVelocity(platform::PhysicsVector{0, 0, c.speed});
        ball->pushTowardsMaxSpeed(Vector3(1, 0, 0), 100.0f, c.maxSpeed);
        EXPECT_NEAR(pushedSpeedAfterOneStep(), c.expectedGain, 1e-4f) << c.name;
    }
}

TEST_F(PhysicActorTest, PushUsesTheDirectionAsGiven) {
    const float mass = ball->getActor()->getMass();
    // The direction (3, 0, 0) is not normalised, so the force is 3 × 100. At rest the factor is 1,
    // giving 300 / mass / 60.
    ball->pushTowardsMaxSpeed(Vector3(3, 0, 0), 100.0f, 10000.0f);
    EXPECT_NEAR(pushedSpeedAfterOneStep(), 300.0f / mass / 60.0f, 1e-4f);
}

TEST_F(PhysicActorTest, ZeroPushStillWakesTheActor) {
    Model ground;
    GeometryBuffer part;
    // This is a 10 by 10 square at y = 0. The sphere of radius 0.5 centred at y = 0.5 rests on it.
    part.vertices = {-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5};
    part.vertexCount = 4;
    part.indices = {0, 2, 1, 0, 3, 2};
    part.triangleCount = 2;
    ground.buffers.push_back(part);
    std::unique_ptr<PhysicActor> floor(physics.createTriangleMeshActor(&ground, Matrix(), Matrix()));
    Matrix resting;
    resting.setTranslation(0, 0.5f, 0);
    std::unique_ptr<PhysicActor> sleeper(physics.createSphereActor(10.0f, 0.5f, resting));
    // These are 120 steps of 1/60 s, two simulated seconds. The ASSERT below stops the test if the
    // sphere has not fallen asleep by then.
    for (int i = 0; i < 120; ++i) {
        physics.scene->simulate(1.0f / 60.0f);
        physics.finishStep();
    }
    ASSERT_TRUE(sleeper->getActor()->isSleeping());
    // A maxSpeed of 0 gives zero force, as the push cases show, yet the call must still wake the
    // actor.
    sleeper->pushTowardsMaxSpeed(Vector3(1, 0, 0), 100.0f, 0.0f);
    EXPECT_FALSE(sleeper->getActor()->isSleeping());
}

// The physics layer takes a second raise without a trace, so an actor of
// the test's own counts them.
TEST(PhysicFlagTest, TheKinematicFlagIsRaisedOnlyWhileItIsDown) {
    struct FlagCounter {
        int raises = 0;
        // readBodyFlag reports the flag raised once one raise is counted. So the second call must
        // see it raised and skip raiseBodyFlag.
        bool readBodyFlag(platform::PhysicsBodyFlag) const { return raises > 0; }
        void raiseBodyFlag(platform::PhysicsBodyFlag) { ++raises; }
    } counter;
    PhysicActor::raiseKinematicFlagOnce(counter);
    EXPECT_EQ(counter.raises, 1);
    PhysicActor::raiseKinematicFlagOnce(counter);
    EXPECT_EQ(counter.raises, 1);
}

// Made kinematic while the game's start-up step is still in flight, as the
// entities' actors are, an actor counts as left alone by the simulation at
// once, although the scene lowers its body only when the step is collected.
TEST_F(PhysicActorTest, OnlyDynamicBodiesNotMadeKinematicMoveWithTheSimulation) {
    Model ground;
    GeometryBuffer part;
    part.vertices = {-5, 0, -5, 5, 0, -5, 5, 0, 5};
    part.vertexCount = 3;
    part.indices = {0, 2, 1};
    part.triangleCount = 1;
    ground.buffers.push_back(part);
    std::unique_ptr<PhysicActor> floor(physics.createTriangleMeshActor(&ground, Matrix(), Matrix()));
    EXPECT_FALSE(floor->movesWithSimulation());
    EXPECT_TRUE(ball->movesWithSimulation());
    // startStep puts a step in flight. makeKinematic during it has the scene apply the flag only
    // when finishStep collects the step.
    physics.startStep();
    ball->makeKinematic();
    EXPECT_TRUE(ball->getActor()->isDynamic()) << "the scene applies the flag later";
    EXPECT_FALSE(ball->movesWithSimulation());
    physics.finishStep();
    EXPECT_FALSE(ball->getActor()->isDynamic());
    EXPECT_FALSE(ball->movesWithSimulation());
    // A handle without an actor reports that it does not move with the simulation.
    EXPECT_FALSE(PhysicActor(nullptr).movesWithSimulation());
}

TEST_F(PhysicActorTest, MakeKinematicRaisesTheFlagOnce) {
    ball->makeKinematic();
    EXPECT_TRUE(ball->getActor()->readBodyFlag(platform::PhysicsBodyFlag::Kinematic));
    ball->makeKinematic();
    EXPECT_TRUE(ball->getActor()->readBodyFlag(platform::PhysicsBodyFlag::Kinematic));
    EXPECT_FALSE(ball->getActor()->isDynamic());
    // Index 13 is the y translation. A kinematic body ignores gravity over the 0.5 s step, so its
    // height must stay exactly the same.
    const float height = ball->getPoseMatrix().m[13];
    physics.scene->simulate(0.5f);
    physics.finishStep();
    EXPECT_EQ(ball->getPoseMatrix().m[13], height);
}

TEST_F(PhysicActorTest, LinearDampingSlowsTheActor) {
    ball->setLinearDamping(0.4f);
    ball->getActor()->setLinearVelocity(platform::PhysicsVector{10, 0, 0});
    for (int i = 0; i < 60; ++i) {
        physics.scene->simulate(1.0f / 60.0f);
        physics.finishStep();
    }
    // These are 60 steps of 1/60 s at damping 0.4, one second in all. Speed 10 falls to 10 ×
    // e^−0.4 ≈ 6.70, within 0.01.
    EXPECT_NEAR(ball->getActor()->getLinearVelocity().x, 10.0f * std::exp(-0.4f), 0.01f);
}

#include <gtest/gtest.h>  // GoogleTest

#include "PhysicsTestWorld.h"     // SDK set-up as the game's
#include "platform/PhysicsSdk.h"  // the physics layer

using namespace platform;

namespace {

// Free fall from rest: the height after n fixed steps of semi-implicit Euler.
float heightAfterSteps(float start, int steps) {
    const float dt = 1.0f / 60.0f;
    float velocity = 0.0f;
    float height = start;
    for (int i = 0; i < steps; ++i) {
        velocity -= 9.8f * dt;
        height += velocity * dt;
    }
    return height;
}

}  // namespace

TEST(PhysicsStepTest, TimeIsSimulatedInWholeFixedSteps) {
    PhysicsTestWorld world;
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 100, 0);
    world.step(1.0f / 120.0f);
    EXPECT_EQ(ball->getGlobalPose().translation.y, 100.0f) << "half a step waits";
    world.step(1.0f / 120.0f);
    EXPECT_NEAR(ball->getGlobalPose().translation.y, heightAfterSteps(100, 1), 1e-4f);
    world.step(3.0f / 60.0f);
    EXPECT_NEAR(ball->getGlobalPose().translation.y, heightAfterSteps(100, 4), 1e-4f);
    world.step(0.0f);
    EXPECT_NEAR(ball->getGlobalPose().translation.y, heightAfterSteps(100, 4), 1e-4f);
}

TEST(PhysicsStepTest, AtMostEightStepsPerCall) {
    PhysicsTestWorld world;
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 100, 0);
    world.step(1.0f);
    EXPECT_NEAR(ball->getGlobalPose().translation.y, heightAfterSteps(100, 8), 1e-4f);
    world.step(1.0f / 60.0f);
    EXPECT_NEAR(ball->getGlobalPose().translation.y, heightAfterSteps(100, 9), 1e-4f)
        << "the dropped time is not made up";
}

TEST(PhysicsStepTest, ForcesWaitForAStepToUseThem) {
    PhysicsTestWorld world(0.0f);
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 0, 0);
    const float mass = ball->getMass();
    // Two half-step frames with a push each: the pushes act together over one step.
    ball->addForce(PhysicsVector{mass, 0, 0});
    world.step(1.0f / 120.0f);
    EXPECT_EQ(ball->getLinearVelocity().x, 0.0f);
    ball->addForce(PhysicsVector{mass, 0, 0});
    world.step(1.0f / 120.0f);
    EXPECT_NEAR(ball->getLinearVelocity().x, 2.0f / 60.0f, 1e-5f);
    world.step(1.0f / 60.0f);
    EXPECT_NEAR(ball->getLinearVelocity().x, 2.0f / 60.0f, 1e-5f) << "used forces are cleared";
}

TEST(PhysicsStepTest, ReadsDuringAPendingStepShowTheLastFetchedStep) {
    PhysicsTestWorld world;
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 100, 0);
    world.step();
    const float fetched = ball->getGlobalPose().translation.y;
    world.scene->simulate(1.0f / 60.0f);
    EXPECT_TRUE(world.scene->isStepPending());
    EXPECT_EQ(ball->getGlobalPose().translation.y, fetched);
    EXPECT_TRUE(world.scene->fetchResults());
    EXPECT_FALSE(world.scene->isStepPending());
    EXPECT_LT(ball->getGlobalPose().translation.y, fetched);
    EXPECT_TRUE(world.scene->fetchResults()) << "nothing pending: nothing to wait for";
}

TEST(PhysicsStepTest, PoseSetDuringAPendingStepIsWhatTheNextFetchShows) {
    PhysicsTestWorld world;
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 100, 0);
    ball->setLinearVelocity(PhysicsVector{0, -3, 0});
    world.step();
    const float fetched = ball->getGlobalPose().translation.y;
    world.scene->simulate(1.0f / 60.0f);
    ball->setGlobalPose(translation(5, 20, 5));
    ball->setLinearVelocity(PhysicsVector{1, 0, 0});
    EXPECT_EQ(ball->getGlobalPose().translation.y, fetched) << "held until the step is done";
    EXPECT_EQ(ball->getLinearVelocity().y, -3.0f - 9.8f / 60.0f);
    world.scene->fetchResults();
    const PhysicsPose pose = ball->getGlobalPose();
    EXPECT_EQ(pose.translation.x, 5.0f);
    EXPECT_EQ(pose.translation.y, 20.0f);
    EXPECT_EQ(ball->getLinearVelocity().x, 1.0f);
    EXPECT_EQ(ball->getLinearVelocity().y, 0.0f);
}

TEST(PhysicsStepTest, RayCastDuringAPendingStepSeesTheFetchedWorld) {
    PhysicsTestWorld world;
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 10, 0);
    world.scene->simulate(1.0f / 60.0f);
    ball->setGlobalPose(translation(0, 4, 0));
    PhysicsRaycastHit hit;
    ASSERT_TRUE(world.scene->raycastClosestShape(PhysicsVector{0, 100, 0}, PhysicsVector{0, -1, 0}, 1000, hit));
    EXPECT_NEAR(hit.worldImpact.y, 10.5f, 1e-3f);
    EXPECT_EQ(hit.actor, ball);
    world.scene->fetchResults();
    ASSERT_TRUE(world.scene->raycastClosestShape(PhysicsVector{0, 100, 0}, PhysicsVector{0, -1, 0}, 1000, hit));
    EXPECT_NEAR(hit.worldImpact.y, 4.5f, 1e-3f);
}

TEST(PhysicsStepTest, ActorsMadeDuringAPendingStepTakePartInIt) {
    PhysicsTestWorld world;
    world.scene->simulate(1.0f / 60.0f);
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 10, 0);
    world.scene->fetchResults();
    EXPECT_NEAR(ball->getGlobalPose().translation.y, heightAfterSteps(10, 1), 1e-4f);
}

TEST(PhysicsStepTest, RayCastFindsTheClosestShapeWithinItsRange) {
    PhysicsTestWorld world;
    world.addGround();
    world.addSphere(1.0f, 0.0f, 0, 5, 0);
    const PhysicsVector down{0, -1, 0};
    struct Case {
        const char* name;
        PhysicsVector origin;
        PhysicsVector direction;
        float maxDistance;
        bool hits;
        float impactY;
    };
    for (const Case& c : {Case{"sphere above the ground", {0, 50, 0}, down, 10000, true, 6},
                          Case{"ground beside the sphere", {10, 50, 0}, down, 10000, true, 0},
                          Case{"ground beyond the range", {10, 50, 0}, down, 49, false, 0},
                          Case{"pointing away", {10, 50, 0}, {0, 1, 0}, 10000, false, 0},
                          Case{"no direction", {10, 50, 0}, {0, 0, 0}, 10000, false, 0}}) {
        PhysicsRaycastHit hit;
        EXPECT_EQ(world.scene->raycastClosestShape(c.origin, c.direction, c.maxDistance, hit), c.hits) << c.name;
        if (c.hits) {
            EXPECT_NEAR(hit.worldImpact.y, c.impactY, 1e-3f) << c.name;
            EXPECT_NEAR(hit.distance, 50.0f - c.impactY, 1e-3f) << c.name;
        }
    }
}

#include <gtest/gtest.h>  // GoogleTest

#include <chrono>              // the guard against a step that never comes
#include <condition_variable>  // holding the step thread
#include <mutex>               // the same
#include <thread>              // which thread steps
#include <vector>              // the balls of a frame loop

#include "PhysicsTestWorld.h"     // SDK set-up as the game's
#include "Waiting.h"              // the bound of a wait that only a hang reaches
#include "platform/PhysicsSdk.h"  // the physics layer

using namespace platform;

namespace {

// Holds the scene's next fixed step at its start, on the thread that
// simulates it, until released; tells which thread that was.
class HeldStep {
public:
    explicit HeldStep(PhysicsScene& heldScene) : scene(heldScene) {
        scene.setStepObserver([this] {
            std::unique_lock<std::mutex> lock(mutex);
            stepThread = std::this_thread::get_id();
            reachedStep = true;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
        });
    }
    ~HeldStep() {
        release();
        scene.setStepObserver(nullptr);
    }

    // True once the step has begun; false when it has not within a hang's
    // bound (never, when the step waits for its collection).
    bool reached() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::duration<double>(kHangSeconds),
                                [this] { return reachedStep; });
    }
    void release() {
        const std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    std::thread::id thread() {
        const std::lock_guard<std::mutex> lock(mutex);
        return stepThread;
    }

private:
    PhysicsScene& scene;
    std::mutex mutex;
    std::condition_variable changed;
    bool reachedStep = false;
    bool released = false;
    std::thread::id stepThread;
};

float hitHeight(PhysicsScene& scene, float x, float z) {
    PhysicsRaycastHit hit;
    return scene.raycastClosestShape(PhysicsVector{x, 100, z}, PhysicsVector{0, -1, 0}, 1000, hit)
               ? hit.worldImpact.y
               : -1.0f;
}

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

// The step in flight was handed over before the actor existed: the actor is
// there at once for readers and ray casts, and moves from the next step on.
TEST(PhysicsStepTest, ActorsMadeDuringAPendingStepJoinTheNextStep) {
    PhysicsTestWorld world;
    world.scene->simulate(1.0f / 60.0f);
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 10, 0);
    EXPECT_EQ(ball->getGlobalPose().translation.y, 10.0f);
    EXPECT_NEAR(hitHeight(*world.scene, 0, 0), 10.5f, 1e-3f);
    world.scene->fetchResults();
    EXPECT_EQ(ball->getGlobalPose().translation.y, 10.0f);
    world.step();
    EXPECT_NEAR(ball->getGlobalPose().translation.y, heightAfterSteps(10, 1), 1e-4f);
}

// While the step thread is held inside the step, everything the game does
// meanwhile goes on: reading poses and velocities, ray casts, setting a
// pose and a velocity, pushing, making an actor. The writes land after the
// step, in the order made.
TEST(PhysicsStepTest, TheStepRunsOnAThreadOfItsOwnWhileTheCallerGoesOn) {
    PhysicsTestWorld world;
    world.addGround();
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 10, 0);
    PhysicsActor* pushed = world.addSphere(0.5f, 10.0f, 5, 0.5f, 0);
    world.step();
    const float fetchedY = ball->getGlobalPose().translation.y;
    const float fetchedSpeed = ball->getLinearVelocity().y;

    HeldStep held(*world.scene);
    world.scene->simulate(1.0f / 60.0f);
    ASSERT_TRUE(held.reached()) << "the step begins without waiting for its collection";
    EXPECT_EQ(ball->getGlobalPose().translation.y, fetchedY);
    EXPECT_EQ(ball->getLinearVelocity().y, fetchedSpeed);
    EXPECT_FALSE(ball->isSleeping());
    EXPECT_NEAR(hitHeight(*world.scene, 0, 0), fetchedY + 0.5f, 1e-3f);
    ball->setGlobalPose(translation(-5, 3, 0));
    ball->setLinearVelocity(PhysicsVector{0, 2, 0});
    pushed->addForce(PhysicsVector{pushed->getMass() * 60.0f, 0, 0});
    PhysicsActor* made = world.addSphere(1.0f, 0.0f, 10, 0, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(hitHeight(*world.scene, 10, 0), 1.0f, 1e-3f);
    EXPECT_NEAR(hitHeight(*world.scene, -5, 0), 0.0f, 1e-3f) << "the moved ball is not there yet";
    held.release();
    world.scene->fetchResults();

    EXPECT_NE(held.thread(), std::this_thread::get_id());
    EXPECT_EQ(ball->getGlobalPose().translation.x, -5.0f);
    EXPECT_EQ(ball->getGlobalPose().translation.y, 3.0f);
    EXPECT_EQ(ball->getLinearVelocity().y, 2.0f);
    EXPECT_NEAR(hitHeight(*world.scene, -5, 0), 3.5f, 1e-3f);
    EXPECT_EQ(pushed->getLinearVelocity().x, 0.0f) << "the push waits for the next step";
    world.step();
    EXPECT_GT(pushed->getLinearVelocity().x, 0.5f);
}

// The game's frame with the step in flight, not held: each frame reads
// every pose and casts rays while the step runs, pushes the balls, now and
// then moves one, stops one and makes an actor. Readers see the fetched
// state throughout, and the world ends as a world without overlap would.
TEST(PhysicsStepTest, FramesReadAndWriteWhileTheStepRuns) {
    PhysicsTestWorld world;
    world.addGround(60.0f);
    PhysicsActor* block = world.addConvex(boxPoints(-1, 0, -1, 1, 1, 1), 2.0f, 0, 0, 20);
    ASSERT_NE(block, nullptr);
    block->raiseBodyFlag(PhysicsBodyFlag::Kinematic);
    std::vector<PhysicsActor*> balls;
    for (int i = 0; i < 12; ++i) {
        balls.push_back(world.addSphere(0.5f, 10.0f, static_cast<float>(4 * i - 24), 2, 0));
    }
    int madeActors = 0;
    for (int frame = 0; frame < 240; ++frame) {
        std::vector<float> fetched;
        for (PhysicsActor* ball : balls) {
            fetched.push_back(ball->getGlobalPose().translation.x);
        }
        world.scene->simulate(1.0f / 60.0f);
        for (size_t i = 0; i < balls.size(); ++i) {
            ASSERT_EQ(balls[i]->getGlobalPose().translation.x, fetched[i]) << frame;
            balls[i]->addForce(PhysicsVector{balls[i]->getMass() * 2.0f, 0, 0});
            balls[i]->isSleeping();
        }
        EXPECT_NEAR(hitHeight(*world.scene, 0, 20), 1.0f, 0.01f) << frame;
        if (frame % 30 == 0) {
            balls[0]->setGlobalPose(translation(-24, 2, 0));
            balls[1]->setLinearVelocity(PhysicsVector{0, 0, 0});
            block->setGlobalPose(translation(0, 0, 20));
        }
        if (frame % 60 == 0) {
            world.addSphere(0.5f, 10.0f, static_cast<float>(madeActors), 2, -10);
            ++madeActors;
        }
        world.scene->fetchResults();
    }
    EXPECT_EQ(world.scene->getActorCount(), 2 + 12 + madeActors);
    for (PhysicsActor* ball : balls) {
        EXPECT_NEAR(ball->getGlobalPose().translation.y, 0.5f, 0.01f);
        EXPECT_GT(ball->getLinearVelocity().x, 0.0f);
    }
    EXPECT_EQ(block->getGlobalPose().translation.y, 0.0f);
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

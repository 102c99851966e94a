/*
 * Runs scenes built by PhysicsTestWorld and checks how actors move: falling onto meshes and coming
 * to rest, mass from density, static and kinematic actors that the simulation never moves, rolling
 * with a spin limit, the bounce threshold, damping, momentum and raycasts. Each test builds its
 * own world. Worlds created with 0.0f give bodies no acceleration of their own; the last test
 * checks that a ball's velocity stays at zero there. Positions read through getGlobalPose are the
 * actor frame that the program set, not the centre of mass, and writes that are not finite are
 * ignored.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <algorithm>  // std::max
#include <cmath>      // std::exp, std::fabs
#include <cstdint>    // mesh indices
#include <vector>     // mesh arrays

#include "PhysicsTestWorld.h"     // SDK set-up as the game's
#include "platform/PhysicsSdk.h"  // the physics layer

using namespace platform;

// How close the most upright of the pose's axes is to the world's up, as
// the cosine of the angle between them.
static float uprightness(const PhysicsPose& pose) {
    // Row 1 of the rotation holds the world-up component of each body axis; the largest absolute
    // value picks the nearest axis, whichever way it points.
    return std::max({std::fabs(pose.rotation[1][0]), std::fabs(pose.rotation[1][1]), std::fabs(pose.rotation[1][2])});
}

TEST(PhysicsSimulationTest, SphereComesToRestOnAMeshAtItsRadius) {
    PhysicsTestWorld world;
    world.addGround();
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 3, 0);
    world.run(3.0f);
    const PhysicsPose pose = ball->getGlobalPose();
    // The ground lies at y = 0, so at rest the centre sits at the radius, 0.5.
    EXPECT_NEAR(pose.translation.y, 0.5f, 0.01f);
    EXPECT_NEAR(pose.translation.x, 0.0f, 1e-3f);
    EXPECT_LT(length(ball->getLinearVelocity()), 0.01f);
    EXPECT_TRUE(ball->isSleeping());
}

TEST(PhysicsSimulationTest, MassIsDensityTimesVolume) {
    PhysicsTestWorld world;
    // 50 × 0.5235988 ≈ 26.18.
    EXPECT_NEAR(world.addSphere(0.5f, 50.0f, 0, 0, 0)->getMass(), 50.0f * 0.5235988f, 1e-3f);
    // The box's volume is 2 × 1 × 1 = 2; at density 2 that gives mass 4.
    EXPECT_NEAR(world.addConvex(boxPoints(0, 0, 0, 2, 1, 1), 2.0f, 0, 5, 0)->getMass(), 4.0f, 1e-4f);
    // Density 0 gives a static actor with mass 0, not an error.
    EXPECT_EQ(world.addSphere(0.5f, 0.0f, 0, 0, 0)->getMass(), 0.0f);
}

TEST(PhysicsSimulationTest, HullFallsAndSettlesOnAFace) {
    PhysicsTestWorld world;
    world.addGround();
    // A box whose centre lies at (0.5, 0.25, 0.5) in its own frame, dropped
    // tilted onto an edge so that it has to tip over.
    PhysicsActor* box = world.addConvex(boxPoints(0, 0, 0, 1, 0.5f, 1), 2.0f, 0, 0, 0);
    ASSERT_NE(box, nullptr);
    // The pose turns the box by 0.5 rad about z and lifts it 2 units, so it lands on an edge.
    PhysicsPose tilted = translation(0, 2, 0);
    const float c = std::cos(0.5f);
    const float s = std::sin(0.5f);
    tilted.rotation[0][0] = c;
    tilted.rotation[0][1] = -s;
    tilted.rotation[1][0] = s;
    tilted.rotation[1][1] = c;
    box->setGlobalPose(tilted);
    world.run(4.0f);
    const PhysicsPose pose = box->getGlobalPose();
    EXPECT_GT(uprightness(pose), 0.999f);
    EXPECT_LT(length(box->getLinearVelocity()), 0.01f);
    // Whichever face it lies on, its centre is half that face's height up.
    const float centreY = pose.rotation[1][0] * 0.5f + pose.rotation[1][1] * 0.25f + pose.rotation[1][2] * 0.5f +
                          pose.translation.y;
    // When the body's y axis is vertical, the box lies on a 1 × 1 face and its centre is 0.25 up;
    // on any other face the centre is 0.5 up.
    const bool onBigFace = std::fabs(pose.rotation[1][1]) > 0.999f;
    EXPECT_NEAR(centreY, onBigFace ? 0.25f : 0.5f, 0.01f);
}

TEST(PhysicsSimulationTest, PoseIsTheActorFrameNotTheCentreOfMass) {
    PhysicsTestWorld world;
    // The hull's centre of mass is at x = 3 in its own frame.
    PhysicsActor* hull = world.addConvex(boxPoints(2, 0, 0, 4, 1, 1), 2.0f, 0, 10, 0);
    ASSERT_NE(hull, nullptr);
    PhysicsPose pose = hull->getGlobalPose();
    // The pose is the frame the actor was created with, (0, 10, 0), even though the centre of mass
    // is at x = 3 in that frame.
    EXPECT_NEAR(pose.translation.x, 0.0f, 1e-5f);
    EXPECT_NEAR(pose.translation.y, 10.0f, 1e-5f);
    EXPECT_NEAR(pose.rotation[0][0], 1.0f, 1e-5f);
    world.run(0.5f);
    pose = hull->getGlobalPose();
    EXPECT_NEAR(pose.translation.x, 0.0f, 1e-4f);
    // Free fall for 0.5 s drops ½·9.8·0.5² = 1.225; x stays at 0, so the frame has not swung about
    // the centre of mass.
    EXPECT_NEAR(pose.translation.y, 10.0f - 0.5f * 9.8f * 0.25f, 0.05f);
}

TEST(PhysicsSimulationTest, HullIsWhereItsPointsAreWithOrWithoutABody) {
    // The hull's centre of mass is at (3, 0.5, 0.5) in its own frame.
    for (float density : {0.0f, 2.0f}) {
        PhysicsTestWorld world(0.0f);
        ASSERT_NE(world.addConvex(boxPoints(2, 0, 0, 4, 1, 1), density, 0, 0, 0), nullptr) << density;
        PhysicsRaycastHit hit;
        // A ray at x = 3.9, z = 0.9 lies over the box's points (x from 2 to 4) and hits its top at
        // y = 1, for both a static and a dynamic hull.
        EXPECT_TRUE(world.scene->raycastClosestShape(PhysicsVector{3.9f, 10, 0.9f}, PhysicsVector{0, -1, 0}, 100, hit))
            << density;
        EXPECT_NEAR(hit.worldImpact.y, 1.0f, 0.01f) << density;
        // At x = 0.5 the ray misses, so the shape was not moved to centre on the actor's origin.
        EXPECT_FALSE(world.scene->raycastClosestShape(PhysicsVector{0.5f, 10, 0.5f}, PhysicsVector{0, -1, 0}, 100, hit))
            << density;
    }
}

TEST(PhysicsSimulationTest, StaticActorsNeverMove) {
    PhysicsTestWorld world;
    PhysicsActor* sphere = world.addSphere(0.5f, 0.0f, 0, 5, 0);
    PhysicsActor* hull = world.addConvex(boxPoints(0, 0, 0, 1, 1, 1), 0.0f, 3, 5, 0);
    ASSERT_NE(hull, nullptr);
    EXPECT_FALSE(sphere->isDynamic());
    EXPECT_FALSE(hull->isDynamic());
    // A dynamic ball dropped onto the static sphere does not push it.
    world.addSphere(0.5f, 50.0f, 0.1f, 8, 0);
    // A force and a velocity given to a static actor have no effect; exact equality shows the pose
    // is never even touched by rounding.
    sphere->addForce(PhysicsVector{100, 0, 0});
    sphere->setLinearVelocity(PhysicsVector{5, 0, 0});
    world.run(2.0f);
    EXPECT_EQ(sphere->getGlobalPose().translation.y, 5.0f);
    EXPECT_EQ(sphere->getGlobalPose().translation.x, 0.0f);
    EXPECT_EQ(hull->getGlobalPose().translation.y, 5.0f);
}

TEST(PhysicsSimulationTest, MovedStaticMeshIsThereAtOnce) {
    PhysicsTestWorld world;
    PhysicsActor* ground = world.addGround(1.0f);
    // Moving a static mesh is seen by raycasts at once, without a step, and nothing remains at its
    // old place.
    ground->setGlobalPose(translation(100, 7, 0));
    PhysicsRaycastHit hit;
    ASSERT_TRUE(world.scene->raycastClosestShape(PhysicsVector{100, 20, 0}, PhysicsVector{0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.worldImpact.y, 7.0f, 1e-3f);
    EXPECT_FALSE(world.scene->raycastClosestShape(PhysicsVector{0, 20, 0}, PhysicsVector{0, -1, 0}, 100, hit));
}

TEST(PhysicsSimulationTest, SleepingBallFallsWhenItsGroundMovesAway) {
    PhysicsTestWorld world;
    PhysicsActor* ground = world.addGround(2.0f);
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 0.5f, 0);
    world.run(2.0f);
    ASSERT_TRUE(ball->isSleeping());
    // Moving the ground away must wake the sleeping ball; within 0.5 s it drops below −0.5.
    ground->setGlobalPose(translation(10, 0, 0));
    world.run(0.5f);
    EXPECT_LT(ball->getGlobalPose().translation.y, -0.5f);
}

TEST(PhysicsSimulationTest, KinematicActorStaysWhereTheProgramPutsIt) {
    PhysicsTestWorld world;
    PhysicsActor* block = world.addConvex(boxPoints(-1, -0.5f, -1, 1, 0.5f, 1), 2.0f, 0, 2, 0);
    ASSERT_NE(block, nullptr);
    block->raiseBodyFlag(PhysicsBodyFlag::Kinematic);
    EXPECT_TRUE(block->readBodyFlag(PhysicsBodyFlag::Kinematic));
    // Raising Kinematic makes the actor no longer dynamic.
    EXPECT_FALSE(block->isDynamic());
    PhysicsActor* ball = world.addSphere(0.5f, 50.0f, 0.2f, 5, 0);
    world.run(2.0f);
    EXPECT_EQ(block->getGlobalPose().translation.y, 2.0f);
    // The block's top is at 2 + 0.5, and the ball's radius adds another 0.5, giving 3.0.
    EXPECT_NEAR(ball->getGlobalPose().translation.y, 3.0f, 0.01f);

    // Moved by the program, it carries the ball up and stays there.
    block->setGlobalPose(translation(0, 2.5f, 0));
    world.run(1.0f);
    EXPECT_EQ(block->getGlobalPose().translation.y, 2.5f);
    EXPECT_NEAR(ball->getGlobalPose().translation.y, 3.5f, 0.02f);
}

TEST(PhysicsSimulationTest, KinematicFlagIsRaisedOnceAndIgnoredByStaticActors) {
    PhysicsTestWorld world;
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 0, 0);
    const float mass = ball->getMass();
    ball->raiseBodyFlag(PhysicsBodyFlag::Kinematic);
    // Raising the flag a second time changes nothing, and the mass is kept.
    ball->raiseBodyFlag(PhysicsBodyFlag::Kinematic);
    EXPECT_TRUE(ball->readBodyFlag(PhysicsBodyFlag::Kinematic));
    EXPECT_EQ(ball->getMass(), mass);
    ball->addForce(PhysicsVector{0, 1000, 0});
    world.run(0.5f);
    // Neither the force nor the scene moves a kinematic ball.
    EXPECT_EQ(ball->getGlobalPose().translation.y, 0.0f);

    PhysicsActor* ground = world.addGround();
    // A static actor ignores the flag and reads it back as false.
    ground->raiseBodyFlag(PhysicsBodyFlag::Kinematic);
    EXPECT_FALSE(ground->readBodyFlag(PhysicsBodyFlag::Kinematic));
}

TEST(PhysicsSimulationTest, PushedBallRollsAndItsSpinIsLimited) {
    PhysicsTestWorld world;
    world.addGround(200.0f);
    // The ground is made large enough that the ball, starting at x = −150, stays on it for the
    // whole run.
    PhysicsActor* ball = world.addSphere(0.5f, 50.0f, -150, 0.5f, 0);
    world.run(1.0f);
    float fastestSpin = 0.0f;
    bool rolledWithoutSliding = false;
    for (int frame = 0; frame < 600; ++frame) {
        // A force of mass × 4 gives an acceleration of 4 units per second squared whatever the
        // mass.
        ball->addForce(PhysicsVector{ball->getMass() * 4.0f, 0, 0});
        world.step();
        const float speed = length(ball->getLinearVelocity());
        const float spin = length(ball->getAngularVelocity());
        fastestSpin = std::max(fastestSpin, spin);
        if (speed > 1.0f && speed < 3.0f) {
            // Rolling without sliding means spin × radius = speed, with radius 0.5.
            rolledWithoutSliding = rolledWithoutSliding || std::fabs(spin * 0.5f - speed) < 0.05f;
        }
    }
    EXPECT_TRUE(rolledWithoutSliding);
    // Spin must reach its limit of 7 and never exceed it; at radius 0.5 that limit matches a speed
    // of 3.5.
    EXPECT_LE(fastestSpin, 7.0f + 1e-4f);
    EXPECT_NEAR(fastestSpin, 7.0f, 1e-3f);
    // Beyond 3.5 units per second it slides: friction holds it back.
    EXPECT_GT(length(ball->getLinearVelocity()), 3.4f);
}

TEST(PhysicsSimulationTest, BallRollsSmoothlyAcrossTheEdgesOfAMesh) {
    // A flat strip of unit cells, two triangles each: the ball crosses
    // hundreds of shared edges and must neither hop nor drift aside.
    PhysicsTestWorld world;
    std::vector<float> points;
    std::vector<uint32_t> triangles;
    // 65 points per row and 5 rows make 64 × 4 unit cells spanning z from −2 to 2.
    const uint32_t row = 65;
    for (int z = 0; z <= 4; ++z) {
        for (uint32_t x = 0; x < row; ++x) {
            points.insert(points.end(), {static_cast<float>(x), 0.0f, static_cast<float>(z - 2)});
        }
    }
    for (uint32_t z = 0; z < 4; ++z) {
        for (uint32_t x = 0; x + 1 < row; ++x) {
            const uint32_t a = z * row + x;
            // The winding gives an upward normal: (0, 0, 1) × (1, 0, 0) = (0, 1, 0).
            triangles.insert(triangles.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    }
    PhysicsActorDesc ground;
    ground.shape.type = PhysicsShapeType::TriangleMesh;
    ground.shape.triangleMesh = world.cookTriangleMesh(points, triangles);
    ASSERT_NE(world.scene->createActor(ground), nullptr);
    // Starting at z = 0.3 keeps the ball off the grid lines that run along x.
    PhysicsActor* ball = world.addSphere(0.5f, 50.0f, 2, 0.5f, 0.3f);
    float largestRise = 0.0f;
    // The loop stops after 900 frames, or sooner once the ball passes x = 60.
    for (int frame = 0; frame < 900 && ball->getGlobalPose().translation.x < 60.0f; ++frame) {
        ball->addForce(PhysicsVector{ball->getMass() * 3.0f, 0, 0});
        world.step();
        // Any hop at a shared edge shows up as vertical speed.
        largestRise = std::max(largestRise, std::fabs(ball->getLinearVelocity().y));
    }
    EXPECT_GT(ball->getGlobalPose().translation.x, 50.0f);
    EXPECT_LT(largestRise, 0.01f);
    EXPECT_NEAR(ball->getGlobalPose().translation.z, 0.3f, 0.01f);
    EXPECT_NEAR(ball->getGlobalPose().translation.y, 0.5f, 0.002f);
}

TEST(PhysicsSimulationTest, FastImpactsBounceAndSlowOnesDoNot) {
    struct Case {
        float dropHeight;
        bool bounces;
    };
    // From 5 units the ball hits at about 9.9 units per second; from 0.1 at
    // about 1.4, below the bounce threshold.
    for (const Case& c : {Case{5.0f, true}, Case{0.1f, false}}) {
        PhysicsTestWorld world;
        world.addGround();
        // The ball rests at 0.5, so the drop is measured from that height.
        PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 0.5f + c.dropHeight, 0);
        float fastestRise = 0.0f;
        for (int frame = 0; frame < 180; ++frame) {
            world.step();
            fastestRise = std::max(fastestRise, ball->getLinearVelocity().y);
        }
        if (c.bounces) {
            // Restitution 0.1 of both materials: about a tenth comes back.
            EXPECT_NEAR(fastestRise, 0.99f, 0.25f) << c.dropHeight;
        } else {
            // Only upward speed counts, so the downward impact itself does not fail the check.
            EXPECT_LT(fastestRise, 0.05f) << c.dropHeight;
        }
    }
}

TEST(PhysicsSimulationTest, LinearDampingIsARatePerSecond) {
    PhysicsTestWorld world(0.0f);
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 0, 0);
    ball->setLinearDamping(0.4f);
    ball->setLinearVelocity(PhysicsVector{10, 0, 0});
    world.run(1.0f);
    // Damping acts as v·e^(−0.4·t): after 1 s, 10·e^−0.4 ≈ 6.70, where a per-step fraction would
    // give something else.
    EXPECT_NEAR(ball->getLinearVelocity().x, 10.0f * std::exp(-0.4f), 0.01f);
}

TEST(PhysicsSimulationTest, MomentaSetVelocities) {
    PhysicsTestWorld world(0.0f);
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 0, 0, 0);
    const float mass = ball->getMass();
    // Velocity is momentum over mass: 2·m / m = 2.
    ball->setLinearMomentum(PhysicsVector{0, 0, 2 * mass});
    EXPECT_NEAR(ball->getLinearVelocity().z, 2.0f, 1e-5f);
    const float inertia = 0.4f * mass * 0.25f;
    ball->setAngularMomentum(PhysicsVector{3 * inertia, 0, 0});
    EXPECT_NEAR(ball->getAngularVelocity().x, 3.0f, 1e-4f);
    ball->setLinearVelocity(PhysicsVector{0, 0, 0});
    // Setting zero clears both velocities exactly.
    ball->setAngularMomentum(PhysicsVector{0, 0, 0});
    EXPECT_EQ(length(ball->getLinearVelocity()), 0.0f);
    EXPECT_EQ(length(ball->getAngularVelocity()), 0.0f);
}

TEST(PhysicsSimulationTest, ScaleInAPoseIsDropped) {
    PhysicsTestWorld world;
    PhysicsPose scaled = translation(1, 2, 3);
    for (int i = 0; i < 3; ++i) {
        // A diagonal of 2 is a uniform scale of 2 mixed into the rotation.
        scaled.rotation[i][i] = 2.0f;
    }
    PhysicsActor* ground = world.addGround(1.0f);
    ground->setGlobalPose(scaled);
    const PhysicsPose pose = ground->getGlobalPose();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The scale is removed and the identity rotation comes back, while the translation is
            // kept.
            EXPECT_FLOAT_EQ(pose.rotation[r][c], r == c ? 1.0f : 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(pose.translation.z, 3.0f);
}

TEST(PhysicsSimulationTest, InvalidDescriptorsAreRefused) {
    PhysicsTestWorld world;
    PhysicsBodyDesc body;
    PhysicsActorDesc desc;
    // A default descriptor with radius 0 is refused.
    desc.shape.radius = 0.0f;
    EXPECT_EQ(world.scene->createActor(desc), nullptr) << "radius 0";
    desc.shape.radius = 1.0f;
    desc.globalPose.translation.x = NAN;
    EXPECT_EQ(world.scene->createActor(desc), nullptr) << "pose not finite";
    desc.globalPose = PhysicsPose();
    desc.body = &body;
    desc.density = 0.0f;
    // A body with density 0 is refused, whereas density 0 without a body gives a static actor.
    EXPECT_EQ(world.scene->createActor(desc), nullptr) << "body without density";
    desc.shape.type = PhysicsShapeType::Convex;
    desc.density = 1.0f;
    // A convex shape with no hull is refused.
    EXPECT_EQ(world.scene->createActor(desc), nullptr) << "no hull";
    desc.shape.type = PhysicsShapeType::TriangleMesh;
    desc.shape.triangleMesh = world.cookTriangleMesh({0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 1, 2});
    // A triangle mesh cannot be given a body.
    EXPECT_EQ(world.scene->createActor(desc), nullptr) << "dynamic mesh";
    // None of the refused descriptors leave an actor behind.
    EXPECT_EQ(world.scene->getActorCount(), 0);
}

TEST(PhysicsSimulationTest, WritesThatAreNotFiniteAreIgnored) {
    PhysicsTestWorld world(0.0f);
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 1, 2, 3);
    PhysicsPose bad = translation(NAN, 0, 0);
    ball->setGlobalPose(bad);
    ball->setLinearVelocity(PhysicsVector{INFINITY, 0, 0});
    ball->addForce(PhysicsVector{0, NAN, 0});
    world.run(0.5f);
    // The NaN pose, infinite velocity and NaN force are all ignored: x stays 1 and the velocity
    // stays zero in this world without gravity.
    EXPECT_EQ(ball->getGlobalPose().translation.x, 1.0f);
    EXPECT_EQ(length(ball->getLinearVelocity()), 0.0f);
}

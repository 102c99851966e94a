#include <gtest/gtest.h>  // GoogleTest

#include <algorithm>  // the turn of a pose
#include <cmath>    // hills
#include <utility>  // the two worlds
#include <vector>   // mesh arrays

#include "PhysicsTestWorld.h"         // SDK set-up as the game's
#include "platform/PhysicsCooking.h"  // meshes cooked by hand
#include "platform/PhysicsSdk.h"      // the physics layer

using namespace platform;

namespace {

// A square grid of unit cells, two triangles each with the diagonal from
// (x, z) to (x + 1, z + 1), numbered as the ground's tiles are; its corner
// lies at (left, 0, 0) and its hills are at most 0.3 high.
struct Grid {
    static constexpr int kCells = 12;
    std::vector<float> points;
    std::vector<uint32_t> triangles;

    explicit Grid(float left) {
        const uint32_t row = kCells + 1;
        for (int z = 0; z <= kCells; ++z) {
            for (int x = 0; x <= kCells; ++x) {
                points.insert(points.end(), {left + x, height(x, z), static_cast<float>(z)});
            }
        }
        for (uint32_t z = 0; z < kCells; ++z) {
            for (uint32_t x = 0; x < kCells; ++x) {
                const uint32_t a = z * row + x;
                triangles.insert(triangles.end(), {a, a + row + 1, a + 1, a + row + 1, a, a + row});
            }
        }
    }

    static float height(int x, int z) { return 0.3f * std::sin(0.7f * x) * std::cos(0.5f * z); }
};

PhysicsActor* addMesh(PhysicsTestWorld& world, PhysicsTriangleMesh* mesh) {
    PhysicsActorDesc desc;
    desc.shape.type = PhysicsShapeType::TriangleMesh;
    desc.shape.triangleMesh = mesh;
    return world.scene->createActor(desc);
}

float hitHeight(PhysicsScene& scene, float x, float z) {
    PhysicsRaycastHit hit;
    return scene.raycastClosestShape(PhysicsVector{x, 100, z}, PhysicsVector{0, -1, 0}, 1000, hit)
               ? hit.worldImpact.y
               : -100.0f;
}

}  // namespace

TEST(PhysicsTriangleMeshTest, TreeIsBuiltAtTheFirstContactOrWhenRaysKeepMeetingTheMesh) {
    PhysicsTestWorld world;
    const Grid touched(0), rayed(-50), untouched(50);
    PhysicsTriangleMesh* touchedMesh = world.cookTriangleMesh(touched.points, touched.triangles);
    PhysicsTriangleMesh* rayedMesh = world.cookTriangleMesh(rayed.points, rayed.triangles);
    PhysicsTriangleMesh* untouchedMesh = world.cookTriangleMesh(untouched.points, untouched.triangles);
    for (PhysicsTriangleMesh* mesh : {touchedMesh, rayedMesh, untouchedMesh}) {
        ASSERT_NE(addMesh(world, mesh), nullptr);
        EXPECT_FALSE(mesh->hasTree());
    }
    PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 6, 2, 6);
    world.run(2.0f);
    EXPECT_TRUE(touchedMesh->hasTree());
    // Carried by the hills, wherever it rolled on them.
    EXPECT_GT(ball->getGlobalPose().translation.y, -0.3f + 0.5f - 0.01f);
    EXPECT_FALSE(rayedMesh->hasTree());

    // The odd ray tests the triangles of a mesh without a tree one by one;
    // a mesh that rays keep meeting gets its tree.
    EXPECT_NEAR(hitHeight(*world.scene, -50 + 4, 3), Grid::height(4, 3), 1e-4f);
    EXPECT_FALSE(rayedMesh->hasTree());
    for (int ray = 0; ray < 10; ++ray) {
        EXPECT_NEAR(hitHeight(*world.scene, -50 + 4, 3), Grid::height(4, 3), 1e-4f);
    }
    EXPECT_TRUE(rayedMesh->hasTree());
    EXPECT_FALSE(untouchedMesh->hasTree());
}

TEST(PhysicsTriangleMeshTest, RaysHitAMeshWithoutATreeWhereTheyHitOneWithIt) {
    // The same turned and moved hills twice, one with its tree built: every
    // ray, steep or flat, from above or below, ends at the same point.
    PhysicsPose pose = translation(3, -1, 2);
    const float turn[3][3] = {{0.8f, 0, -0.6f}, {0, 1, 0}, {0.6f, 0, 0.8f}};
    std::copy(&turn[0][0], &turn[0][0] + 9, &pose.rotation[0][0]);
    const Grid grid(0);
    PhysicsTestWorld withTree, withoutTree;
    PhysicsTriangleMesh* built = withTree.cookTriangleMesh(grid.points, grid.triangles);
    built->buildTree();
    PhysicsTriangleMesh* unbuilt = withoutTree.cookTriangleMesh(grid.points, grid.triangles);
    for (auto [world, mesh] : {std::pair{&withTree, built}, std::pair{&withoutTree, unbuilt}}) {
        PhysicsActorDesc desc;
        desc.globalPose = pose;
        desc.shape.type = PhysicsShapeType::TriangleMesh;
        desc.shape.triangleMesh = mesh;
        ASSERT_NE(world->scene->createActor(desc), nullptr);
    }
    struct Ray {
        PhysicsVector origin;
        PhysicsVector direction;
        float maxDistance;
    };
    // The grid's points (2, 2), (10, 3), (5, 5) and (6, 6) lie at (3.4, 4.8),
    // (9.2, 10.4), (4, 9) and (4.2, 10.4) in x and z; the ray onto (5, 5)
    // meets six triangles at their shared corner. The first four rays meet
    // the mesh before it has a tree.
    const float s = 1.0f / std::sqrt(3.0f);
    const Ray rays[] = {{{4, 20, 9}, {0, -1, 0}, 100},        {{9.2f, -5, 10.4f}, {0, 1, 0}, 100},
                        {{-5.8f, 9, 0.4f}, {s, -s, s}, 100},  {{9.5f, 10, 6}, {-0.6f, -0.8f, 0}, 100},
                        {{3.4f, 20, 4.8f}, {0, -1, 0}, 100},  {{3.4f, 20, 4.8f}, {0, -1, 0}, 10},
                        {{30, 20, 30}, {0, -1, 0}, 100}};
    int hits = 0;
    for (const Ray& ray : rays) {
        PhysicsRaycastHit a, b;
        const bool hitA = withTree.scene->raycastClosestShape(ray.origin, ray.direction, ray.maxDistance, a);
        const bool hitB = withoutTree.scene->raycastClosestShape(ray.origin, ray.direction, ray.maxDistance, b);
        ASSERT_EQ(hitA, hitB) << ray.origin.x << ", " << ray.origin.y << ", " << ray.origin.z;
        EXPECT_EQ(a.worldImpact.x, b.worldImpact.x);
        EXPECT_EQ(a.worldImpact.y, b.worldImpact.y);
        EXPECT_EQ(a.worldImpact.z, b.worldImpact.z);
        EXPECT_EQ(a.distance, b.distance);
        hits += hitA ? 1 : 0;
        if (hits == 1) {
            EXPECT_FALSE(unbuilt->hasTree());
        }
    }
    EXPECT_EQ(hits, 5);
}

TEST(PhysicsTriangleMeshTest, BallRollsTheSameOverATreeBuiltLateAsOverOneBuiltFirst) {
    PhysicsTestWorld early, late;
    const Grid grid(0);
    PhysicsTriangleMesh* earlyMesh = early.cookTriangleMesh(grid.points, grid.triangles);
    earlyMesh->buildTree();
    ASSERT_NE(addMesh(early, earlyMesh), nullptr);
    ASSERT_NE(addMesh(late, late.cookTriangleMesh(grid.points, grid.triangles)), nullptr);
    PhysicsActor* earlyBall = early.addSphere(0.5f, 50.0f, 1, 1, 1.5f);
    PhysicsActor* lateBall = late.addSphere(0.5f, 50.0f, 1, 1, 1.5f);
    for (int frame = 0; frame < 400; ++frame) {
        for (PhysicsActor* ball : {earlyBall, lateBall}) {
            ball->addForce(PhysicsVector{ball->getMass() * 3.0f, 0, ball->getMass() * 2.0f});
        }
        early.step();
        late.step();
        const PhysicsVector a = earlyBall->getGlobalPose().translation;
        const PhysicsVector b = lateBall->getGlobalPose().translation;
        ASSERT_EQ(a.x, b.x) << "frame " << frame;
        ASSERT_EQ(a.y, b.y) << "frame " << frame;
        ASSERT_EQ(a.z, b.z) << "frame " << frame;
    }
    // It crossed hills, not flat ground.
    EXPECT_GT(earlyBall->getGlobalPose().translation.x, 6.0f);
}

TEST(PhysicsTriangleMeshTest, MeshesWithEqualTrianglesShareOneListAndKeepTheirOwnPoints) {
    PhysicsTestWorld world;
    const Grid left(0), right(20);
    Grid turned(40);
    std::swap(turned.triangles[0], turned.triangles[1]);
    PhysicsTriangleMesh* leftMesh = world.cookTriangleMesh(left.points, left.triangles);
    PhysicsTriangleMesh* rightMesh = world.cookTriangleMesh(right.points, right.triangles);
    PhysicsTriangleMesh* turnedMesh = world.cookTriangleMesh(turned.points, turned.triangles);
    EXPECT_EQ(&leftMesh->getTriangles(), &rightMesh->getTriangles());
    EXPECT_NE(&leftMesh->getTriangles(), &turnedMesh->getTriangles());
    EXPECT_EQ(turnedMesh->getTriangles()[0], static_cast<int>(turned.triangles[0]));

    // The right mesh lies a little higher: each must carry its ball on its
    // own points.
    Grid raised(20);
    for (size_t k = 1; k < raised.points.size(); k += 3) {
        raised.points[k] += 2.0f;
    }
    PhysicsTriangleMesh* raisedMesh = world.cookTriangleMesh(raised.points, raised.triangles);
    EXPECT_EQ(&raisedMesh->getTriangles(), &leftMesh->getTriangles());
    ASSERT_NE(addMesh(world, leftMesh), nullptr);
    ASSERT_NE(addMesh(world, raisedMesh), nullptr);
    EXPECT_NEAR(hitHeight(*world.scene, 5, 5), Grid::height(5, 5), 1e-4f);
    EXPECT_NEAR(hitHeight(*world.scene, 25, 5), Grid::height(5, 5) + 2.0f, 1e-4f);
}

TEST(PhysicsTriangleMeshTest, BoundsReachEveryTriangle) {
    // Two squares far apart in one mesh, the second high above the first:
    // a ball on each is carried, so the shape's bounds hold both.
    PhysicsTestWorld world;
    const std::vector<float> points = {0, 0, 0, 2, 0, 0, 2, 0, 2, 0, 0, 2,
                                       30, 8, 20, 32, 8, 20, 32, 8, 22, 30, 8, 22};
    const std::vector<uint32_t> triangles = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    ASSERT_NE(addMesh(world, world.cookTriangleMesh(points, triangles)), nullptr);
    PhysicsActor* low = world.addSphere(0.5f, 10.0f, 1, 1, 1);
    PhysicsActor* high = world.addSphere(0.5f, 10.0f, 31, 9, 21);
    world.run(2.0f);
    EXPECT_NEAR(low->getGlobalPose().translation.y, 0.5f, 0.01f);
    EXPECT_NEAR(high->getGlobalPose().translation.y, 8.5f, 0.01f);
}

TEST(PhysicsTriangleMeshTest, RayCastDuringTheStepThatBuildsTheTreeFindsTheMesh) {
    // The step thread meets the mesh first (the ball lies on it) while this
    // thread's ray needs its tree too: one of them builds it, both use it.
    PhysicsTestWorld world;
    const Grid grid(0);
    PhysicsTriangleMesh* mesh = world.cookTriangleMesh(grid.points, grid.triangles);
    ASSERT_NE(addMesh(world, mesh), nullptr);
    world.addSphere(0.5f, 10.0f, 3, Grid::height(3, 3) + 0.5f, 3);
    world.scene->simulate(1.0f / 60.0f);
    EXPECT_NEAR(hitHeight(*world.scene, 7, 8), Grid::height(7, 8), 1e-4f);
    world.scene->fetchResults();
    EXPECT_TRUE(mesh->hasTree());
}

namespace {

PhysicsTriangleMesh* cookMesh(PhysicsTestWorld& world, const std::vector<float>& points, uint32_t strideBytes,
                              const std::vector<uint32_t>& triangles, bool pointsOutliveMesh) {
    PhysicsTriangleMeshDesc desc;
    desc.numVertices = static_cast<uint32_t>(points.size() * sizeof(float) / strideBytes);
    desc.numTriangles = static_cast<uint32_t>(triangles.size() / 3);
    desc.pointStrideBytes = strideBytes;
    desc.triangleStrideBytes = 12;
    desc.points = points.data();
    desc.triangles = triangles.data();
    desc.pointsOutliveMesh = pointsOutliveMesh;
    MemoryWriteBuffer written;
    cookTriangleMesh(desc, written);
    MemoryReadBuffer stream(written.data);
    return world.sdk->createTriangleMesh(stream);
}

}  // namespace

// Packed points that outlive the mesh are used where they lie, and the ball
// rolls over the mesh exactly as over one with a copy of its own. Points
// with a stride are packed into a copy for cooking, which does not outlive
// it: the mesh copies them.
TEST(PhysicsTriangleMeshTest, PointsThatOutliveTheMeshAreUsedInPlace) {
    const Grid grid(0);
    std::vector<PhysicsVector> rolledTo;
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "copied");
        PhysicsTestWorld world;
        PhysicsTriangleMesh* mesh = cookMesh(world, grid.points, 12, grid.triangles, inPlace);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getPoints() == grid.points.data(), inPlace);
        EXPECT_EQ(std::vector<float>(mesh->getPoints(), mesh->getPoints() + grid.points.size()), grid.points);
        ASSERT_NE(addMesh(world, mesh), nullptr);
        PhysicsActor* ball = world.addSphere(0.5f, 10.0f, 2.0f, 1.0f, 6.0f);
        ball->setLinearVelocity(PhysicsVector{2.0f, 0.0f, 0.0f});
        world.run(2.0f);
        rolledTo.push_back(ball->getGlobalPose().translation);
    }
    EXPECT_GT(rolledTo[0].x, 3.0f) << "the ball rolled over the hills";
    EXPECT_EQ(rolledTo[0].x, rolledTo[1].x);
    EXPECT_EQ(rolledTo[0].y, rolledTo[1].y);
    EXPECT_EQ(rolledTo[0].z, rolledTo[1].z);

    std::vector<float> strided;
    for (size_t k = 0; k < grid.points.size(); k += 3) {
        strided.insert(strided.end(), {grid.points[k], grid.points[k + 1], grid.points[k + 2], -1});
    }
    PhysicsTestWorld world;
    PhysicsTriangleMesh* stridedMesh = cookMesh(world, strided, 16, grid.triangles, true);
    ASSERT_NE(stridedMesh, nullptr);
    EXPECT_EQ(std::vector<float>(stridedMesh->getPoints(), stridedMesh->getPoints() + grid.points.size()),
              grid.points);
}

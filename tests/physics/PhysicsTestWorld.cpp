/*
 * Sets up a physics SDK and one scene with the game's settings, then makes actors in that scene.
 * Meshes are cooked into a memory write buffer, which is read back as a stream to create the SDK
 * mesh. `step` pairs `simulate` with `fetchResults`, so each call finishes its step before
 * returning, and `run` repeats 1/60 s steps. Free helpers build box corners, poses that only
 * translate, and vector lengths.
 */
#include "PhysicsTestWorld.h"

#include <cmath>  // std::sqrt

#include "platform/PhysicsCooking.h"  // cooking into the stream

PhysicsTestWorld::PhysicsTestWorld(float gravityY) : sdk(platform::createPhysicsSdk(platform::kPhysicsSdkVersion)) {
    sdk->setParameter(platform::PhysicsParameter::SkinWidth, 0.001f);
    platform::PhysicsSceneDesc desc;
    desc.gravity = platform::PhysicsVector{0.0f, gravityY, 0.0f};
    scene = sdk->createScene(desc);
    // Material 0 comes from the scene, so it can only be tuned after `createScene`.
    platform::PhysicsMaterial* material = scene->getMaterialFromIndex(0);
    material->setRestitution(0.1f);
    material->setStaticFriction(1.0f);
    material->setDynamicFriction(1.0f);
}

platform::PhysicsTriangleMesh* PhysicsTestWorld::cookTriangleMesh(const std::vector<float>& points,
                                                                  const std::vector<uint32_t>& triangles) {
    platform::PhysicsTriangleMeshDesc desc;
    // Counts come from flat arrays of three floats per point and three indices per triangle, with
    // the packed 12-byte strides below; integer division drops leftovers, so 13 floats give 4
    // points.
    desc.numVertices = static_cast<uint32_t>(points.size() / 3);
    desc.numTriangles = static_cast<uint32_t>(triangles.size() / 3);
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 12;
    desc.points = points.data();
    desc.triangles = triangles.data();
    MemoryWriteBuffer written;
    platform::cookTriangleMesh(desc, written);
    MemoryReadBuffer stream(written.data);
    return sdk->createTriangleMesh(stream);
}

platform::PhysicsConvexMesh* PhysicsTestWorld::cookConvexMesh(const std::vector<float>& points) {
    platform::PhysicsConvexMeshDesc desc;
    desc.numVertices = static_cast<uint32_t>(points.size() / 3);
    desc.pointStrideBytes = 12;
    desc.points = points.data();
    MemoryWriteBuffer written;
    platform::cookConvexMesh(desc, written);
    MemoryReadBuffer stream(written.data);
    return sdk->createConvexMesh(stream);
}

platform::PhysicsActor* PhysicsTestWorld::addGround(float halfSize, float height) {
    const float h = halfSize;
    platform::PhysicsActorDesc desc;
    desc.shape.type = platform::PhysicsShapeType::TriangleMesh;
    // The four corners go (-h,-h), (h,-h), (h,h), (-h,h) in x and z, and the two triangles split
    // the square along the diagonal from corner 0 to corner 2.
    desc.shape.triangleMesh = cookTriangleMesh({-h, height, -h, h, height, -h, h, height, h, -h, height, h},
                                               {0, 2, 1, 0, 3, 2});
    return scene->createActor(desc);
}

platform::PhysicsActor* PhysicsTestWorld::addSphere(float radius, float density, float x, float y, float z) {
    // Static, because the actor descriptor keeps only a pointer to it; one default body
    // description serves every dynamic sphere.
    static const platform::PhysicsBodyDesc body;
    platform::PhysicsActorDesc desc;
    desc.globalPose = translation(x, y, z);
    desc.shape.type = platform::PhysicsShapeType::Sphere;
    desc.shape.radius = radius;
    // A density of zero or less leaves `body` unset, so the actor is static.
    if (density > 0.0f) {
        desc.body = &body;
        desc.density = density;
    }
    return scene->createActor(desc);
}

platform::PhysicsActor* PhysicsTestWorld::addConvex(const std::vector<float>& points, float density, float x,
                                                    float y, float z) {
    // Static for the same reason as in `addSphere`: the descriptor holds only its address.
    static const platform::PhysicsBodyDesc body;
    platform::PhysicsActorDesc desc;
    desc.globalPose = translation(x, y, z);
    desc.shape.type = platform::PhysicsShapeType::Convex;
    desc.shape.convexMesh = cookConvexMesh(points);
    if (density > 0.0f) {
        desc.body = &body;
        desc.density = density;
    }
    return scene->createActor(desc);
}

void PhysicsTestWorld::step(float seconds) {
    scene->simulate(seconds);
    scene->fetchResults();
}

void PhysicsTestWorld::run(float seconds) {
    // Rounds to the nearest whole count of 1/60 s steps: 2.0 s gives 120.5, so 120 steps; 0.02 s
    // gives 1.7, so 1 step.
    const int steps = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < steps; ++i) {
        step();
    }
}

std::vector<float> boxPoints(float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
    std::vector<float> points;
    for (int corner = 0; corner < 8; ++corner) {
        // Bit 0 of `corner` picks x, bit 1 y and bit 2 z, so corner 5 (binary 101) is (maxX, minY,
        // maxZ).
        points.push_back(corner & 1 ? maxX : minX);
        points.push_back(corner & 2 ? maxY : minY);
        points.push_back(corner & 4 ? maxZ : minZ);
    }
    return points;
}

platform::PhysicsPose translation(float x, float y, float z) {
    // Only the translation is set; the rotation keeps whatever `PhysicsPose` starts with.
    platform::PhysicsPose pose;
    pose.translation = platform::PhysicsVector{x, y, z};
    return pose;
}

float length(const platform::PhysicsVector& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

#ifndef TESTS_PHYSICSTESTWORLD_H
#define TESTS_PHYSICSTESTWORLD_H

#include <cstdint>  // mesh indices
#include <memory>   // the owned SDK
#include <vector>   // stream bytes, mesh arrays

#include "Stream/MemoryReadBuffer.h"   // cooked meshes read back
#include "Stream/MemoryWriteBuffer.h"  // cooked meshes written
#include "platform/PhysicsSdk.h"       // the physics layer

// An SDK and one scene set up as the game sets up its own: gravity
// (0, -9.8, 0), skin width 0.001 and material 0 with restitution 0.1 and
// friction 1.
class PhysicsTestWorld {
public:
    explicit PhysicsTestWorld(float gravityY = -9.8f);

    platform::PhysicsTriangleMesh* cookTriangleMesh(const std::vector<float>& points,
                                                    const std::vector<uint32_t>& triangles);
    platform::PhysicsConvexMesh* cookConvexMesh(const std::vector<float>& points);

    // A static square of the given half size in the plane y = height.
    platform::PhysicsActor* addGround(float halfSize = 50.0f, float height = 0.0f);
    // density 0 makes a static sphere.
    platform::PhysicsActor* addSphere(float radius, float density, float x, float y, float z);
    // A convex actor with the hull of the points, placed at (x, y, z).
    platform::PhysicsActor* addConvex(const std::vector<float>& points, float density, float x, float y,
                                      float z);

    // Simulates and fetches one step of the given length.
    void step(float seconds = 1.0f / 60.0f);
    void run(float seconds);

    std::unique_ptr<platform::PhysicsSdk> sdk;
    platform::PhysicsScene* scene = nullptr;
};

// The corners of an axis-aligned box from min to max.
std::vector<float> boxPoints(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);

platform::PhysicsPose translation(float x, float y, float z);

float length(const platform::PhysicsVector& v);

#endif

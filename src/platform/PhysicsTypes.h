#ifndef PLATFORM_PHYSICSTYPES_H
#define PLATFORM_PHYSICSTYPES_H

#include <cstdint>  // uint32_t counts and strides

#include "platform/PhysicsDefaults.h"  // body defaults

// The plain values that pass through the physics layer: vectors, poses and
// the descriptors from which scenes, meshes and actors are made.
namespace platform {

class PhysicsConvexMesh;
class PhysicsTriangleMesh;

struct PhysicsVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A rigid placement: rotation[r][c] is row r, column c of the 3 x 3
// rotation; a point p maps to rotation * p + translation.
struct PhysicsPose {
    float rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    PhysicsVector translation;
};

// Hardware scenes need a physics card, which no machine here has.
enum class PhysicsSimulationType { Software, Hardware };

struct PhysicsSceneDesc {
    PhysicsVector gravity;
    PhysicsSimulationType simulationType = PhysicsSimulationType::Software;
};

// Numbered as the game's settings table numbers them.
enum class PhysicsParameter {
    SkinWidth = 1,
    VisualizationScale = 9,
    VisualizeActorAxes = 37,
    VisualizeCollisionShapes = 39,
};

enum class PhysicsBodyFlag { Kinematic };

// What makes an actor move: without a body it is static.
struct PhysicsBodyDesc {
    float linearDamping = kPhysicsDefaultLinearDamping;
    float angularDamping = kPhysicsDefaultAngularDamping;
};

enum class PhysicsShapeType { Sphere, Convex, TriangleMesh };

// One shape at the actor's origin; the field of its type is used.
struct PhysicsShapeDesc {
    PhysicsShapeType type = PhysicsShapeType::Sphere;
    float radius = 1.0f;
    const PhysicsConvexMesh* convexMesh = nullptr;
    const PhysicsTriangleMesh* triangleMesh = nullptr;
};

struct PhysicsActorDesc {
    PhysicsPose globalPose;
    const PhysicsBodyDesc* body = nullptr;
    // Mass per unit volume of a body; ignored without one.
    float density = 0.0f;
    PhysicsShapeDesc shape;
};

// Points as x, y, z floats and triangles as three 32-bit indices, each
// array read with its stride in bytes.
struct PhysicsTriangleMeshDesc {
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 0;
    uint32_t triangleStrideBytes = 0;
    const void* points = nullptr;
    const void* triangles = nullptr;
    // The caller keeps packed points where they are, unchanged, as long as
    // the SDK lives: the mesh then uses them in place instead of a copy.
    bool pointsOutliveMesh = false;
};

// A point cloud whose convex hull cooking computes.
struct PhysicsConvexMeshDesc {
    uint32_t numVertices = 0;
    uint32_t pointStrideBytes = 0;
    const void* points = nullptr;
};

}  // namespace platform

#endif

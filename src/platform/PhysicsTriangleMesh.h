#ifndef PLATFORM_PHYSICSTRIANGLEMESH_H
#define PLATFORM_PHYSICSTRIANGLEMESH_H

#include <cstdint>  // indices
#include <memory>   // owned Bullet objects
#include <vector>   // the mesh arrays

#include "platform/PhysicsStream.h"  // cooked records

class btBvhTriangleMeshShape;
class btCollisionShape;
class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

// A static collision mesh of triangles, shared by every actor made from it.
// It knows which of its edges are shared by two triangles, so that a ball
// rolling across them is not knocked by the edge (see PhysicsWorld).
// Finding them costs more than building the mesh, and most meshes of a
// world (the ground's tiles) are never touched in a run, so they are found
// at the mesh's first contact. Made by PhysicsSdk::createTriangleMesh;
// lives as long as its SDK.
namespace platform {

class PhysicsTriangleMesh {
public:
    ~PhysicsTriangleMesh();
    PhysicsTriangleMesh(const PhysicsTriangleMesh&) = delete;
    PhysicsTriangleMesh& operator=(const PhysicsTriangleMesh&) = delete;

    // Reads a record written by cookTriangleMesh; null for another record
    // or one without triangles. margin is the collision skin width.
    static std::unique_ptr<PhysicsTriangleMesh> fromCookedStream(PhysicsStream& stream, float margin);

    uint32_t getVertexCount() const;
    uint32_t getTriangleCount() const;
    btCollisionShape* getShape() const;

    // The mesh made of shape, or null when shape was not made by this class.
    static PhysicsTriangleMesh* ofShape(const btCollisionShape* shape);
    // Finds the shared edges the first time; the shape then carries them.
    void findSharedEdges();

private:
    PhysicsTriangleMesh() = default;

    std::vector<float> points;
    std::vector<int> triangles;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btTriangleInfoMap> edges;
};

}  // namespace platform

#endif

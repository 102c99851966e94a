#ifndef PLATFORM_PHYSICSTRIANGLEMESH_H
#define PLATFORM_PHYSICSTRIANGLEMESH_H

#include <atomic>   // rays counted on any thread
#include <cstdint>  // indices
#include <memory>   // owned Bullet objects, shared triangle lists
#include <vector>   // the mesh arrays

#include "platform/PhysicsStream.h"         // cooked records
#include "platform/PhysicsTrianglePool.h"   // triangle lists shared between meshes

class btCollisionShape;
class btTriangleCallback;
class btTriangleIndexVertexArray;
class btVector3;
struct btTriangleInfoMap;

// A static collision mesh of triangles, shared by every actor made from it.
// Its tree of bounding boxes, which queries walk to find the triangles near
// a shape or a ray, is built at the mesh's first contact (a ray before then
// tests the triangles one by one): most meshes of a world (the ground's
// tiles) are never touched in a run, and the tree costs more time and
// memory than the mesh. A mesh that rays keep meeting gets its tree too. The mesh also knows which of its
// edges are shared by two triangles, so that a ball rolling across them is
// not knocked by the edge (see PhysicsWorld); those are found at its first
// contact. Made by PhysicsSdk::createTriangleMesh; lives as long as its SDK.
namespace platform {

class LazyTreeMeshShape;

class PhysicsTriangleMesh {
public:
    ~PhysicsTriangleMesh();
    PhysicsTriangleMesh(const PhysicsTriangleMesh&) = delete;
    PhysicsTriangleMesh& operator=(const PhysicsTriangleMesh&) = delete;

    // Reads a record written by cookTriangleMesh; null for another record
    // or one without triangles. margin is the collision skin width; a
    // triangle list equal to one in the pool is shared with it.
    static std::unique_ptr<PhysicsTriangleMesh> fromCookedStream(PhysicsStream& stream, float margin,
                                                                 PhysicsTrianglePool& pool);

    uint32_t getVertexCount() const;
    // x, y, z per vertex: the mesh's own copy, or the cook's caller's
    // points where they outlive the mesh.
    const float* getPoints() const;
    uint32_t getTriangleCount() const;
    // The triangle list, three vertex numbers each; meshes with equal lists
    // hold the same one.
    const std::vector<int>& getTriangles() const;
    btCollisionShape* getShape() const;

    // The mesh made of shape, or null when shape was not made by this class.
    static PhysicsTriangleMesh* ofShape(const btCollisionShape* shape);
    // Builds the tree the first time; any thread may call it.
    void buildTree() const;
    bool hasTree() const;
    // Counts a ray that met the mesh before it had a tree; true once so
    // many have that the tree pays for itself (a camera's ray each frame),
    // false for the odd ray (a height probe), which tests the triangles
    // one by one instead.
    bool rayWantsTree() const;
    // Hands callback every triangle whose bounds overlap the box (in the
    // mesh's own frame), one by one without the tree: for a single ray that
    // costs a fraction of building it.
    void processTrianglesWithoutTree(btTriangleCallback& callback, const btVector3& boxMin,
                                     const btVector3& boxMax) const;
    // Finds the shared edges the first time; the shape then carries them.
    void findSharedEdges();

private:
    PhysicsTriangleMesh() = default;

    std::vector<float> ownPoints;  // empty when the points are used in place
    const float* points = nullptr;
    uint32_t vertexCount = 0;
    std::shared_ptr<const std::vector<int>> triangles;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<LazyTreeMeshShape> shape;
    std::unique_ptr<btTriangleInfoMap> edges;
    mutable std::atomic<int> raysWithoutTree{0};
};

}  // namespace platform

#endif

#ifndef PLATFORM_PHYSICSSDK_H
#define PLATFORM_PHYSICSSDK_H

#include <cstdint>  // the version number
#include <map>      // parameter values
#include <memory>   // owned scenes and meshes
#include <vector>   // the same

#include "platform/PhysicsConvexMesh.h"    // convex meshes
#include "platform/PhysicsScene.h"         // scenes
#include "platform/PhysicsStream.h"        // cooked records
#include "platform/PhysicsTriangleMesh.h"  // triangle meshes
#include "platform/PhysicsTrianglePool.h"  // their shared triangle lists
#include "platform/PhysicsTypes.h"         // descriptors and parameters

// The physics layer's root: parameters, scenes and the meshes made from
// cooked records. Everything it makes lives until it is destroyed.
namespace platform {

// The interface release the game was written against: 2.7.2.
constexpr uint32_t kPhysicsSdkVersion = 0x02070200;

class PhysicsSdk {
public:
    PhysicsSdk();
    ~PhysicsSdk();
    PhysicsSdk(const PhysicsSdk&) = delete;
    PhysicsSdk& operator=(const PhysicsSdk&) = delete;

    // False (and nothing changes) for a value that is not finite or a
    // negative skin width. The skin width is the collision margin of meshes
    // made afterwards; the visualisation values are kept for readers only,
    // since nothing draws the physics.
    bool setParameter(PhysicsParameter parameter, float value);
    float getParameter(PhysicsParameter parameter) const;

    // Null for a hardware scene: no machine here has a physics card.
    PhysicsScene* createScene(const PhysicsSceneDesc& desc);

    // Read a record written by cookTriangleMesh or cookConvexMesh; null for
    // a record of the other kind or one that makes no mesh. Triangle meshes
    // whose triangle lists are equal share one list.
    PhysicsTriangleMesh* createTriangleMesh(PhysicsStream& stream);
    PhysicsConvexMesh* createConvexMesh(PhysicsStream& stream);

private:
    std::map<PhysicsParameter, float> parameters;
    PhysicsTrianglePool trianglePool;
    std::vector<std::unique_ptr<PhysicsTriangleMesh>> triangleMeshes;
    std::vector<std::unique_ptr<PhysicsConvexMesh>> convexMeshes;
    // Last, so destroyed first: the scenes' actors use the meshes.
    std::vector<std::unique_ptr<PhysicsScene>> scenes;
};

// A new SDK, owned by the caller; null when the version is not of the 2.7
// release that this layer speaks (the last byte, the patch level, may
// differ).
PhysicsSdk* createPhysicsSdk(uint32_t version);

}  // namespace platform

#endif

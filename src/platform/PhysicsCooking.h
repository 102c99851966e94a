#ifndef PLATFORM_PHYSICSCOOKING_H
#define PLATFORM_PHYSICSCOOKING_H

#include <cstdint>  // record tags

#include "platform/PhysicsStream.h"  // where cooked meshes go
#include "platform/PhysicsTypes.h"   // mesh descriptors

// Cooking turns a mesh description into the compact record from which
// PhysicsSdk::createTriangleMesh and createConvexMesh build collision
// shapes. A record is a tag, counts and the arrays, all as stream values.
// Input that makes no usable mesh (no points, an index past the points, a
// coordinate that is not finite) cooks to an empty record, which mesh
// creation refuses; a record is always written, so a reader never runs off
// the end of what cooking stored.
namespace platform {

constexpr uint32_t kCookedTriangleMeshTag = 0x48534d54;         // "TMSH"
constexpr uint32_t kCookedTriangleMeshInPlaceTag = 0x50534d54;  // "TMSP"
constexpr uint32_t kCookedConvexMeshTag = 0x4c4c4843;           // "CHLL"

// Record: tag, vertex count, triangle count, x y z per vertex, three
// indices per triangle. Packed points that outlive the mesh are not copied:
// the record (tagged "TMSP") holds their address in eight bytes instead,
// and is good only in the process that cooked it. Returns false when the
// record is empty.
bool cookTriangleMesh(const PhysicsTriangleMeshDesc& desc, PhysicsStream& stream);

// Computes the convex hull of the points. Record: tag, hull vertex count,
// hull triangle count, x y z per vertex, three indices per triangle.
// Returns false when the record is empty.
bool cookConvexMesh(const PhysicsConvexMeshDesc& desc, PhysicsStream& stream);

}  // namespace platform

#endif

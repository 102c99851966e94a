/*
 * Keeps the SDK's parameters in a map seeded with four values, and owns every scene and mesh it
 * makes in vectors of unique pointers, so the raw pointers it hands out stay valid while the SDK
 * lives. Mesh creation reads the skin width at the time of the call, so a later change affects
 * only meshes made afterwards.
 */
#include "platform/PhysicsSdk.h"

#include <cmath>    // std::isfinite
#include <utility>  // std::move

#include "platform/PhysicsConversion.h"  // finite gravity

namespace platform {
namespace {

// Masks off the last byte: 0x02070205 matches kPhysicsSdkVersion, while 0x02080200 does not.
const uint32_t kReleaseMask = 0xffffff00;

}  // namespace

PhysicsSdk::PhysicsSdk()
    : parameters{{PhysicsParameter::SkinWidth, kPhysicsDefaultSkinWidth},
                 {PhysicsParameter::VisualizationScale, 0.0f},
                 {PhysicsParameter::VisualizeActorAxes, 0.0f},
                 {PhysicsParameter::VisualizeCollisionShapes, 0.0f}} {}

PhysicsSdk::~PhysicsSdk() = default;

bool PhysicsSdk::setParameter(PhysicsParameter parameter, float value) {
    // A NaN or infinite value is refused for every parameter, and the stored value stays as it
    // was.
    if (!std::isfinite(value) || (parameter == PhysicsParameter::SkinWidth && value < 0.0f)) {
        return false;
    }
    parameters[parameter] = value;
    return true;
}

float PhysicsSdk::getParameter(PhysicsParameter parameter) const {
    // The constructor seeds every PhysicsParameter enumerator, so at() finds it; a value cast from
    // outside the enum would throw std::out_of_range.
    return parameters.at(parameter);
}

PhysicsScene* PhysicsSdk::createScene(const PhysicsSceneDesc& desc) {
    if (desc.simulationType == PhysicsSimulationType::Hardware || !isFinite(desc.gravity)) {
        return nullptr;
    }
    // The scene lives on the heap, so its address survives the vector growing.
    scenes.push_back(std::make_unique<PhysicsScene>(desc));
    return scenes.back().get();
}

PhysicsTriangleMesh* PhysicsSdk::createTriangleMesh(PhysicsStream& stream) {
    std::unique_ptr<PhysicsTriangleMesh> mesh =
        PhysicsTriangleMesh::fromCookedStream(stream, getParameter(PhysicsParameter::SkinWidth), trianglePool);
    if (!mesh) {
        return nullptr;
    }
    triangleMeshes.push_back(std::move(mesh));
    return triangleMeshes.back().get();
}

PhysicsConvexMesh* PhysicsSdk::createConvexMesh(PhysicsStream& stream) {
    std::unique_ptr<PhysicsConvexMesh> mesh =
        PhysicsConvexMesh::fromCookedStream(stream, getParameter(PhysicsParameter::SkinWidth));
    if (!mesh) {
        return nullptr;
    }
    convexMeshes.push_back(std::move(mesh));
    return convexMeshes.back().get();
}

PhysicsSdk* createPhysicsSdk(uint32_t version) {
    if ((version & kReleaseMask) != (kPhysicsSdkVersion & kReleaseMask)) {
        return nullptr;
    }
    return new PhysicsSdk();
}

}  // namespace platform

/*
 * Owns the physics SDK and its single scene, runs the simulation one frame behind the drawing, and
 * turns engine models into physics actors. init must run first: it makes the SDK and the scene and
 * starts a step. After that, finishStep and startStep alternate, and finishStep counts the steps
 * it collects so that handles can tell when a pose set mid-step has been applied. The mesh
 * factories flatten a model's parts into one point array and one index array, cook them through
 * memory buffers, create an actor and wrap it in a new handle tied to this engine.
 */
#include "engine/PhysicEngine.h"

#include <algorithm>  // comparing matrices
#include <cmath>      // std::sqrt
#include <cstdint>    // mesh indices
#include <vector>     // gathered geometry

#include "Stream/MemoryReadBuffer.h"   // cooked meshes read back
#include "Stream/MemoryWriteBuffer.h"  // cooked meshes written
#include "engine/Engine.h"             // the logger and the frame time
#include "platform/PhysicsCooking.h"   // mesh cooking

namespace {

// Rays reach 10000 units along the unit direction, and a shape beyond that is not hit.
const float kRayLength = 10000.0f;
// Points are three packed floats and triangles are three packed 32-bit indices, so both strides
// are 12 bytes.
const uint32_t kPointStride = 3 * sizeof(float);
const uint32_t kTriangleStride = 3 * sizeof(uint32_t);

// The comparison is exact, so any rounding away from the default matrix counts as a transform and
// forces the copied path.
bool isIdentity(const Matrix& matrix) {
    const Matrix identity;
    return std::equal(matrix.m, matrix.m + 16, identity.m);
}

// Every vertex of every part, in order, moved by meshTransform.
std::vector<float> gatherPositions(const Model& model, const Matrix& meshTransform) {
    // Counting first lets one allocation hold every point; parts of 4 and 3 vertices give 21
    // floats.
    size_t vertexCount = 0;
    for (const GeometryBuffer& part : model.buffers) {
        vertexCount += static_cast<size_t>(part.vertexCount);
    }
    std::vector<float> positions(3 * vertexCount);
    size_t next = 0;
    for (const GeometryBuffer& part : model.buffers) {
        for (int j = 0; j < part.vertexCount; ++j) {
            const Vector3 p = meshTransform.transformPoint(
                Vector3(part.vertices[3 * j], part.vertices[3 * j + 1], part.vertices[3 * j + 2]));
            positions[next++] = p.x;
            positions[next++] = p.y;
            positions[next++] = p.z;
        }
    }
    return positions;
}

// Every part's triangles, renumbered into the merged vertex list.
std::vector<uint32_t> gatherTriangles(const Model& model) {
    size_t indexCount = 0;
    for (const GeometryBuffer& part : model.buffers) {
        indexCount += 3 * static_cast<size_t>(part.triangleCount);
    }
    std::vector<uint32_t> indices(indexCount);
    size_t next = 0;
    uint32_t firstVertex = 0;
    for (const GeometryBuffer& part : model.buffers) {
        for (int i = 0; i < 3 * part.triangleCount; ++i) {
            // Each part's indices start at 0, so they are shifted by the vertex count of the parts
            // before it: after a first part of 4 vertices, index 0 of the second part becomes 4.
            indices[next++] = part.indices[i] + firstVertex;
        }
        firstVertex += static_cast<uint32_t>(part.vertexCount);
    }
    return indices;
}

// Cooking goes through memory only: a write buffer that cooking fills and
// a read buffer over its block from which the SDK makes the mesh.
platform::PhysicsTriangleMesh* cookMesh(platform::PhysicsSdk& sdk, const platform::PhysicsTriangleMeshDesc& desc) {
    // The cooked data never reaches a file: the write buffer's block is read straight back to make
    // the mesh, and the factories treat a null result as a refusal.
    MemoryWriteBuffer written;
    platform::cookTriangleMesh(desc, written);
    MemoryReadBuffer read(written.data);
    return sdk.createTriangleMesh(read);
}

platform::PhysicsConvexMesh* cookMesh(platform::PhysicsSdk& sdk, const platform::PhysicsConvexMeshDesc& desc) {
    MemoryWriteBuffer written;
    platform::cookConvexMesh(desc, written);
    MemoryReadBuffer read(written.data);
    return sdk.createConvexMesh(read);
}

// The descriptor has no body, so the actor is static unless the caller adds kDefaultBody.
platform::PhysicsActorDesc staticDesc(const Matrix& pose) {
    platform::PhysicsActorDesc desc;
    desc.globalPose = PhysicActor::toPose(pose);
    return desc;
}

// The SDK's default body; every dynamic actor of the game shares it.
const platform::PhysicsBodyDesc kDefaultBody;

}  // namespace

void PhysicEngine::init() {
    engine.logger.logMessage("Initiating Physic Engine");
    sdk = platform::createPhysicsSdk(platform::kPhysicsSdkVersion);
    if (sdk == nullptr) {
        return;
    }
    sdk->setParameter(platform::PhysicsParameter::SkinWidth, 0.001f);
    sdk->setParameter(platform::PhysicsParameter::VisualizationScale, 1.0f);
    sdk->setParameter(platform::PhysicsParameter::VisualizeCollisionShapes, 1.0f);
    sdk->setParameter(platform::PhysicsParameter::VisualizeActorAxes, 1.0f);
    gravity = Vector3(0.0f, -9.8f, 0.0f);

    platform::PhysicsSceneDesc sceneDesc;
    sceneDesc.gravity = platform::PhysicsVector{gravity.x, gravity.y, gravity.z};
    sceneDesc.simulationType = platform::PhysicsSimulationType::Hardware;
    // A hardware scene is tried first. If it is refused, the same descriptor is retried as
    // software, and only a second refusal leaves scene null.
    scene = sdk->createScene(sceneDesc);
    if (scene == nullptr) {
        sceneDesc.simulationType = platform::PhysicsSimulationType::Software;
        scene = sdk->createScene(sceneDesc);
        if (scene == nullptr) {
            return;
        }
    }
    // Material 0 gets a low bounce and full friction; none of the factories here sets another
    // material on its shapes.
    platform::PhysicsMaterial* material = scene->getMaterialFromIndex(0);
    material->setRestitution(0.1f);
    material->setStaticFriction(1.0f);
    material->setDynamicFriction(1.0f);
    // The first step starts here so that the first finishStep has one to collect.
    startStep();
}

void PhysicEngine::startStep() {
    if (scene == nullptr) {
        return;
    }
    // Each step covers the length of the last frame rather than a fixed interval.
    scene->simulate(static_cast<float>(engine.timer.getFrameTime()));
}

void PhysicEngine::finishStep() {
    if (scene == nullptr) {
        return;
    }
    // Whether a step was in flight is read before collecting, since afterwards it no longer is; a
    // call with nothing pending still loops on fetchResults but does not raise the count.
    const bool pending = scene->isStepPending();
    while (!scene->fetchResults()) {
    }
    if (pending) {
        ++collectedSteps;
    }
}

bool PhysicEngine::isStepPending() const {
    return scene != nullptr && scene->isStepPending();
}

unsigned long PhysicEngine::getCollectedSteps() const {
    return collectedSteps;
}

Vector3 PhysicEngine::raycast(Vector3 origin, Vector3 direction) {
    Vector3 point(0, 0, 0);
    // A miss and a hit at the world origin both give (0, 0, 0); raycastHit tells them apart.
    return raycastHit(origin, direction, point) ? point : Vector3(0, 0, 0);
}

bool PhysicEngine::raycastHit(Vector3 origin, Vector3 direction, Vector3& point) {
    if (scene == nullptr) {
        return false;
    }
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A zero direction is passed on unchanged instead of dividing by zero. Example: (3, 0, 4) has
    // length 5 and becomes (0.6, 0, 0.8).
    if (length != 0.0f) {
        const float reciprocal = 1.0f / length;
        direction = direction * reciprocal;
    }
    platform::PhysicsRaycastHit hit;
    if (!scene->raycastClosestShape(platform::PhysicsVector{origin.x, origin.y, origin.z},
                                    platform::PhysicsVector{direction.x, direction.y, direction.z}, kRayLength, hit)) {
        return false;
    }
    point = Vector3(hit.worldImpact.x, hit.worldImpact.y, hit.worldImpact.z);
    return true;
}

platform::PhysicsActor* PhysicEngine::findActorEnclosing(Vector3 point,
                                                         const PhysicActor* ignored) const {
    if (scene == nullptr) {
        return nullptr;
    }
    // A handle without an actor ignores nothing, the same as passing no handle.
    return scene->findActorEnclosing(platform::PhysicsVector{point.x, point.y, point.z},
                                     ignored == nullptr ? nullptr : ignored->getActor());
}

PhysicActor* PhysicEngine::createTriangleMeshActor(Model* model, Matrix pose, Matrix meshTransform) {
    if (sdk == nullptr || scene == nullptr || model == nullptr) {
        return nullptr;
    }
    // A ground tile keeps its points unchanged until exit: its mesh uses
    // them in place, which on a large ground saves a copy of every point.
    const bool inPlace = model->ground && model->buffers.size() == 1 && isIdentity(meshTransform);
    // On the in-place path, positions stays empty, and the point count, the points and
    // pointsOutliveMesh all come from the ground part itself; otherwise every part is gathered
    // through meshTransform.
    const std::vector<float> positions = inPlace ? std::vector<float>() : gatherPositions(*model, meshTransform);
    // Indices are gathered into a local array on both paths and live only for this call, so the
    // mesh is cooked before the call returns.
    const std::vector<uint32_t> indices = gatherTriangles(*model);
    platform::PhysicsTriangleMeshDesc meshDesc;
    meshDesc.numVertices = inPlace ? static_cast<uint32_t>(model->buffers[0].vertexCount)
                                   : static_cast<uint32_t>(positions.size() / 3);
    meshDesc.numTriangles = static_cast<uint32_t>(indices.size() / 3);
    meshDesc.pointStrideBytes = kPointStride;
    meshDesc.triangleStrideBytes = kTriangleStride;
    meshDesc.points = inPlace ? model->buffers[0].vertices.data() : positions.data();
    meshDesc.triangles = indices.data();
    meshDesc.pointsOutliveMesh = inPlace;

    platform::PhysicsTriangleMesh* mesh = cookMesh(*sdk, meshDesc);
    if (mesh == nullptr) {
        return nullptr;
    }

    // The actor is placed at pose, while meshTransform is already baked into the points, so the
    // two combine.
    platform::PhysicsActorDesc actorDesc = staticDesc(pose);
    actorDesc.shape.type = platform::PhysicsShapeType::TriangleMesh;
    actorDesc.shape.triangleMesh = mesh;
    platform::PhysicsActor* actor = scene->createActor(actorDesc);
    if (actor == nullptr) {
        return nullptr;
    }
    // The actor has no body, so the flag changes nothing; moving the mesh is
    // left to its owner's setGlobalPose.
    actor->raiseBodyFlag(platform::PhysicsBodyFlag::Kinematic);
    // The new handle belongs to the caller and is tied to this engine for held poses.
    return new PhysicActor(actor, this);
}

PhysicActor* PhysicEngine::createConvexActor(float density, Model* model, Matrix pose, Matrix meshTransform) {
    if (sdk == nullptr || scene == nullptr || model == nullptr) {
        return nullptr;
    }
    // Only points are passed for the hull, with no triangles.
    const std::vector<float> positions = gatherPositions(*model, meshTransform);
    platform::PhysicsConvexMeshDesc meshDesc;
    meshDesc.numVertices = static_cast<uint32_t>(positions.size() / 3);
    meshDesc.pointStrideBytes = kPointStride;
    meshDesc.points = positions.data();

    platform::PhysicsConvexMesh* mesh = cookMesh(*sdk, meshDesc);
    if (mesh == nullptr) {
        return nullptr;
    }

    platform::PhysicsActorDesc actorDesc = staticDesc(pose);
    // Any nonzero density, negative included, gives a dynamic body here, whereas the sphere
    // factory needs a density above 0.
    if (density != 0.0f) {
        actorDesc.body = &kDefaultBody;
        actorDesc.density = density;
    }
    actorDesc.shape.type = platform::PhysicsShapeType::Convex;
    actorDesc.shape.convexMesh = mesh;
    platform::PhysicsActor* actor = scene->createActor(actorDesc);
    return actor == nullptr ? nullptr : new PhysicActor(actor, this);
}

PhysicActor* PhysicEngine::createSphereActorWithModel(float density, Model*, float radius, Matrix pose) {
    // The model is not used; the sphere is built from the radius alone.
    return createSphereActor(density, radius, pose);
}

PhysicActor* PhysicEngine::createSphereActor(float density, float radius, Matrix pose) {
    if (scene == nullptr) {
        return nullptr;
    }
    platform::PhysicsActorDesc actorDesc = staticDesc(pose);
    // A density of zero or below leaves the sphere static.
    if (density > 0.0f) {
        actorDesc.body = &kDefaultBody;
        actorDesc.density = density;
    }
    actorDesc.shape.type = platform::PhysicsShapeType::Sphere;
    actorDesc.shape.radius = radius;
    // A refused sphere still gets a handle, one that holds no actor, so the caller sees a handle
    // rather than null.
    return new PhysicActor(scene->createActor(actorDesc), this);
}

/*
 * Tests the physics layer's SDK set-up, mesh cooking and mass properties, mostly without stepping
 * a simulation. createPhysicsSdk accepts only certain version numbers, a software scene starts
 * with a material at index 0, and setParameter keeps only valid values. Cooking writes a record
 * into a MemoryWriteBuffer: a tag, the vertex and triangle counts, then the values packed in
 * order. The SDK reads that record back through a MemoryReadBuffer to create a mesh, and refuses
 * records holding unusable input or the other kind of mesh. Convex cooking keeps only the hull's
 * corners and gives its volume, centroid and principal inertia.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <cmath>    // NAN
#include <memory>   // owned SDKs
#include <vector>   // mesh arrays

#include "PhysicsTestWorld.h"                 // SDK set-up, cooking buffers
#include "platform/PhysicsCooking.h"          // cooked records
#include "platform/PhysicsMassProperties.h"   // volumes and inertia
#include "platform/PhysicsSdk.h"              // the physics layer

using namespace platform;

TEST(PhysicsSdkTest, OnlyThe27ReleaseIsSpoken) {
    struct Case {
        uint32_t version;
        bool accepted;
    };
    // The two accepted values differ only in the lowest byte; a change in either of the top two
    // bytes is refused, and so is zero.
    for (const Case& c : {Case{0x02070200, true}, Case{0x02070203, true}, Case{0x02080000, false},
                          Case{0x03070200, false}, Case{0, false}}) {
        std::unique_ptr<PhysicsSdk> sdk(createPhysicsSdk(c.version));
        // std::hex makes a failure print the version in hexadecimal.
        EXPECT_EQ(sdk != nullptr, c.accepted) << std::hex << c.version;
    }
}

TEST(PhysicsSdkTest, HardwareScenesFailAndSoftwareScenesSucceed) {
    std::unique_ptr<PhysicsSdk> sdk(createPhysicsSdk(kPhysicsSdkVersion));
    PhysicsSceneDesc desc;
    desc.gravity = PhysicsVector{0.0f, -9.8f, 0.0f};
    desc.simulationType = PhysicsSimulationType::Hardware;
    // Asking for a hardware scene gives null; the SDK does not fall back to software.
    EXPECT_EQ(sdk->createScene(desc), nullptr);
    desc.simulationType = PhysicsSimulationType::Software;
    PhysicsScene* scene = sdk->createScene(desc);
    ASSERT_NE(scene, nullptr);
    // A new scene already has material 0, and index 1 gives null.
    EXPECT_NE(scene->getMaterialFromIndex(0), nullptr);
    EXPECT_EQ(scene->getMaterialFromIndex(1), nullptr);
}

TEST(PhysicsSdkTest, ParametersKeepValidValuesOnly) {
    std::unique_ptr<PhysicsSdk> sdk(createPhysicsSdk(kPhysicsSdkVersion));
    EXPECT_FLOAT_EQ(sdk->getParameter(PhysicsParameter::SkinWidth), kPhysicsDefaultSkinWidth);
    EXPECT_TRUE(sdk->setParameter(PhysicsParameter::SkinWidth, 0.001f));
    EXPECT_TRUE(sdk->setParameter(PhysicsParameter::VisualizeActorAxes, 1.0f));
    // A negative skin width and a NaN scale return false and leave the stored values alone: skin
    // width keeps 0.001 and the visualization scale keeps its default of 0.
    EXPECT_FALSE(sdk->setParameter(PhysicsParameter::SkinWidth, -1.0f));
    EXPECT_FALSE(sdk->setParameter(PhysicsParameter::VisualizationScale, NAN));
    EXPECT_FLOAT_EQ(sdk->getParameter(PhysicsParameter::SkinWidth), 0.001f);
    EXPECT_FLOAT_EQ(sdk->getParameter(PhysicsParameter::VisualizeActorAxes), 1.0f);
    EXPECT_FLOAT_EQ(sdk->getParameter(PhysicsParameter::VisualizationScale), 0.0f);
}

TEST(PhysicsCookingTest, TriangleMeshRecordRoundTripsThroughTheStream) {
    // Points with a fourth, unused float each: the stride must be honoured.
    const std::vector<float> points = {0, 0, 0, 99, 1, 0, 0, 99, 1, 1, 0, 99, 0, 1, 0, 99};
    // Each triangle carries a fourth index, 7, past the four points; with a 16-byte stride it must
    // never be read as an index.
    const std::vector<uint32_t> triangles = {0, 1, 2, 7, 0, 2, 3, 7};
    PhysicsTriangleMeshDesc desc;
    desc.numVertices = 4;
    desc.numTriangles = 2;
    desc.pointStrideBytes = 16;
    desc.triangleStrideBytes = 16;
    desc.points = points.data();
    desc.triangles = triangles.data();
    MemoryWriteBuffer written;
    EXPECT_TRUE(cookTriangleMesh(desc, written));
    // 12 header bytes (tag and two counts), plus 4 points × 12 bytes, plus 2 triangles × 12 bytes,
    // is 84; none of the padding floats or indices are written.
    EXPECT_EQ(written.currentSize, 12u + 4 * 12 + 2 * 12);

    PhysicsTestWorld world;
    MemoryReadBuffer stream(written.data);
    PhysicsTriangleMesh* mesh = world.sdk->createTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getVertexCount(), 4u);
    EXPECT_EQ(mesh->getTriangleCount(), 2u);
    // Creation consumes exactly the record and leaves the cursor right after it.
    EXPECT_EQ(stream.buffer, written.data + written.currentSize);
}

TEST(PhysicsCookingTest, RecordHoldsTheValuesInOrderWhateverTheStrides) {
    // The record is the tag, the counts, then each value as a store of its
    // own would put it: packed and strided input give the same bytes.
    const std::vector<float> packedPoints = {0.5f, -0.0f, 2, 1, 0, 0, 0, 3e-8f, 1};
    const std::vector<float> stridedPoints = {0.5f, -0.0f, 2, 9, 1, 0, 0, 9, 0, 3e-8f, 1, 9};
    const std::vector<uint32_t> packedTriangles = {0, 2, 1};
    const std::vector<uint32_t> stridedTriangles = {0, 2, 1, 7};
    MemoryWriteBuffer expected;
    expected.storeDword(kCookedTriangleMeshTag).storeDword(3).storeDword(1);
    for (float coordinate : packedPoints) {
        expected.storeFloat(coordinate);
    }
    for (uint32_t index : packedTriangles) {
        expected.storeDword(index);
    }
    struct Case {
        const std::vector<float>& points;
        uint32_t pointStride;
        const std::vector<uint32_t>& triangles;
        uint32_t triangleStride;
    };
    // The third case mixes packed points with strided triangles, which shows that each stride is
    // applied on its own.
    for (const Case& c : {Case{packedPoints, 12, packedTriangles, 12}, Case{stridedPoints, 16, stridedTriangles, 16},
                          Case{packedPoints, 12, stridedTriangles, 16}}) {
        PhysicsTriangleMeshDesc desc;
        desc.numVertices = 3;
        desc.numTriangles = 1;
        desc.pointStrideBytes = c.pointStride;
        desc.triangleStrideBytes = c.triangleStride;
        desc.points = c.points.data();
        desc.triangles = c.triangles.data();
        MemoryWriteBuffer written;
        EXPECT_TRUE(cookTriangleMesh(desc, written));
        EXPECT_EQ(std::vector<uint8_t>(written.data, written.data + written.currentSize),
                  std::vector<uint8_t>(expected.data, expected.data + expected.currentSize))
            << "strides " << c.pointStride << ", " << c.triangleStride;
    }
}

TEST(PhysicsCookingTest, UnusableInputCooksToARecordThatCreationRefuses) {
    const std::vector<float> points = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::vector<float> badPoint = {0, 0, 0, NAN, 0, 0, 0, 0, 1};
    const std::vector<uint32_t> triangle = {0, 1, 2};
    const std::vector<uint32_t> pastTheEnd = {0, 1, 3};
    struct Case {
        const char* name;
        const std::vector<float>& points;
        const std::vector<uint32_t>& triangles;
    };
    for (const Case& c : {Case{"index past the points", points, pastTheEnd},
                          Case{"coordinate not finite", badPoint, triangle},
                          Case{"no triangles", points, {}}}) {
        PhysicsTestWorld world;
        PhysicsTriangleMeshDesc desc;
        desc.numVertices = 3;
        // numTriangles follows the length of the index array, so the empty case cooks with 0
        // triangles.
        desc.numTriangles = static_cast<uint32_t>(c.triangles.size() / 3);
        desc.pointStrideBytes = 12;
        desc.triangleStrideBytes = 12;
        desc.points = c.points.data();
        desc.triangles = c.triangles.data();
        MemoryWriteBuffer written;
        EXPECT_FALSE(cookTriangleMesh(desc, written)) << c.name;
        // Even when cooking fails it writes the 12-byte header, so it is creation that has to
        // refuse such a record.
        EXPECT_EQ(written.currentSize, 12u) << c.name;
        MemoryReadBuffer stream(written.data);
        EXPECT_EQ(world.sdk->createTriangleMesh(stream), nullptr) << c.name;
    }
}

TEST(PhysicsCookingTest, RecordsOfTheOtherKindAreRefused) {
    PhysicsTestWorld world;
    const std::vector<float> cube = boxPoints(0, 0, 0, 1, 1, 1);
    PhysicsConvexMeshDesc desc;
    desc.numVertices = 8;
    desc.pointStrideBytes = 12;
    desc.points = cube.data();
    MemoryWriteBuffer written;
    ASSERT_TRUE(cookConvexMesh(desc, written));
    MemoryReadBuffer stream(written.data);
    // A convex record read as a triangle mesh gives null instead of a misread mesh.
    EXPECT_EQ(world.sdk->createTriangleMesh(stream), nullptr);
}

TEST(PhysicsCookingTest, ConvexCookingKeepsOnlyTheHull) {
    // The cube's corners plus its centre and points on its faces.
    std::vector<float> points = boxPoints(-1, -1, -1, 1, 1, 1);
    // The centre, a point on the top face, a point on the face x = 1 and an inner point: none of
    // them is a hull corner, so only the cube's 8 corners remain.
    points.insert(points.end(), {0, 0, 0, 0.5f, 1, 0.5f, 1, 0, 0, 0.2f, -0.3f, 0.1f});
    PhysicsTestWorld world;
    PhysicsConvexMesh* mesh = world.cookConvexMesh(points);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getVertexCount(), 8);
    // The cube spans 2 on each axis: 2³ = 8.
    EXPECT_NEAR(mesh->getMassProperties().volume, 8.0f, 1e-4f);
}

TEST(PhysicsCookingTest, HullsWithoutVolumeAreRefused) {
    PhysicsTestWorld world;
    // All five points have y = 0, so the hull encloses no volume.
    EXPECT_EQ(world.cookConvexMesh({0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0.5f, 0, 0.5f}), nullptr) << "flat";
    EXPECT_EQ(world.cookConvexMesh({0, 0, 0, 1, 1, 1, 2, 2, 2}), nullptr) << "on a line";
    EXPECT_EQ(world.cookConvexMesh({}), nullptr) << "no points";
}

TEST(PhysicsMassPropertiesTest, SphereVolumeAndInertia) {
    const PhysicsMassProperties sphere = PhysicsMassProperties::ofSphere(0.5f);
    // (4/3)·π·0.5³ ≈ 0.5235988.
    EXPECT_NEAR(sphere.volume, 0.5235988f, 1e-6f);
    // A solid sphere's moment is 2/5·m·r²; here the mass equals the volume (unit density) and r² =
    // 0.25.
    EXPECT_NEAR(sphere.principalInertia.x(), 0.4f * 0.5235988f * 0.25f, 1e-6f);
    // The principal frame of a sphere is centred on its own origin.
    EXPECT_EQ(sphere.principalFrame.getOrigin(), btVector3(0, 0, 0));
}

TEST(PhysicsMassPropertiesTest, BoxAwayFromItsOriginHasItsCentroidAndBoxInertia) {
    // A 2 x 1 x 1 box whose centre is at (3, 0.5, 0.5).
    PhysicsTestWorld world;
    PhysicsConvexMesh* mesh = world.cookConvexMesh(boxPoints(2, 0, 0, 4, 1, 1));
    ASSERT_NE(mesh, nullptr);
    const PhysicsMassProperties& box = mesh->getMassProperties();
    EXPECT_NEAR(box.volume, 2.0f, 1e-5f);
    const btVector3 centre = box.principalFrame.getOrigin();
    EXPECT_NEAR(centre.x(), 3.0f, 1e-5f);
    EXPECT_NEAR(centre.y(), 0.5f, 1e-5f);
    EXPECT_NEAR(centre.z(), 0.5f, 1e-5f);
    // Mass 2: about the long axis 2 * (1 + 1) / 12, about the others 2 * (4 + 1) / 12.
    const btVector3 inertia = box.principalInertia;
    for (int axis = 0; axis < 3; ++axis) {
        const btVector3 direction = box.principalFrame.getBasis().getColumn(axis);
        // The basis columns are the principal axes, which may come in any order, so each axis is
        // sorted by its direction rather than by its index.
        const bool alongLength = std::fabs(direction.x()) > 0.999f;
        EXPECT_NEAR(inertia[axis], alongLength ? 4.0f / 12.0f : 10.0f / 12.0f, 1e-4f) << axis;
    }
}

TEST(PhysicsMassPropertiesTest, TurnedBoxFindsItsAxes) {
    // A 4 x 1 x 1 box turned by 30 degrees about z: its long axis is the
    // principal axis with the smallest moment.
    const float c = std::cos(0.5235988f);
    const float s = std::sin(0.5235988f);
    std::vector<float> points;
    const std::vector<float> box = boxPoints(-2, -0.5f, -0.5f, 2, 0.5f, 0.5f);
    for (size_t i = 0; i < box.size(); i += 3) {
        // Each corner (x, y) is rotated by 30° about z: (c·x − s·y, s·x + c·y).
        points.insert(points.end(), {c * box[i] - s * box[i + 1], s * box[i] + c * box[i + 1], box[i + 2]});
    }
    PhysicsTestWorld world;
    PhysicsConvexMesh* mesh = world.cookConvexMesh(points);
    ASSERT_NE(mesh, nullptr);
    const PhysicsMassProperties& turned = mesh->getMassProperties();
    int smallest = 0;
    // The principal moments come in no fixed order, so the smallest one is searched for.
    for (int axis = 1; axis < 3; ++axis) {
        if (turned.principalInertia[axis] < turned.principalInertia[smallest]) {
            smallest = axis;
        }
    }
    const btVector3 longAxis = turned.principalFrame.getBasis().getColumn(smallest);
    // The absolute dot product accepts the long axis pointing either way along (cos 30°, sin 30°,
    // 0).
    EXPECT_NEAR(std::fabs(longAxis.dot(btVector3(c, s, 0))), 1.0f, 1e-4f);
    // Volume 4 at unit density gives mass 4, so the moment about the long axis is 4·(1² + 1²)/12.
    EXPECT_NEAR(turned.principalInertia[smallest], 4.0f * 2.0f / 12.0f, 1e-3f);
    // A determinant of ±1 shows the basis is orthonormal; a reflection is accepted.
    EXPECT_NEAR(btFabs(turned.principalFrame.getBasis().determinant()), 1.0f, 1e-5f);
}

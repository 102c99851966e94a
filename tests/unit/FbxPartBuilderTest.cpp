#include <gtest/gtest.h>  // GoogleTest

#include <string>  // file contents
#include <vector>  // expected arrays

#include "FbxFixtures.h"            // scenes in every encoding
#include "engine/FbxPartBuilder.h"  // the conversion under test
#include "fbx/FbxRecordWriter.h"    // re-encoding edited documents
#include "platform/FbxScene.h"      // reading the fixtures

using platform::FbxDocument;
using platform::FbxProperty;
using platform::FbxRecord;

namespace {

// The part of the one mesh of a scene written in the encoding.
GeometryBuffer partOf(const std::string& bytes, int* skipped = nullptr) {
    platform::FbxScene scene;
    EXPECT_TRUE(scene.importFromMemory(bytes.data(), bytes.size())) << scene.getError();
    GeometryBuffer part;
    if (scene.getRootChildCount() != 1) {
        ADD_FAILURE() << "expected one mesh";
        return part;
    }
    const int skippedPolygons = FbxPartBuilder::build(scene.getRootChild(0).mesh, part);
    if (skipped != nullptr) {
        *skipped = skippedPolygons;
    }
    return part;
}

GeometryBuffer partOf(const FbxSceneMesh& mesh, const FbxEncoding& encoding) {
    FbxSceneWriter writer;
    writer.addMesh(mesh);
    return partOf(writeFbx(writer, encoding));
}

void expectInvariants(const GeometryBuffer& part) {
    EXPECT_EQ(part.vertices.size(), 3u * part.vertexCount);
    EXPECT_EQ(part.normals.size(), 3u * part.vertexCount);
    EXPECT_EQ(part.texCoords.size(), 2u * part.vertexCount);
    EXPECT_EQ(part.indices.size(), 3u * part.triangleCount);
    for (unsigned int index : part.indices) {
        EXPECT_LT(index, static_cast<unsigned int>(part.vertexCount));
    }
}

}  // namespace

// Shared texture coordinates per control point: one vertex per control
// point, one triangle per quad from its corners 0, 1 and 2.
TEST(FbxPartBuilderTest, CubeOfQuadsGivesEightVerticesAndSixTriangles) {
    const FbxSceneMesh cube = fbxCube("cube");
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        const GeometryBuffer part = partOf(cube, encoding);
        expectInvariants(part);
        EXPECT_EQ(part.vertexCount, 8);
        EXPECT_EQ(part.triangleCount, 6);
        EXPECT_EQ(part.indices, (std::vector<unsigned int>{0, 2, 3, 4, 5, 7, 0, 1, 5, 2, 6, 7, 0, 4,
                                                           6, 1, 3, 7}));
        EXPECT_EQ(part.vertices,
                  std::vector<float>(cube.controlPoints.begin(), cube.controlPoints.end()));
        EXPECT_EQ(part.normals, std::vector<float>(cube.normals.begin(), cube.normals.end()));
        EXPECT_EQ(part.texCoords, std::vector<float>(cube.texCoords.begin(), cube.texCoords.end()));
    }
}

// Control point 2 carries texture coordinates 2 and then 3; control point 4
// is unused; the first triangle is not 0, 1, 2.
TEST(FbxPartBuilderTest, VerticesPerControlPointAndTextureIndexInOrderOfFirstUse) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        const GeometryBuffer part = partOf(fbxSeam("seam"), encoding);
        expectInvariants(part);
        EXPECT_EQ(part.vertexCount, 5);
        EXPECT_EQ(part.triangleCount, 2);
        EXPECT_EQ(part.indices, (std::vector<unsigned int>{4, 2, 1, 0, 1, 3}));
        EXPECT_EQ(part.vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0}));
        EXPECT_EQ(part.normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
        EXPECT_EQ(part.texCoords, (std::vector<float>{0, 0, 1, 0, 0, 1, 0.25f, 1, 1, 1}));
    }
}

TEST(FbxPartBuilderTest, TextureCoordinatesWithoutIndexComeByControlPointOrAreZero) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        for (const char* mapping : {"ByVertice", "ByPolygonVertex"}) {
            SCOPED_TRACE(encoding.name + " " + mapping);
            FbxSceneWriter writer;
            writer.addMesh(fbxSeam("seam"));
            FbxDocument document = writer.toDocument(encoding.version);
            FbxRecord& uvElement = *fbxGeometryOf(document).findChild("LayerElementUV");
            uvElement.findChild("MappingInformationType")->properties = {
                FbxProperty::makeText(mapping)};
            uvElement.findChild("ReferenceInformationType")->properties = {
                FbxProperty::makeText("Direct")};
            const GeometryBuffer part = partOf(encodeFbx(document, encoding));
            expectInvariants(part);
            // Every index is -1, so each used control point is one vertex.
            EXPECT_EQ(part.vertexCount, 4);
            EXPECT_EQ(part.indices, (std::vector<unsigned int>{3, 2, 1, 0, 1, 2}));
            const std::vector<float> byControlPoint = {0, 0, 1, 0, 0, 1, 0.25f, 1};
            EXPECT_EQ(part.texCoords, std::string(mapping) == "ByVertice"
                                          ? byControlPoint
                                          : std::vector<float>(8, 0.0f));
        }
    }
}

TEST(FbxPartBuilderTest, PolygonsOfFewerThanThreeCornersArePassedOver) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxSceneMesh mesh = fbxSeam("seam");
        mesh.polygons = {{0, 1}, {3, 2, 1}, {2}, {0, 1, 2, 3}};
        mesh.texCoordIndices = {{0, 1}, {4, 2, 1}, {2}, {0, 1, 3, 4}};
        int skipped = 0;
        FbxSceneWriter writer;
        writer.addMesh(mesh);
        const GeometryBuffer part = partOf(writeFbx(writer, encoding), &skipped);
        expectInvariants(part);
        EXPECT_EQ(skipped, 2);
        EXPECT_EQ(part.triangleCount, 2);
        EXPECT_EQ(part.indices, (std::vector<unsigned int>{4, 2, 1, 0, 1, 3}));
    }
}

TEST(FbxPartBuilderTest, MeshWithoutPolygonsGivesAnEmptyPart) {
    FbxSceneMesh mesh = fbxSeam("points");
    mesh.polygons.clear();
    mesh.texCoordIndices.clear();
    const GeometryBuffer part = partOf(mesh, fbxEncodings()[3]);
    expectInvariants(part);
    EXPECT_EQ(part.vertexCount, 0);
    EXPECT_EQ(part.triangleCount, 0);
}

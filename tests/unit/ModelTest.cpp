#include <gtest/gtest.h>  // GoogleTest

#include <cmath>   // std::sqrt
#include <string>  // log lines
#include <vector>  // vertex arrays

#include "LogCapture.h"      // the tangent log lines
#include "engine/Model.h"    // models, parts, tangents and bounds

namespace {

// A part from positions, texture coordinates and triangles; every normal is
// the given one.
GeometryBuffer makePart(const std::vector<float>& positions, const std::vector<float>& texCoords,
                        const std::vector<unsigned int>& indices,
                        const Vector3& normal = Vector3(0, 0, 1)) {
    GeometryBuffer part;
    part.vertexCount = static_cast<int>(positions.size() / 3);
    part.triangleCount = static_cast<int>(indices.size() / 3);
    part.vertices = positions;
    part.texCoords = texCoords;
    part.indices = indices;
    for (int k = 0; k < part.vertexCount; ++k) {
        part.normals.insert(part.normals.end(), {normal.x, normal.y, normal.z});
    }
    return part;
}

void expectTangent(const GeometryBuffer& part, int vertex, float x, float y, float z) {
    EXPECT_NEAR(part.tangents[3 * vertex], x, 1e-5f) << "vertex " << vertex;
    EXPECT_NEAR(part.tangents[3 * vertex + 1], y, 1e-5f) << "vertex " << vertex;
    EXPECT_NEAR(part.tangents[3 * vertex + 2], z, 1e-5f) << "vertex " << vertex;
}

}  // namespace

TEST(ModelTest, FreshModelDefaults) {
    Model model;
    EXPECT_TRUE(model.buffers.empty());
    EXPECT_EQ(model.shaderName, "");
    EXPECT_TRUE(model.specialTextures);
    EXPECT_TRUE(model.castsShadow);
    EXPECT_FALSE(model.transparent);
    EXPECT_FALSE(model.underwater);
}

TEST(ModelTest, TangentsFollowTheFirstTextureCoordinate) {
    // A quad in the xy plane with u along x and v along y, plus one vertex
    // that no triangle uses.
    Model model;
    model.buffers.push_back(makePart({0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0, 5, 5, 5},
                                     {0, 0, 1, 0, 1, 1, 0, 1, 0, 0}, {0, 1, 2, 0, 2, 3}));
    model.computeTangents();
    const GeometryBuffer& part = model.buffers[0];
    ASSERT_EQ(part.tangents.size(), 15u);
    for (int vertex = 0; vertex < 4; ++vertex) {
        expectTangent(part, vertex, 1, 0, 0);
    }
    expectTangent(part, 4, 0, 0, 0);
}

TEST(ModelTest, DegenerateMappingIsCountedAndSkipped) {
    // Triangle 0 maps all three corners to one texture point; triangle 1
    // (vertices 1, 3, 4) maps u along x.
    Model model;
    model.buffers.push_back(makePart({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 0, 1, 1, 0},
                                     {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.5f, 0.5f, 0.5f, 1.5f},
                                     {0, 1, 2, 1, 3, 4}));
    model.buffers.push_back(makePart({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}, {0, 1, 2}));
    LogCapture log;
    EXPECT_EQ(model.computeTangents(), 2);
    EXPECT_TRUE(log.lines().empty());
    const GeometryBuffer& part = model.buffers[0];
    expectTangent(part, 0, 0, 0, 0);
    expectTangent(part, 2, 0, 0, 0);
    for (int vertex : {1, 3, 4}) {
        expectTangent(part, vertex, 1, 0, 0);
    }
}

TEST(ModelTest, EveryTriangleCountsTheSameWhateverItsSize) {
    // A large triangle with u along x and a tiny one with u along y share vertex 0.
    Model model;
    model.buffers.push_back(makePart({0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0.01f, 0, -0.01f, 0, 0},
                                     {0, 0, 1, 0, 0, 1, 1, 0, 0, 1}, {0, 1, 2, 0, 3, 4}));
    model.computeTangents();
    const float half = std::sqrt(0.5f);
    expectTangent(model.buffers[0], 0, half, half, 0);
}

TEST(ModelTest, TangentIsProjectedOnTheStoredNormalAsItIs) {
    // The triangle's tangent is (1, 0, 1) / sqrt 2; the normal (0, 0, 2) is
    // not of unit length and enters the projection unnormalised.
    Model model;
    model.buffers.push_back(makePart({0, 0, 0, 1, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 0, 1}, {0, 1, 2},
                                     Vector3(0, 0, 2)));
    model.computeTangents();
    const float tenth = 1.0f / std::sqrt(10.0f);
    expectTangent(model.buffers[0], 0, tenth, 0, -3 * tenth);
}

TEST(ModelTest, BoundsCoverEveryPartAndAreBuiltOnce) {
    Model model;
    model.buffers.push_back(makePart({0, 0, 0, 2, 1, 0}, {0, 0, 0, 0}, {}));
    model.buffers.push_back(makePart({}, {}, {}));  // no vertices: passed over
    model.buffers.push_back(makePart({-1, 3, 5}, {0, 0}, {}));
    BoundingVolume* bounds = model.getBoundingVolume();
    EXPECT_FLOAT_EQ(bounds->min.x, -1);
    EXPECT_FLOAT_EQ(bounds->min.y, 0);
    EXPECT_FLOAT_EQ(bounds->min.z, 0);
    EXPECT_FLOAT_EQ(bounds->max.x, 2);
    EXPECT_FLOAT_EQ(bounds->max.y, 3);
    EXPECT_FLOAT_EQ(bounds->max.z, 5);
    EXPECT_FLOAT_EQ(bounds->center.y, 1.5f);
    EXPECT_FLOAT_EQ(bounds->radius, std::sqrt(9.0f + 9.0f + 25.0f) * 0.5f);

    model.buffers.push_back(makePart({100, 100, 100}, {0, 0}, {}));
    EXPECT_EQ(model.getBoundingVolume(), bounds);
    EXPECT_FLOAT_EQ(bounds->max.x, 2);
}

TEST(ModelTest, ModelWithoutVerticesHasZeroBounds) {
    Model model;
    model.buffers.push_back(makePart({}, {}, {}));
    const BoundingVolume* bounds = model.getBoundingVolume();
    EXPECT_FLOAT_EQ(bounds->radius, 0);
    EXPECT_FLOAT_EQ(bounds->min.x, 0);
    EXPECT_FLOAT_EQ(bounds->max.z, 0);
}

#include <gtest/gtest.h>  // GoogleTest

#include <cmath>   // unit lengths
#include <memory>  // merged models
#include <string>  // texture and shader names
#include <vector>  // parts and pieces

#include "engine/ModelMerger.h"  // what is tested

namespace {

// One triangle in the xy plane facing +z, textured with the name, its
// corners moved by (dx, 0, 0); tangent +x.
GeometryBuffer triangle(const std::string& texture, float dx = 0) {
    GeometryBuffer part;
    part.vertexCount = 3;
    part.triangleCount = 1;
    part.vertices = {dx, 0, 0, dx + 1, 0, 0, dx, 1, 0};
    part.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    part.tangents = {1, 0, 0, 1, 0, 0, 1, 0, 0};
    part.texCoords = {0, 0, 1, 0, 0, 1};
    part.indices = {0, 1, 2};
    part.textureName = texture;
    return part;
}

std::unique_ptr<Model> model(std::vector<GeometryBuffer> parts, const std::string& shader) {
    auto made = std::make_unique<Model>();
    made->buffers = std::move(parts);
    made->shaderName = shader;
    return made;
}

Matrix movedBy(float x, float y, float z) {
    Matrix moved;
    moved.setTranslation(x, y, z);
    return moved;
}

void expectVector(const std::vector<float>& xyz, int vertex, float x, float y, float z) {
    EXPECT_NEAR(xyz[3 * vertex], x, 1e-4f) << "vertex " << vertex;
    EXPECT_NEAR(xyz[3 * vertex + 1], y, 1e-4f) << "vertex " << vertex;
    EXPECT_NEAR(xyz[3 * vertex + 2], z, 1e-4f) << "vertex " << vertex;
}

}  // namespace

// Pieces drawn alike share a model and pieces of one texture share a part,
// whichever piece they come from; the rest keep their own models.
TEST(ModelMergerTest, PiecesAreGroupedByShaderAndFlagsAndTheirPartsByTexture) {
    auto house = model({triangle("wall.png"), triangle("roof.png")}, "model.shader");
    auto shed = model({triangle("wall.png", 5)}, "model.shader");
    auto street = model({triangle("wall.png")}, "model.shader");
    street->castsShadow = false;
    auto pole = model({triangle("wall.png")}, "model.shader");
    pole->underwater = true;
    auto glass = model({triangle("wall.png")}, "model.shader");
    glass->transparent = true;
    auto plain = model({triangle("wall.png")}, "");

    const std::vector<ModelMerger::Piece> pieces = {
        {house.get(), movedBy(0, 0, 0)}, {street.get(), movedBy(0, 0, 0)},
        {glass.get(), movedBy(0, 0, 0)}, {shed.get(), movedBy(10, 0, 0)},
        {pole.get(), movedBy(0, 0, 0)},  {plain.get(), movedBy(0, 0, 0)},
        {house.get(), movedBy(0, 0, -20)},
    };
    const std::vector<std::unique_ptr<Model>> merged = ModelMerger::merge(pieces);

    ASSERT_EQ(merged.size(), 4u) << "houses with the shed, the street, the pole, the plain one";
    const Model& houses = *merged[0];
    EXPECT_EQ(houses.shaderName, "model.shader");
    EXPECT_TRUE(houses.castsShadow);
    ASSERT_EQ(houses.buffers.size(), 2u);
    const GeometryBuffer& walls = houses.buffers[0];
    EXPECT_EQ(walls.textureName, "wall.png");
    EXPECT_EQ(walls.vertexCount, 9);
    EXPECT_EQ(walls.triangleCount, 3);
    EXPECT_EQ(walls.vertices.size(), 27u);
    EXPECT_EQ(walls.normals.size(), 27u);
    EXPECT_EQ(walls.tangents.size(), 27u);
    EXPECT_EQ(walls.texCoords.size(), 18u);
    // The house, the shed, the second house, each indexing its own corners.
    EXPECT_EQ(walls.indices, (std::vector<unsigned int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    expectVector(walls.vertices, 3, 15, 0, 0);
    expectVector(walls.vertices, 6, 0, 0, -20);
    const GeometryBuffer& roofs = houses.buffers[1];
    EXPECT_EQ(roofs.textureName, "roof.png");
    EXPECT_EQ(roofs.triangleCount, 2);
    EXPECT_EQ(roofs.indices, (std::vector<unsigned int>{0, 1, 2, 3, 4, 5}));

    EXPECT_FALSE(merged[1]->castsShadow);
    EXPECT_EQ(merged[1]->buffers[0].triangleCount, 1);
    EXPECT_TRUE(merged[2]->underwater);
    EXPECT_EQ(merged[3]->shaderName, "");
    for (const auto& one : merged) {
        EXPECT_FALSE(one->transparent) << "transparent pieces stay apart";
        EXPECT_EQ(one->buffers[0].firstIndex, -1) << "no place in the shared buffers yet";
    }
    EXPECT_FALSE(ModelMerger::merges(*glass));
    EXPECT_TRUE(ModelMerger::merges(*house));
}

// Positions go through the placement; normals stay at right angles to the
// surface and tangents along it, both of unit length, as GL turns them
// for a placed instance.
TEST(ModelMergerTest, NormalsAndTangentsTurnWithThePlacement) {
    GeometryBuffer slope = triangle("ground.png");
    // The normals and tangents of a surface rising along +x.
    const float half = std::sqrt(0.5f);
    slope.normals = {-half, half, 0, -half, half, 0, -half, half, 0};
    slope.tangents = {half, half, 0, half, half, 0, half, half, 0};
    auto ramp = model({slope}, "model.shader");

    Matrix turned;
    turned.setRotationY(90);  // +x turns to -z (with pi as 3.1415, nearly)
    Matrix stretched;
    stretched.setScale(2, 1, 1);  // twice as long: half as steep
    const struct {
        const char* name;
        Matrix placement;
        Vector3 corner;   // where vertex 1, (1, 0, 0), goes
        Vector3 normal;   // unit
        Vector3 tangent;  // unit
    } cases[] = {
        {"moved", movedBy(3, 4, 5), {4, 4, 5}, {-half, half, 0}, {half, half, 0}},
        {"turned", turned, {0, 0, -1}, {0, half, half}, {0, half, -half}},
        {"stretched", stretched, {2, 0, 0}, {-1 / std::sqrt(5.0f), 2 / std::sqrt(5.0f), 0},
         {2 / std::sqrt(5.0f), 1 / std::sqrt(5.0f), 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto merged = ModelMerger::merge({{ramp.get(), c.placement}});
        ASSERT_EQ(merged.size(), 1u);
        const GeometryBuffer& part = merged[0]->buffers[0];
        expectVector(part.vertices, 1, c.corner.x, c.corner.y, c.corner.z);
        for (int vertex = 0; vertex < 3; ++vertex) {
            expectVector(part.normals, vertex, c.normal.x, c.normal.y, c.normal.z);
            expectVector(part.tangents, vertex, c.tangent.x, c.tangent.y, c.tangent.z);
        }
        EXPECT_EQ(part.texCoords, slope.texCoords);
    }
}

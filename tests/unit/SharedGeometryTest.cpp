#include <gtest/gtest.h>  // GoogleTest

#include <functional>  // where the slices go
#include <map>         // models by name
#include <memory>      // owned models
#include <string>      // names
#include <vector>      // expected arrays

#include "engine/SharedGeometry.h"  // the layout of the shared buffers

namespace {

// A part of n vertices (vertex k at x = k + first) and t triangles whose
// indices are 0, 1, 2, 0, 1, 2, ...
GeometryBuffer part(int vertexCount, int triangleCount, float first = 0) {
    GeometryBuffer buffer;
    buffer.vertexCount = vertexCount;
    buffer.triangleCount = triangleCount;
    for (int k = 0; k < vertexCount; ++k) {
        const float x = first + static_cast<float>(k);
        buffer.vertices.insert(buffer.vertices.end(), {x, 0, 0});
        buffer.normals.insert(buffer.normals.end(), {0, 1, 0});
        buffer.tangents.insert(buffer.tangents.end(), {1, 0, 0});
        buffer.texCoords.insert(buffer.texCoords.end(), {x, -x});
    }
    for (int k = 0; k < 3 * triangleCount; ++k) {
        buffer.indices.push_back(static_cast<unsigned int>(k % 3));
    }
    return buffer;
}

using ModelMap = std::map<std::string, std::unique_ptr<Model>>;

Model& add(ModelMap& models, const std::string& name, std::vector<GeometryBuffer> parts) {
    auto& model = models[name];
    model = std::make_unique<Model>();
    model->buffers = std::move(parts);
    return *model;
}

// Every shared array at once, laid out as the uploader hands them to GL.
struct Gathered {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> tangents;
    std::vector<float> texCoords;
    std::vector<unsigned int> indices;
};

// The array of count values that fill writes, each position exactly once.
template <typename T>
std::vector<T> written(size_t count, const std::function<void(const SharedGeometry::SliceWriter<T>&)>& fill) {
    std::vector<T> values(count, 0);
    std::vector<int> writes(count, 0);
    fill([&](size_t first, const T* slice, size_t sliceCount) {
        for (size_t k = 0; k < sliceCount; ++k) {
            values.at(first + k) = slice[k];
            ++writes.at(first + k);
        }
    });
    for (size_t k = 0; k < count; ++k) {
        EXPECT_EQ(writes[k], 1) << "position " << k;
    }
    return values;
}

std::vector<float> vertexArray(const SharedGeometry::ModelList& models, std::vector<float> GeometryBuffer::*array,
                               size_t perVertex) {
    return written<float>(SharedGeometry::vertexValueCount(models, perVertex),
                          [&](const SharedGeometry::SliceWriter<float>& write) {
                              SharedGeometry::writeVertices(models, array, perVertex, write);
                          });
}

// The shared buffers of every model of the map but the ground's.
Gathered gather(const ModelMap& map, bool shareIndexLists = true) {
    const SharedGeometry::ModelList models = SharedGeometry::select(map, false);
    SharedGeometry::layOut(models, shareIndexLists);
    return {vertexArray(models, &GeometryBuffer::vertices, 3), vertexArray(models, &GeometryBuffer::normals, 3),
            vertexArray(models, &GeometryBuffer::tangents, 3), vertexArray(models, &GeometryBuffer::texCoords, 2),
            written<unsigned int>(SharedGeometry::indexCount(models),
                                  [&](const SharedGeometry::SliceWriter<unsigned int>& write) {
                                      SharedGeometry::writeIndices(models, write);
                                  })};
}

void expectRange(const GeometryBuffer& buffer, int firstVertex, int lastVertex, int firstIndex) {
    EXPECT_EQ(buffer.firstVertex, firstVertex);
    EXPECT_EQ(buffer.lastVertex, lastVertex);
    EXPECT_EQ(buffer.firstIndex, firstIndex);
}

// What a draw call of each part reads: index plus base vertex must name the
// shared vertex that is the part's own vertex of that index.
void expectEveryPartDrawsItsOwnVertices(const ModelMap& models, const Gathered& geometry) {
    for (const auto& entry : models) {
        for (const GeometryBuffer& part : entry.second->buffers) {
            for (size_t k = 0; k < part.indices.size(); ++k) {
                const size_t shared = geometry.indices.at(static_cast<size_t>(part.firstIndex) + k) +
                                      static_cast<size_t>(part.baseVertex);
                ASSERT_GE(shared, static_cast<size_t>(part.firstVertex)) << entry.first;
                ASSERT_LE(shared, static_cast<size_t>(part.lastVertex)) << entry.first;
                EXPECT_EQ(geometry.positions.at(3 * shared), part.vertices[3 * part.indices[k]])
                    << entry.first << " index " << k;
            }
        }
    }
}

}  // namespace

TEST(SharedGeometryTest, TwoModelsFollowEachOtherInNameOrder) {
    ModelMap models;
    // Added B first: the order comes from the names.
    Model& b = add(models, "B.qtz", {part(3, 1, 100)});
    Model& a = add(models, "A.qtz", {part(4, 2, 0), part(6, 4, 10)});
    const Gathered geometry = gather(models);

    expectRange(a.buffers[0], 0, 3, 0);
    expectRange(a.buffers[1], 4, 9, 6);
    expectRange(b.buffers[0], 10, 12, 18);
    EXPECT_EQ(geometry.positions.size(), 3u * 13);
    EXPECT_EQ(geometry.normals.size(), 3u * 13);
    EXPECT_EQ(geometry.tangents.size(), 3u * 13);
    EXPECT_EQ(geometry.texCoords.size(), 2u * 13);
    ASSERT_EQ(geometry.indices.size(), 21u);
    EXPECT_EQ(geometry.indices[20], 12u);  // index 2 of B's part
    EXPECT_EQ(std::vector<unsigned int>(geometry.indices.begin() + 6, geometry.indices.begin() + 9),
              (std::vector<unsigned int>{4, 5, 6}));
    // Vertex 10 is B's vertex 0 in all four arrays.
    EXPECT_FLOAT_EQ(geometry.positions[30], 100);
    EXPECT_FLOAT_EQ(geometry.texCoords[21], -100);
    EXPECT_FLOAT_EQ(geometry.normals[31], 1);
    EXPECT_FLOAT_EQ(geometry.tangents[30], 1);
    // The parts keep their own, local indices.
    EXPECT_EQ(b.buffers[0].indices, (std::vector<unsigned int>{0, 1, 2}));
}

TEST(SharedGeometryTest, EmptyPartsAndModelsTakeNoRoom) {
    ModelMap models;
    Model& a = add(models, "a", {part(3, 1), part(0, 0), part(3, 1, 5)});
    add(models, "b_empty", {});
    Model& c = add(models, "c", {part(3, 1, 9)});
    const Gathered geometry = gather(models);
    expectRange(a.buffers[1], 3, 2, 3);
    expectRange(a.buffers[2], 3, 5, 3);
    expectRange(c.buffers[0], 6, 8, 6);
    EXPECT_EQ(geometry.positions.size(), 27u);
    EXPECT_EQ(geometry.indices.size(), 9u);
}

TEST(SharedGeometryTest, TerrainTilesTakeTheirPlaceByName) {
    ModelMap models;
    Model& house = add(models, "house.qtz", {part(3, 1)});
    Model& tile = add(models, "terrain_0_0", {part(4, 2)});
    Model& zebra = add(models, "zebra.qtz", {part(3, 1)});
    gather(models);
    EXPECT_EQ(house.buffers[0].firstVertex, 0);
    EXPECT_EQ(tile.buffers[0].firstVertex, 3);
    EXPECT_EQ(zebra.buffers[0].firstVertex, 7);
}

// The ground's tiles fill buffers of their own, in name order, and the
// other models the shared ones without them.
TEST(SharedGeometryTest, TheGroundIsLaidOutApartFromTheOtherModels) {
    ModelMap models;
    Model& zebra = add(models, "zebra.qtz", {part(3, 1)});
    Model& far = add(models, "terrain_01_00", {part(4, 2)});
    Model& near = add(models, "terrain_00_00", {part(4, 2)});
    Model& house = add(models, "house.qtz", {part(3, 1)});
    far.ground = true;
    near.ground = true;
    EXPECT_EQ(SharedGeometry::select(models, true), (SharedGeometry::ModelList{&near, &far}));
    EXPECT_EQ(SharedGeometry::select(models, false), (SharedGeometry::ModelList{&house, &zebra}));
    const Gathered shared = gather(models);
    EXPECT_EQ(shared.positions.size(), 3u * 6);
    EXPECT_EQ(zebra.buffers[0].firstVertex, 3);
    SharedGeometry::layOut(SharedGeometry::select(models, true), true);
    EXPECT_EQ(near.buffers[0].firstVertex, 0);
    EXPECT_EQ(far.buffers[0].firstVertex, 4);
}

TEST(SharedGeometryTest, ValuesAPartLacksAreZeroAndTheNextPartKeepsItsPlace) {
    ModelMap models;
    GeometryBuffer bare = part(3, 1, 7);
    bare.tangents.clear();
    bare.texCoords.resize(2);  // the first vertex's only
    bare.indices.resize(2);
    Model& a = add(models, "a", {bare});
    Model& b = add(models, "b", {part(3, 1, 20)});
    const Gathered geometry = gather(models);
    expectRange(b.buffers[0], 3, 5, 3);
    EXPECT_EQ(geometry.tangents, (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(geometry.texCoords, (std::vector<float>{7, -7, 0, 0, 0, 0, 20, -20, 21, -21, 22, -22}));
    EXPECT_EQ(geometry.indices, (std::vector<unsigned int>{0, 1, 0, 3, 4, 5}));
    EXPECT_FLOAT_EQ(geometry.positions[9], 20);
    EXPECT_EQ(a.buffers[0].tangents.size(), 0u);
}

// The ground's tiles hold one index list: where GL adds a base vertex, the
// list is in the index buffer once, with local indices, and every tile
// draws it from its own vertices; without, every tile has its own rebased
// copy as any other part.
TEST(SharedGeometryTest, PartsHoldingOneListShareOneRangeWhereGlAddsABaseVertex) {
    for (const bool share : {true, false}) {
        SCOPED_TRACE(share ? "base vertex" : "no base vertex");
        ModelMap models;
        const GeometryBuffer tile = part(4, 2);
        std::vector<Model*> tiles;
        for (int n = 0; n < 3; ++n) {
            GeometryBuffer copy = tile;
            for (size_t k = 0; k < copy.vertices.size(); k += 3) {
                copy.vertices[k] += static_cast<float>(100 * n);
            }
            tiles.push_back(&add(models, "terrain_0" + std::to_string(n), {copy}));
        }
        ASSERT_TRUE(tiles[0]->buffers[0].indices.sharesListWith(tiles[2]->buffers[0].indices));
        // Placed by name between the tiles: an ordinary part keeps its range.
        Model& house = add(models, "terrain_01_house", {part(3, 1, 50)});
        const Gathered geometry = gather(models, share);

        expectEveryPartDrawsItsOwnVertices(models, geometry);
        const GeometryBuffer& last = tiles[2]->buffers[0];
        EXPECT_EQ(last.firstVertex, 11);
        EXPECT_EQ(house.buffers[0].baseVertex, 0);
        if (share) {
            EXPECT_EQ(geometry.indices.size(), 6u + 3u);
            EXPECT_EQ(last.firstIndex, tiles[0]->buffers[0].firstIndex);
            EXPECT_EQ(last.baseVertex, last.firstVertex);
            EXPECT_EQ(house.buffers[0].firstIndex, 6);
        } else {
            EXPECT_EQ(geometry.indices.size(), 3 * 6u + 3u);
            EXPECT_EQ(last.firstIndex, 15);
            EXPECT_EQ(last.baseVertex, 0);
        }
        // The tiles keep their one list, with local indices.
        EXPECT_TRUE(last.indices.sharesListWith(tiles[0]->buffers[0].indices));
        EXPECT_EQ(last.indices, (std::vector<unsigned int>{0, 1, 2, 0, 1, 2}));
    }
}

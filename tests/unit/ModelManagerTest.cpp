/*
 * Tests the engine's model manager on binary model files made with BinaryModelFile, some written
 * whole and some with chosen bytes overwritten or cut. Each test writes bytes into a temporary
 * data folder, asks the manager for a name, and then checks the parts it read, the lines it logged
 * and that the model sits in the renderer's model queue. getModel loads a name once and returns
 * the same pointer after that, so every case uses its own file name. Broken or unloadable files
 * still give a registered model, holding only the whole parts read before the fault.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <cstdint>     // int32 fields of the format
#include <cstring>     // memcpy
#include <filesystem>  // the models folder
#include <functional>  // the table's mutations
#include <string>      // names and bytes
#include <vector>      // arrays

#include "LogCapture.h"              // the loader's log lines
#include "TempDataDir.h"             // a data folder with model files
#include "engine/BinaryModelFile.h"  // the writer
#include "engine/Engine.h"           // the engine's model manager and render queue

namespace {

// Builds vertexCount vertices joined as a fan around vertex 0, giving vertexCount - 2 triangles,
// so vertexCount must be at least 3 for the counts to agree with the indices; vertex k sits at (f,
// 2f, -f) with f = k + offset.
GeometryBuffer triangleFan(int vertexCount, const std::string& textureName, float offset) {
    GeometryBuffer part;
    part.vertexCount = vertexCount;
    part.triangleCount = vertexCount - 2;
    for (int k = 0; k < vertexCount; ++k) {
        const float f = static_cast<float>(k) + offset;
        part.vertices.insert(part.vertices.end(), {f, 2 * f, -f});
        part.normals.insert(part.normals.end(), {0, 1, 0});
        const float v = static_cast<float>(k / 2);
        // Vertices 0 to 3 get the texture points (0,0), (1,0), (1,1) and (0,1), and from k = 4 on
        // u alternates 1, 0 while v is k / 2 rounded down, so no two vertices share a point and no
        // fan triangle has a degenerate mapping.
        part.texCoords.insert(part.texCoords.end(), {(k % 2 == 0) == (k / 2 == 0) ? 0 : 1.0f, v});
    }
    for (int k = 1; k + 1 < vertexCount; ++k) {
        part.indices.insert(part.indices.end(), {0u, static_cast<unsigned int>(k),
                                                 static_cast<unsigned int>(k + 1)});
    }
    part.textureName = textureName;
    return part;
}

// Two parts: 3 vertices and 1 triangle with "a.png", 4 vertices and 2
// triangles with "bb.png".
std::vector<GeometryBuffer> twoParts() {
    return {triangleFan(3, "a.png", 0), triangleFan(4, "bb.png", 10)};
}

// The whole two-part file as the writer encodes it; each broken-file case edits a fresh copy.
std::string twoPartFile() {
    Model model;
    model.buffers = twoParts();
    return BinaryModelFile::encode(model);
}

// Where part 1 of twoPartFile begins in its file.
size_t secondPartOffset() {
    Model first;
    first.buffers.push_back(triangleFan(3, "a.png", 0));
    return BinaryModelFile::encode(first).size();
}

// Overwrites the four bytes at offset in the machine's byte order; offset + 4 must lie within
// bytes.
void setInt(std::string& bytes, size_t offset, int32_t value) {
    std::memcpy(&bytes[offset], &value, sizeof value);
}

// Tangents are left out because triangleFan writes none and the loader computes its own.
void expectSameGeometry(const GeometryBuffer& actual, const GeometryBuffer& expected) {
    EXPECT_EQ(actual.vertexCount, expected.vertexCount);
    EXPECT_EQ(actual.triangleCount, expected.triangleCount);
    EXPECT_EQ(actual.vertices, expected.vertices);
    EXPECT_EQ(actual.normals, expected.normals);
    EXPECT_EQ(actual.texCoords, expected.texCoords);
    EXPECT_EQ(actual.indices, expected.indices);
    EXPECT_EQ(actual.textureName, expected.textureName);
}

// The engine's model manager on a temporary data folder. Names are unique
// per test: the manager keeps every model for the whole program.
class ModelManagerTest : public ::testing::Test {
protected:
    // inDir is built from dir.path(), so dir must be declared before it, as it is; the setting
    // gives every model loaded here the shader name "model.shader".
    ModelManagerTest() : inDir(dir.path()) {
        engine.settingManager.loadLines({"default_shader\tmodel.shader"});
    }

    void writeModel(const std::string& name, const std::string& bytes) {
        dir.writeFile("data/models/" + name, bytes);
    }

    ModelManager& models = engine.modelManager;
    TempDataDir dir;
    ScopedWorkingDir inDir;
};

}  // namespace

TEST_F(ModelManagerTest, BinaryModelRoundTripsThroughTheWriter) {
    Model written;
    written.buffers = twoParts();
    // write takes a full path into the models folder, which is created first.
    std::filesystem::create_directories(dir.path() + "/data/models");
    ASSERT_TRUE(BinaryModelFile::write(dir.path() + "/data/models/round_trip.qtz", written));

    LogCapture log;
    Model* model = models.getModel("round_trip.qtz");
    // A second request returns the same pointer and logs nothing, so only the one loading line is
    // seen.
    EXPECT_EQ(models.getModel("round_trip.qtz"), model);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"...... Loading Model: round_trip.qtz"});

    ASSERT_EQ(model->buffers.size(), 2u);
    expectSameGeometry(model->buffers[0], written.buffers[0]);
    expectSameGeometry(model->buffers[1], written.buffers[1]);
    // Each part has its own vertex array, not a view into a shared block.
    EXPECT_NE(model->buffers[0].vertices.data(), model->buffers[1].vertices.data());
    // The loader computes tangents: three floats for each of the second part's 4 vertices.
    EXPECT_EQ(model->buffers[1].tangents.size(), 12u);
    EXPECT_EQ(model->shaderName, "model.shader");
    const BoundingVolume* bounds = model->getBoundingVolume();
    // From triangleFan(4, "bb.png", 10), the last vertex has f = 13, giving z = -13 and y = 26.
    EXPECT_FLOAT_EQ(bounds->min.z, -13);
    EXPECT_FLOAT_EQ(bounds->max.y, 26);
    ASSERT_EQ(engine.renderer.modelQueue.count(model), 1u);
    EXPECT_EQ(engine.renderer.modelQueue[model].model, model);
    EXPECT_TRUE(models.exists("round_trip.qtz"));
}

// Entities and the render queue keep the model they were given: reading a
// stored name again neither replaces nor frees it.
TEST_F(ModelManagerTest, ReadingALoadedNameAgainKeepsItsModel) {
    writeModel("kept.qtz", twoPartFile());
    Model* model = models.getModel("kept.qtz");
    Model other;
    other.buffers.push_back(triangleFan(5, "other.png", 3));
    // The file on disk now holds a different one-part model under the stored name.
    writeModel("kept.qtz", BinaryModelFile::encode(other));
    LogCapture log;
    // No log line and unchanged parts show the request was answered from the stored model; the
    // checks compare against the original second part and its 12 tangent floats.
    models.loadBinaryModel("kept.qtz");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(models.getModel("kept.qtz"), model);
    ASSERT_EQ(model->buffers.size(), 2u);
    expectSameGeometry(model->buffers[1], twoParts()[1]);
    EXPECT_EQ(model->buffers[1].tangents.size(), 12u);
}

// A model without texture coordinates has nothing to align tangents with:
// one line says how many triangles go without, however many there are.
TEST_F(ModelManagerTest, DegenerateTextureCoordinatesAreCountedInOneLine) {
    const struct {
        const char* name;
        std::function<void(GeometryBuffer&)> mapping;
        const char* line;
    } cases[] = {
        {"unmapped.qtz", [](GeometryBuffer& part) { part.texCoords.assign(2 * 300, 0.0f); },
         "... Model unmapped.qtz: 298 of 298 triangles have degenerate texture coordinates and "
         "get no tangent"},
        {"one_point.qtz",
         [](GeometryBuffer& part) { part.texCoords[2] = part.texCoords[3] = 0; },
         "... Model one_point.qtz: 1 of 298 triangles have degenerate texture coordinates and "
         "get no tangent"},
    };
    // Each case starts from a 300-vertex fan with 298 triangles, none degenerate until the mapping
    // is changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model written;
        written.buffers.push_back(triangleFan(300, "fan.png", 0));
        // In one_point, texCoords[2] and [3] are vertex 1's point, now (0, 0) like vertex 0's;
        // only triangle (0, 1, 2) uses vertex 1, so 1 of 298 is counted.
        c.mapping(written.buffers[0]);
        writeModel(c.name, BinaryModelFile::encode(written));
        LogCapture log;
        models.getModel(c.name);
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{"...... Loading Model: " + std::string(c.name), c.line}));
    }
}

TEST_F(ModelManagerTest, TextureNamesEndAtTheirLengthOrAtAZeroByte) {
    Model written;
    // The name is 13 bytes with a zero byte after "wall.png", so its stored length includes
    // "\0junk"; the loader keeps only what comes before the zero.
    written.buffers.push_back(triangleFan(3, std::string("wall.png\0junk", 13), 0));
    written.buffers.push_back(triangleFan(3, "", 0));
    // Bytes appended after the last part add no log line beyond the loading one.
    writeModel("names.qtz", BinaryModelFile::encode(written) + "trailing bytes are never read");
    LogCapture log;
    Model* model = models.getModel("names.qtz");
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_EQ(model->buffers.size(), 2u);
    EXPECT_EQ(model->buffers[0].textureName, "wall.png");
    EXPECT_EQ(model->buffers[1].textureName, "");
}

TEST_F(ModelManagerTest, NoPartsGiveAnEmptyModel) {
    // A default Model has no buffers, so the file is only a header with a part count of 0.
    writeModel("no_parts.qtz", BinaryModelFile::encode(Model()));
    LogCapture log;
    Model* model = models.getModel("no_parts.qtz");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(model->buffers.empty());
    EXPECT_FLOAT_EQ(model->getBoundingVolume()->radius, 0);
}

TEST_F(ModelManagerTest, BrokenFilesKeepThePartsBeforeTheFault) {
    struct Case {
        std::string name;
        std::function<void(std::string&)> breakFile;
        size_t partsKept;
    };
    // The offsets below take each part as two int32 counts, then separate arrays of 12-byte
    // positions, 12-byte normals and 8-byte texture points per vertex, then 12 bytes of indices
    // per triangle, the name's int32 length and the name; the header's part count is at byte 10
    // and part 0 starts at 14.
    const size_t second = secondPartOffset();
    // For part 1, 8 + 4 * 32 + 2 * 12 = 160 bytes after its start is where the name length lies.
    const size_t secondNameLength = second + 8 + 32 * 4 + 12 * 2;
    // partsKept counts the whole parts before the first bad field: a fault in the header or part 0
    // keeps none, one in part 1 keeps part 0, and a part count above the two written keeps both.
    const std::vector<Case> cases = {
        {"empty", [](std::string& b) { b.clear(); }, 0},
        {"short_header", [](std::string& b) { b.resize(12); }, 0},
        {"negative_parts", [](std::string& b) { setInt(b, 10, -1); }, 0},
        {"more_parts_than_written", [](std::string& b) { setInt(b, 10, 3); }, 2},
        {"huge_part_count", [](std::string& b) { setInt(b, 10, INT32_MAX); }, 2},
        {"cut_after_counts", [&](std::string& b) { b.resize(second + 8); }, 1},
        {"cut_in_positions", [&](std::string& b) { b.resize(second + 20); }, 1},
        {"cut_in_name", [&](std::string& b) { b.resize(b.size() - 2); }, 1},
        {"cut_before_name_length", [&](std::string& b) { b.resize(secondNameLength + 2); }, 1},
        {"negative_vertices", [&](std::string& b) { setInt(b, second, -4); }, 1},
        {"negative_triangles", [&](std::string& b) { setInt(b, second + 4, -2); }, 1},
        {"negative_name_length", [&](std::string& b) { setInt(b, secondNameLength, -6); }, 1},
        {"huge_vertices", [&](std::string& b) { setInt(b, second, INT32_MAX); }, 1},
        {"huge_triangles", [&](std::string& b) { setInt(b, second + 4, INT32_MAX); }, 1},
        {"huge_name_length", [&](std::string& b) { setInt(b, secondNameLength, INT32_MAX); }, 1},
        {"more_vertices_than_written", [&](std::string& b) { setInt(b, second, 5); }, 1},
        {"index_at_vertex_count",
         [&](std::string& b) { setInt(b, second + 8 + 32 * 4 + 4, 4); }, 1},
        {"index_far_beyond", [&](std::string& b) { setInt(b, 14 + 8 + 32 * 3, -1); }, 0},
        // A NaN vertex drew nothing or everything, in silence.
        {"nan_position", [&](std::string& b) { setInt(b, second + 8 + 4, 0x7fc00000); }, 1},
        {"infinite_normal",
         [&](std::string& b) { setInt(b, second + 8 + 12 * 4, static_cast<int32_t>(0xff800000u)); },
         1},
        {"nan_texture_coordinate",
         [&](std::string& b) { setInt(b, second + 8 + 24 * 4 + 4, 0x7fc00001); }, 1},
    };
    // Each case gets its own name, since the manager would otherwise return an earlier case's
    // model.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = twoPartFile();
        c.breakFile(bytes);
        const std::string name = "broken_" + c.name + ".qtz";
        writeModel(name, bytes);
        LogCapture log;
        Model* model = models.getModel(name);
        // The loading line and then exactly one error line, whose prefix is checked next.
        ASSERT_EQ(log.lines().size(), 2u) << testing::PrintToString(log.lines());
        EXPECT_EQ(log.lines()[1].rfind("... Could not read model " + name + ": ", 0), 0u)
            << log.lines()[1];
        ASSERT_EQ(model->buffers.size(), c.partsKept);
        if (c.partsKept > 0) {
            expectSameGeometry(model->buffers[0], twoParts()[0]);
        }
        // Even a broken file leaves a model registered in the render queue.
        EXPECT_EQ(engine.renderer.modelQueue.count(model), 1u);
    }
}

TEST_F(ModelManagerTest, UnloadableNamesGiveARegisteredEmptyModel) {
    writeModel("upper.FBX", "whatever");
    writeModel("scene.fbx", "not read yet");
    // upper.FBX and scene.fbx exist on disk, yet like the others they give an empty model; the
    // second log line only has to mention the name.
    for (const std::string name : {"ab", "", "upper.FBX", "model.obj", "scene.fbx",
                                   "missing_file.qtz"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        Model* model = models.getModel(name);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0], "...... Loading Model: " + name);
        EXPECT_NE(log.lines()[1].find(name), std::string::npos) << log.lines()[1];
        EXPECT_TRUE(model->buffers.empty());
        EXPECT_EQ(model->shaderName, "model.shader");
        // An empty model still carries the default shader and zero bounds.
        EXPECT_FLOAT_EQ(model->getBoundingVolume()->radius, 0);
        EXPECT_EQ(engine.renderer.modelQueue.count(model), 1u);
        // The failed name is stored as well, so asking again returns the same model.
        EXPECT_EQ(models.getModel(name), model);
    }
}

#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // buffer queries

#include <cmath>    // the ground's hills
#include <cstdlib>  // std::abs of colour differences
#include <cstdint>  // pixel bytes
#include <set>      // the index ranges
#include <string>   // names
#include <utility>  // a range's start and length
#include <vector>   // buffer contents

#include "Bitmap.h"                  // the height image
#include "GlTestContext.h"           // the window's pixels
#include "LogCapture.h"              // the build's log lines
#include "PngWriter.h"               // its file
#include "TempDataDir.h"             // a data folder with model files
#include "engine/BinaryModelFile.h"  // model files
#include "engine/Engine.h"           // the engine's model manager

namespace {

GeometryBuffer triangle(float x, const std::string& textureName) {
    GeometryBuffer part;
    part.vertexCount = 3;
    part.triangleCount = 1;
    part.vertices = {x, 0, 0, x + 1, 0, 0, x, 1, 0};
    part.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    part.texCoords = {0, 0, 1, 0, 0, 1};
    part.indices = {2, 0, 1};
    part.textureName = textureName;
    return part;
}

template <typename T>
std::vector<T> bufferContents(GLenum target, GLuint buffer, size_t offset, size_t count) {
    std::vector<T> values(count);
    glBindBuffer(target, buffer);
    glGetBufferSubData(target, static_cast<GLintptr>(offset * sizeof(T)),
                       static_cast<GLsizeiptr>(count * sizeof(T)), values.data());
    glBindBuffer(target, 0);
    return values;
}

GLint bufferSize(GLenum target, GLuint buffer) {
    GLint size = 0;
    glBindBuffer(target, buffer);
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    glBindBuffer(target, 0);
    return size;
}

// Shows what reaches a fragment of each of the four vertex arrays: the
// normal and the tangent (which travels as the colour) in red and blue,
// texture coordinates and height in green.
const char kArrayShader[] =
    "[VERTEX]\n"
    "varying vec3 normal;\n"
    "varying vec3 tangent;\n"
    "varying vec3 place;\n"
    "void main()\n"
    "{\n"
    "    normal = gl_Normal;\n"
    "    tangent = gl_Color.rgb;\n"
    "    place = vec3(gl_MultiTexCoord0.st, gl_Vertex.y);\n"
    "    gl_Position = ftransform();\n"
    "}\n"
    "[FRAGMENT]\n"
    "varying vec3 normal;\n"
    "varying vec3 tangent;\n"
    "varying vec3 place;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = vec4(normal.x * 0.5 + 0.5, fract(place.x * 0.125 + place.y * 0.0625 + place.z),\n"
    "                        tangent.y * 0.5 + 0.5, 1.0);\n"
    "}\n";

// Hills and hollows over 33 x 33 pixels.
std::string hillyHeightImage() {
    Bitmap image(33, 33, 1);
    for (int row = 0; row < 33; ++row) {
        for (int column = 0; column < 33; ++column) {
            const float grey = 0.5f + 0.45f * std::sin(0.4f * row) * std::cos(0.3f * column);
            image.set(column, row, {grey, grey, grey, 1.0f});
        }
    }
    return PngWriter::encode(image);
}

class SharedBuffersTest : public ::testing::Test {
protected:
    SharedBuffersTest() : inDir(dir.path()) {}

    Model* loadModel(const std::string& name, std::vector<GeometryBuffer> parts) {
        Model written;
        written.buffers = std::move(parts);
        dir.writeFile("data/models/" + name, BinaryModelFile::encode(written));
        return models.getModel(name);
    }

    ModelManager& models = engine.modelManager;
    TempDataDir dir;
    ScopedWorkingDir inDir;
};

}  // namespace

TEST_F(SharedBuffersTest, UploadsEveryPartWithRebasedIndices) {
    Model* model = loadModel("shared_upload.qtz", {triangle(0, ""), triangle(5, "")});
    LogCapture log;
    models.buildVbo();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Building VBO", "... create data arrays",
                                                     "... bind buffers"}));
    // Ground tiles that earlier tests built have buffers of their own.
    size_t vertices = 0;
    size_t triangles = 0;
    std::set<std::pair<int, int>> ranges;
    for (const auto& entry : models.models) {
        if (entry.second->ground) {
            continue;
        }
        for (const GeometryBuffer& part : entry.second->buffers) {
            vertices += static_cast<size_t>(part.vertexCount);
            if (ranges.emplace(part.firstIndex, part.triangleCount).second) {
                triangles += static_cast<size_t>(part.triangleCount);
            }
        }
    }
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, models.vertexBuffer), static_cast<GLint>(12 * vertices));
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, models.normalBuffer), static_cast<GLint>(12 * vertices));
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, models.tangentBuffer), static_cast<GLint>(12 * vertices));
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, models.texCoordBuffer), static_cast<GLint>(8 * vertices));
    EXPECT_EQ(bufferSize(GL_ELEMENT_ARRAY_BUFFER, models.indexBuffer),
              static_cast<GLint>(12 * triangles));

    const GeometryBuffer& second = model->buffers[1];
    EXPECT_EQ(second.firstVertex, model->buffers[0].firstVertex + 3);
    EXPECT_EQ(second.lastVertex, second.firstVertex + 2);
    const unsigned int base = static_cast<unsigned int>(second.firstVertex);
    EXPECT_EQ(bufferContents<unsigned int>(GL_ELEMENT_ARRAY_BUFFER, models.indexBuffer,
                                           static_cast<size_t>(second.firstIndex), 3),
              (std::vector<unsigned int>{base + 2, base, base + 1}));
    EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, models.vertexBuffer, 3 * base, 3),
              (std::vector<float>{5, 0, 0}));
    EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, models.texCoordBuffer, 2 * base + 2, 2),
              (std::vector<float>{1, 0}));
    EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, models.tangentBuffer, 3 * base, 9),
              second.tangents);
    EXPECT_EQ(second.indices, (std::vector<unsigned int>{2, 0, 1}));
}

TEST_F(SharedBuffersTest, SpecialTexturesOnlyForFlaggedModels) {
    Model* flagged = loadModel("special_flagged.qtz", {triangle(0, "flagged.png")});
    Model* cleared = loadModel("special_cleared.qtz", {triangle(0, "cleared.png")});
    cleared->specialTextures = false;
    LogCapture log;
    models.loadSpecialTextures();
    EXPECT_EQ(log.lines().front(), "Loading special textures");
    EXPECT_EQ(flagged->buffers[0].normalMapName, "flagged_NRM.png");
    EXPECT_EQ(flagged->buffers[0].specularMapName, "flagged_SPEC.png");
    EXPECT_EQ(cleared->buffers[0].normalMapName, "");
    EXPECT_FALSE(engine.textureManager.exists("cleared_NRM.png"));

    // Every model has its maps now: a second run loads nothing new.
    LogCapture again;
    models.loadSpecialTextures();
    EXPECT_EQ(again.lines(), std::vector<std::string>{"Loading special textures"});
}

// Pixels whose colour differs by more than tolerance in a channel.
int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    int differing = 0;
    for (size_t k = 0; k + 3 < a.size() && k + 3 < b.size(); k += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(a[k + c] - b[k + c]) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

// The ground's tiles fill buffers of their own, with normals and tangents
// as shorts and texture coordinates as shorts, and hold one index list: the
// ground's index buffer holds it once, and each tile draws it with its
// first vertex as base vertex, all the queued tiles by one call. The
// picture is the one drawn from the tiles' own arrays but for the rounding
// of the shorts, also through display lists and vertex by vertex.
TEST_F(SharedBuffersTest, GroundTilesDrawOneIndexRangeFromTheirOwnVertices) {
    dir.writeFile("data/shaders/shared_ground.shader", kArrayShader);
    dir.writeFile("data/hills.png", hillyHeightImage());
    engine.settingManager.loadLines(
        {"heightmap_width\t64", "heightmap_height\t8", "terrain_shader\tshared_ground.shader"});
    const std::vector<std::string> tiles = models.buildTerrain("hills.png");
    models.buildVbo();

    const GeometryBuffer& first = models.getModel(tiles[0])->buffers[0];
    for (const std::string& name : tiles) {
        const GeometryBuffer& tile = models.getModel(name)->buffers[0];
        ASSERT_EQ(tile.firstIndex, first.firstIndex) << name;
        ASSERT_EQ(tile.baseVertex, tile.firstVertex) << name;
    }
    const GeometryBuffer& last = models.getModel(tiles.back())->buffers[0];
    const GLint groundVertices = last.lastVertex + 1;
    EXPECT_EQ(groundVertices, 256 * 3 * 3) << "16 x 16 tiles of 2 x 2 cells";
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, models.groundVertexBuffer), 12 * groundVertices);
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, models.groundNormalBuffer), 6 * groundVertices);
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, models.groundTangentBuffer), 6 * groundVertices);
    EXPECT_EQ(models.groundTexCoordType, GLenum{GL_SHORT});
    EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, models.groundTexCoordBuffer), 4 * groundVertices);
    EXPECT_EQ(bufferSize(GL_ELEMENT_ARRAY_BUFFER, models.groundIndexBuffer),
              static_cast<GLint>(4 * first.indices.size()));
    EXPECT_EQ(bufferContents<unsigned int>(GL_ELEMENT_ARRAY_BUFFER, models.groundIndexBuffer, 0,
                                           first.indices.size()),
              first.indices)
        << "local indices, once";
    EXPECT_EQ(bufferContents<GLshort>(GL_ARRAY_BUFFER, models.groundTexCoordBuffer,
                                      2 * static_cast<size_t>(last.firstVertex), 2),
              (std::vector<GLshort>{30, 30}))
        << "the last tile's first vertex lies in the grid's column and row 30";

    Renderer& renderer = engine.renderer;
    renderer.clearQueue();
    for (const std::string& name : tiles) {
        renderer.addInstance(models.getModel(name), Matrix(), 10.0f);
    }
    const auto picture = [&renderer](int mode, bool lists) {
        renderer.setRenderMode(mode);
        lists ? renderer.enableDisplayLists() : renderer.disableDisplayLists();
        renderer.beginFrame();
        gluLookAt(32, 90, -32, 32, 0, -32, 0, 0, -1);
        renderer.renderModels(0);
        glLoadIdentity();
        return GlTestContext::readPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight);
    };
    const std::vector<uint8_t> ownArrays = picture(1, false);
    int ground = 0;
    for (size_t k = 0; k < ownArrays.size(); k += 4) {
        ground += ownArrays[k] + ownArrays[k + 1] + ownArrays[k + 2] > 0;
    }
    ASSERT_GT(ground, GlTestContext::kWidth * GlTestContext::kHeight / 2) << "the ground fills the view";
    EXPECT_EQ(differingPixels(picture(0, false), ownArrays, 1), 0) << "buffer objects";
    EXPECT_EQ(renderer.getDrawCalls(), 1) << "every tile in one call, each from its base vertex";
    EXPECT_EQ(differingPixels(picture(0, true), ownArrays, 1), 0) << "buffer objects through display lists";
    EXPECT_EQ(renderer.getDrawCalls(), 256) << "a list a tile";
    EXPECT_TRUE(picture(2, false) == ownArrays) << "vertex by vertex";
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});

    // Every third tile, as culling leaves them: each still comes from its
    // own vertices, not from another tile's of the run.
    renderer.clearQueue();
    for (size_t k = 0; k < tiles.size(); k += 3) {
        renderer.addInstance(models.getModel(tiles[k]), Matrix(), 10.0f);
    }
    const std::vector<uint8_t> someOwnArrays = picture(1, false);
    EXPECT_EQ(differingPixels(picture(0, false), someOwnArrays, 1), 0) << "a third of the tiles";
    EXPECT_EQ(renderer.getDrawCalls(), 1);
    renderer.setRenderMode(0);
    renderer.disableDisplayLists();
    renderer.clearQueue();
}

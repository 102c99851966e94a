#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // buffer queries

#include <string>  // names
#include <vector>  // buffer contents

#include "LogCapture.h"              // the build's log lines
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
    size_t vertices = 0;
    size_t triangles = 0;
    for (const auto& entry : models.models) {
        for (const GeometryBuffer& part : entry.second->buffers) {
            vertices += static_cast<size_t>(part.vertexCount);
            triangles += static_cast<size_t>(part.triangleCount);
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

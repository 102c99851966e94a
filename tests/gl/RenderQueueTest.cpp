#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // GL state queries

#include <cstdint>  // pixel bytes
#include <cstdlib>  // std::abs
#include <memory>   // the merged model
#include <string>   // names
#include <vector>   // pixels and geometry

#include "GlTestContext.h"           // the shared window
#include "TempDataDir.h"             // a data folder with models and textures
#include "TestImages.h"              // texture files
#include "TestModels.h"              // a box
#include "engine/BinaryModelFile.h"  // model files
#include "engine/Engine.h"           // the renderer and the resource managers
#include "engine/ModelMerger.h"      // pieces merged into one model

namespace {

// A quad in the xy plane from (x0, -1) to (x0 + width, 1), facing +z. Its
// texture's u runs along (1, 1), so its tangent is (0.707, 0.707, 0): the
// tangent, drawn as the vertex colour, keeps red and green visible.
GeometryBuffer quad(float x0, float width, const std::string& textureName) {
    GeometryBuffer part;
    part.vertexCount = 4;
    part.triangleCount = 2;
    const float xs[4] = {x0, x0 + width, x0 + width, x0};
    const float ys[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
        part.vertices.insert(part.vertices.end(), {xs[k], ys[k], 0});
        part.normals.insert(part.normals.end(), {0, 0, 1});
        const float u = (xs[k] - x0) / width;
        const float v = (ys[k] + 1) / 2;
        part.texCoords.insert(part.texCoords.end(), {(u + v) / 2, (v - u) / 2 + 0.5f});
    }
    part.indices = {0, 1, 2, 0, 2, 3};
    part.textureName = textureName;
    return part;
}

Matrix placedAt(float x, float z) {
    Matrix matrix;
    matrix.setTranslation(x, 0, z);
    return matrix;
}

GLint integerState(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The whole window after drawing the queue in one pass.
std::vector<uint8_t> drawQueue(int pass) {
    engine.renderer.beginFrame();
    engine.renderer.renderModels(pass);
    return GlTestContext::readPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight);
}

std::vector<uint8_t> pixelAt(int x, int y) {
    const std::vector<uint8_t> rgba = GlTestContext::readPixels(x, y, 1, 1);
    return {rgba[0], rgba[1], rgba[2]};
}

// Models loaded through the engine's model manager from files written to a
// temporary data folder, drawn by the engine's renderer. Names are unique
// per test: the managers keep everything for the whole program.
class RenderQueueTest : public ::testing::Test {
protected:
    RenderQueueTest() : inDir(dir.path()) {
        engine.renderer.clearQueue();
        engine.renderer.setRenderMode(0);
        engine.renderer.disableDisplayLists();
        Texture::lastBoundId = 0;
        glBindTexture(GL_TEXTURE_2D, 0);
        glLoadIdentity();
    }
    ~RenderQueueTest() override {
        engine.renderer.clearQueue();
        engine.renderer.setRenderMode(0);
        engine.renderer.disableDisplayLists();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor3f(1, 1, 1);
    }

    Model* loadModel(const std::string& name, std::vector<GeometryBuffer> parts) {
        Model written;
        written.buffers = std::move(parts);
        dir.writeFile("data/models/" + name, BinaryModelFile::encode(written));
        Model* model = engine.modelManager.getModel(name);
        model->shaderName = "";
        return model;
    }

    void writeTexture(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
        dir.writeFile("data/textures/" + name, solidPpmImage(2, 2, r, g, b));
    }

    TempDataDir dir;
    ScopedWorkingDir inDir;
};

}  // namespace

TEST_F(RenderQueueTest, TheThreeModesDrawTheSameImage) {
    // Two models so that the second one's parts lie deep in the shared
    // buffers; the second has two parts with their own textures.
    const std::vector<uint8_t> checker = {255, 0, 0, 0, 255, 0, 255, 255, 0, 90, 160, 0};
    dir.writeFile("data/textures/modes_checker.ppm", ppmImage(2, 2, checker));
    writeTexture("modes_plain.ppm", 200, 120, 0);
    Model* first = loadModel("modes_a.qtz", {quad(-1.8f, 1.2f, "modes_plain.ppm")});
    Model* second = loadModel("modes_b.qtz", {quad(-0.5f, 1.0f, "modes_checker.ppm"),
                                              quad(0.6f, 1.2f, "modes_plain.ppm")});
    engine.modelManager.buildVbo();
    ASSERT_GT(second->buffers[1].firstIndex, 0);
    engine.renderer.addInstance(first, placedAt(0, -3.5f), 3.5f);
    engine.renderer.addInstance(second, placedAt(0, -3.5f), 3.5f);
    engine.renderer.addInstance(second, placedAt(0, -6), 6);

    engine.renderer.setRenderMode(2);
    const std::vector<uint8_t> reference = drawQueue(0);
    EXPECT_EQ(engine.renderer.getModelsDrawn(), 2);
    // Not blank, and both textures show.
    const std::vector<uint8_t> plain = pixelAt(128 - 75, 128);
    EXPECT_GT(plain[0], 100);
    EXPECT_GT(plain[1], 50);
    EXPECT_EQ(plain[2], 0);
    EXPECT_NE(pixelAt(128, 128), plain);

    for (int mode : {0, 1, 2}) {
        for (bool lists : {false, true}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + (lists ? " with lists" : ""));
            engine.renderer.setRenderMode(mode);
            lists ? engine.renderer.enableDisplayLists() : engine.renderer.disableDisplayLists();
            EXPECT_EQ(drawQueue(0), reference);
        }
    }
}

TEST_F(RenderQueueTest, TransparentInstancesAreDrawnFarthestFirst) {
    // Both quads lie at the same depth: with the depth test passing equal
    // depths, the one drawn last shows.
    writeTexture("order_red.ppm", 255, 0, 0);
    writeTexture("order_green.ppm", 0, 255, 0);
    writeTexture("order_blue.ppm", 0, 0, 255);
    Model* red = loadModel("order_red.qtz", {quad(-1, 2, "order_red.ppm")});
    Model* green = loadModel("order_green.qtz", {quad(-1, 2, "order_green.ppm")});
    Model* blue = loadModel("order_blue.qtz", {quad(-1, 2, "order_blue.ppm")});
    red->transparent = true;
    green->transparent = true;
    engine.modelManager.buildVbo();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    struct Case {
        float redDistance;
        float greenDistance;
        std::vector<uint8_t> shown;
    };
    const std::vector<Case> cases = {
        {10, 5, {0, 255, 0}},
        {5, 10, {255, 0, 0}},
        {7, 7, {255, 0, 0}},  // equal distances: the later instance goes in front, drawn first
    };
    for (int mode : {0, 1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", red at " +
                         std::to_string(c.redDistance));
            engine.renderer.setRenderMode(mode);
            engine.renderer.clearQueue();
            // The opaque quad is queued last and nearest, yet drawn first.
            engine.renderer.addInstance(red, placedAt(0, -3), c.redDistance);
            engine.renderer.addInstance(green, placedAt(0, -3), c.greenDistance);
            engine.renderer.addInstance(blue, placedAt(0, -3), 1);
            drawQueue(0);
            EXPECT_EQ(pixelAt(128, 128), c.shown);
            EXPECT_EQ(engine.renderer.getModelsDrawn(), 1);
        }
    }
}

TEST_F(RenderQueueTest, ShadowAndRefractionPassesDrawTheirModelsOnly) {
    // Left: a shadow caster that is not underwater; middle: underwater, no
    // shadow; right: transparent and underwater, no shadow.
    writeTexture("pass_white.ppm", 255, 255, 255);
    Model* caster = loadModel("pass_caster.qtz", {quad(-1.2f, 0.7f, "pass_white.ppm")});
    Model* under = loadModel("pass_under.qtz", {quad(-0.35f, 0.7f, "pass_white.ppm")});
    Model* glass = loadModel("pass_glass.qtz", {quad(0.5f, 0.7f, "pass_white.ppm")});
    under->castsShadow = false;
    under->underwater = true;
    glass->castsShadow = false;
    glass->underwater = true;
    glass->transparent = true;
    engine.modelManager.buildVbo();
    for (Model* model : {caster, under, glass}) {
        engine.renderer.addInstance(model, placedAt(0, -3), 3);
    }
    const auto lit = [](int x) { return pixelAt(x, 128)[0] > 0; };
    const int left = 128 - 55, middle = 128, right = 128 + 55;

    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        engine.renderer.setRenderMode(mode);
        drawQueue(0);
        EXPECT_TRUE(lit(left) && lit(middle) && lit(right));
        EXPECT_EQ(engine.renderer.getModelsDrawn(), 2);

        drawQueue(1);
        EXPECT_TRUE(lit(left));
        EXPECT_FALSE(lit(middle));
        EXPECT_FALSE(lit(right));
        EXPECT_EQ(engine.renderer.getModelsDrawn(), 1);
        // Untextured: the colour is the tangent alone.
        EXPECT_EQ(pixelAt(left, 128), pixelAt(left - 10, 118));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

        drawQueue(2);
        EXPECT_FALSE(lit(left));
        EXPECT_TRUE(lit(middle));
        EXPECT_TRUE(lit(right));
        EXPECT_EQ(engine.renderer.getModelsDrawn(), 1);
    }
}

TEST_F(RenderQueueTest, RenderingLeavesNothingBound) {
    dir.writeFile("data/shaders/state.shader", "[VERTEX]\nvoid main() { gl_Position = ftransform(); }\n"
                                               "[FRAGMENT]\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    writeTexture("state.ppm", 255, 255, 255);
    Model* shaded = loadModel("state_shaded.qtz", {quad(-1, 2, "state.ppm")});
    Model* glass = loadModel("state_glass.qtz", {quad(-1, 2, "state.ppm")});
    shaded->shaderName = "state.shader";
    glass->shaderName = "state.shader";
    glass->transparent = true;
    engine.modelManager.buildVbo();
    engine.renderer.addInstance(shaded, placedAt(0, -3), 3);
    engine.renderer.addInstance(glass, placedAt(0, -4), 4);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.25f, 0, 0);
    const int depth = integerState(GL_MODELVIEW_STACK_DEPTH);
    for (int mode : {0, 1, 2}) {
        for (int pass : {0, 1, 2}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " pass " + std::to_string(pass));
            engine.renderer.setRenderMode(mode);
            engine.renderer.enableDisplayLists();
            engine.renderer.renderModels(pass);
            EXPECT_EQ(integerState(GL_CURRENT_PROGRAM), 0);
            EXPECT_EQ(integerState(GL_ARRAY_BUFFER_BINDING), 0);
            EXPECT_EQ(integerState(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
            for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY,
                                 GL_COLOR_ARRAY}) {
                EXPECT_FALSE(glIsEnabled(array));
            }
            EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
            EXPECT_EQ(integerState(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
            EXPECT_EQ(integerState(GL_MODELVIEW_STACK_DEPTH), depth);
            GLfloat matrix[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
            EXPECT_FLOAT_EQ(matrix[12], 0.25f);
        }
    }
}

TEST_F(RenderQueueTest, ImmediateModeLeavesTheLastTangentAsColour) {
    Model* model = loadModel("immediate.qtz", {quad(-1, 2, "")});
    model->buffers[0].tangents[3 * 3] = 0.25f;  // vertex 3 is drawn last
    engine.renderer.addInstance(model, placedAt(0, -3), 3);
    for (int mode : {2, 7}) {
        engine.renderer.setRenderMode(mode);
        glColor3f(1, 1, 1);
        engine.renderer.renderModels(0);
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_FLOAT_EQ(colour[0], 0.25f) << "mode " << mode;
        EXPECT_NEAR(colour[1], 0.7071f, 1e-4f) << "mode " << mode;
    }
}

TEST_F(RenderQueueTest, TangentsReachTheShaderAsTheColourInEveryMode) {
    dir.writeFile("data/shaders/tangent.shader",
                  "[VERTEX]\nvoid main() { gl_Position = ftransform(); gl_FrontColor = gl_Color; }\n"
                  "[FRAGMENT]\nvoid main() { gl_FragColor = gl_Color; }\n");
    Model* model = loadModel("tangent.qtz", {quad(-1, 2, "")});
    model->shaderName = "tangent.shader";
    engine.modelManager.buildVbo();
    engine.renderer.addInstance(model, placedAt(0, -3), 3);
    for (int mode : {0, 1, 2}) {
        engine.renderer.setRenderMode(mode);
        drawQueue(0);
        const std::vector<uint8_t> colour = pixelAt(128, 128);
        EXPECT_NEAR(colour[0], 180, 1) << "mode " << mode;
        EXPECT_NEAR(colour[1], 180, 1) << "mode " << mode;
        EXPECT_EQ(colour[2], 0) << "mode " << mode;
    }
}

TEST_F(RenderQueueTest, PartsWithoutAPlaceInTheSharedBuffersAreSkipped) {
    // Loaded after the shared buffers were built: vertex-buffer mode has
    // nothing to draw it from, the other modes draw it.
    writeTexture("late.ppm", 255, 255, 255);
    engine.modelManager.buildVbo();
    Model* late = loadModel("late.qtz", {quad(-1, 2, "late.ppm")});
    engine.renderer.addInstance(late, placedAt(0, -3), 3);
    engine.renderer.setRenderMode(0);
    drawQueue(0);
    EXPECT_EQ(pixelAt(128, 128), (std::vector<uint8_t>{0, 0, 0}));
    engine.renderer.setRenderMode(1);
    drawQueue(0);
    EXPECT_NE(pixelAt(128, 128), (std::vector<uint8_t>{0, 0, 0}));
}

// Pieces merged into one model draw the picture the pieces drew one by one,
// lit by their normals, in every render mode, with and without display
// lists, and with one draw call per texture instead of one per piece and
// part.
TEST_F(RenderQueueTest, MergedPiecesDrawWhatThePiecesDrewWithOneCallPerTexture) {
    dir.writeFile("data/shaders/merged_lit.shader",
                  "[VERTEX]\n"
                  "varying vec3 normal;\n"
                  "void main() {\n"
                  "normal = gl_NormalMatrix * gl_Normal;\n"
                  "gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                  "gl_Position = ftransform();\n"
                  "}\n"
                  "[FRAGMENT]\n"
                  "uniform sampler2D diffuseMap;\n"
                  "varying vec3 normal;\n"
                  "void main() {\n"
                  "float light = 0.2 + 0.8 * max(dot(normalize(normal), vec3(0.36, 0.48, 0.8)), 0.0);\n"
                  "gl_FragColor = vec4(texture2D(diffuseMap, gl_TexCoord[0].st).rgb * light, 1.0);\n"
                  "}\n");
    const std::vector<uint8_t> checker = {255, 0, 0, 0, 255, 0, 255, 255, 0, 90, 160, 255};
    dir.writeFile("data/textures/merged_checker.ppm", ppmImage(2, 2, checker));
    writeTexture("merged_plain.ppm", 200, 120, 0);
    GeometryBuffer boxSides = boxPart(0.4f, 0.4f, 0.4f);
    boxSides.textureName = "merged_checker.ppm";
    Model* box = loadModel("merged_box.qtz", {boxSides});
    Model* sign = loadModel("merged_sign.qtz", {quad(-0.5f, 0.5f, "merged_plain.ppm"),
                                                 quad(0.0f, 0.5f, "merged_checker.ppm")});
    const auto placed = [](float x, float z, float turnY, float turnX, float scale) {
        Matrix moved, turnedY, turnedX, scaled;
        moved.setTranslation(x, 0, z);
        turnedY.setRotationY(turnY);
        turnedX.setRotationX(turnX);
        scaled.setScale(scale, scale, scale);
        return moved.multiply(turnedY).multiply(turnedX).multiply(scaled);
    };
    const std::vector<ModelMerger::Piece> pieces = {
        {box, placed(-1.2f, -5, 30, 20, 1)},    {box, placed(0, -6, 45, -35, 1.5f)},
        {sign, placed(0.2f, -4, -25, 10, 1)},   {box, placed(1.3f, -5.5f, 70, 50, 0.8f)},
        {sign, placed(-0.8f, -7, 40, -20, 1.4f)},
    };
    for (const ModelMerger::Piece& piece : pieces) {
        piece.model->shaderName = "merged_lit.shader";
    }
    std::vector<std::unique_ptr<Model>> merged = ModelMerger::merge(pieces);
    ASSERT_EQ(merged.size(), 1u);
    Model* scenery = engine.modelManager.addModel("merged_scenery", std::move(merged[0]));
    engine.modelManager.buildVbo();
    ASSERT_EQ(scenery->buffers.size(), 2u) << "one part per texture";

    for (int mode : {0, 1, 2}) {
        for (bool lists : {false, true}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + (lists ? " with lists" : ""));
            engine.renderer.setRenderMode(mode);
            lists ? engine.renderer.enableDisplayLists() : engine.renderer.disableDisplayLists();
            engine.renderer.clearQueue();
            for (const ModelMerger::Piece& piece : pieces) {
                engine.renderer.addInstance(piece.model, piece.placement, 5);
            }
            const std::vector<uint8_t> onebyone = drawQueue(0);
            EXPECT_EQ(engine.renderer.getDrawCalls(), 7);
            engine.renderer.clearQueue();
            engine.renderer.addInstance(scenery, Matrix(), 5);
            const std::vector<uint8_t> together = drawQueue(0);
            EXPECT_EQ(engine.renderer.getDrawCalls(), 2);
            // Not blank; and the same but for a pixel here and there on an
            // edge, where a corner placed by the processor may round apart
            // from GL's own product (unturned normals would change most).
            int covered = 0;
            int differing = 0;
            for (size_t i = 0; i < together.size(); i += 4) {
                covered += together[i] + together[i + 1] + together[i + 2] > 0;
                bool differs = false;
                for (size_t c = i; c < i + 3; ++c) {
                    differs = differs || std::abs(together[c] - onebyone[c]) > 2;
                }
                differing += differs;
            }
            EXPECT_GT(covered, 5000);
            EXPECT_LE(differing, covered / 200);
        }
    }
}

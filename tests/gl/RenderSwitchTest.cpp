// The render switches of the function keys, pressed through the GLUT
// callbacks, change how the queue is drawn and not only the message lines.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>      // GL state queries
#include <GL/freeglut.h>  // the function key codes

#include <cstdint>  // pixel bytes
#include <string>   // names
#include <vector>   // pixels

#include "GlTestContext.h"           // the shared window
#include "TempDataDir.h"             // a data folder for the model
#include "TestImages.h"              // its texture
#include "engine/BinaryModelFile.h"  // the model file
#include "engine/Engine.h"           // the renderer and the model manager
#include "engine/GlutCallbacks.h"    // keys as GLUT delivers them
#include "game/Game.h"               // the state and the input processor

namespace {

const int kSize = GlTestContext::kWidth;

// A white square of side 2 in the xy plane, facing +z.
GeometryBuffer square() {
    GeometryBuffer part;
    part.vertexCount = 4;
    part.triangleCount = 2;
    part.vertices = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    part.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    part.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    part.indices = {0, 1, 2, 0, 2, 3};
    part.textureName = "switch_white.ppm";
    return part;
}

void pressFunctionKey(int glutKey) {
    specialCallback(glutKey, 0, 0);
    specialUpCallback(glutKey, 0, 0);
}

// Pixels with any colour in them after drawing the queue.
int litPixels() {
    engine.renderer.beginFrame();
    engine.renderer.renderModels(0);
    const std::vector<uint8_t> rgba = GlTestContext::readPixels(0, 0, kSize, kSize);
    int lit = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        lit += rgba[i] > 40 || rgba[i + 1] > 40 || rgba[i + 2] > 40;
    }
    return lit;
}

// Whether the queue, drawn, covers the window pixel (x, y).
bool litAt(int x, int y) {
    engine.renderer.beginFrame();
    engine.renderer.renderModels(0);
    const std::vector<uint8_t> rgba = GlTestContext::readPixels(x, y, 1, 1);
    return rgba[0] > 40 || rgba[1] > 40 || rgba[2] > 40;
}

bool centreLit() {
    return litAt(kSize / 2, kSize / 2);
}

// The square queued in front of the camera, in the state Running with the
// switches as at start; the GL state and the renderer are as at start
// again afterwards.
class RenderSwitchTest : public ::testing::Test {
protected:
    RenderSwitchTest() : inDir(dir.path()) {}

    void SetUp() override {
        game.stateManager.state = GameState::Running;
        game.inputProcessor = InputProcessor();
        game.messenger = Messenger();
        dir.writeFile("data/textures/switch_white.ppm", solidPpmImage(2, 2, 255, 255, 255));
        Model written;
        written.buffers = {square()};
        dir.writeFile("data/models/switch_square.qtz", BinaryModelFile::encode(written));
        model = engine.modelManager.getModel("switch_square.qtz");
        model->shaderName = "";
        engine.modelManager.buildVbo();
        engine.renderer.clearQueue();
        Matrix placement;
        placement.setTranslation(0, 0, -3.5f);
        engine.renderer.addInstance(model, placement, 3.5f);
        glLoadIdentity();
    }

    void TearDown() override {
        engine.renderer.clearQueue();
        engine.renderer.setRenderMode(0);
        engine.renderer.disableDisplayLists();
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_BLEND);
        glColor3f(1, 1, 1);
    }

    TempDataDir dir;
    ScopedWorkingDir inDir;
    Model* model = nullptr;
};

}  // namespace

TEST_F(RenderSwitchTest, F3DrawsTheEdgesOnlyAndThenFillsAgain) {
    const int filled = litPixels();
    ASSERT_GT(filled, kSize * kSize / 5);
    pressFunctionKey(GLUT_KEY_F3);
    GLint mode[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    EXPECT_EQ(mode[1], GL_LINE);
    const int wire = litPixels();
    EXPECT_GT(wire, 0) << "the edges show";
    EXPECT_LT(wire, filled / 10);
    // Inside the square, off the diagonal between its two triangles.
    EXPECT_FALSE(litAt(kSize / 2 + 30, kSize / 2 - 30));
    pressFunctionKey(GLUT_KEY_F3);
    EXPECT_EQ(litPixels(), filled);
}

// The shared buffers keep the square as it was when they were built, while
// vertex arrays and immediate mode read the model's own arrays: with those
// moved aside, the picture tells where the vertices come from.
TEST_F(RenderSwitchTest, F6SwitchesWhereTheVerticesComeFrom) {
    for (size_t i = 0; i < model->buffers[0].vertices.size(); i += 3) {
        model->buffers[0].vertices[i] -= 3.0f;
    }
    EXPECT_TRUE(centreLit()) << "vertex buffer objects";
    const struct {
        int mode;
        bool centre;
    } presses[] = {{1, false}, {2, false}, {0, true}};
    for (const auto& press : presses) {
        pressFunctionKey(GLUT_KEY_F6);
        EXPECT_EQ(engine.renderer.getRenderMode(), press.mode);
        EXPECT_EQ(centreLit(), press.centre) << "render mode " << press.mode;
    }
}

TEST_F(RenderSwitchTest, F7DrawsThroughDisplayListsAndBack) {
    const int direct = litPixels();
    pressFunctionKey(GLUT_KEY_F7);
    EXPECT_TRUE(engine.renderer.usesDisplayLists());
    EXPECT_EQ(litPixels(), direct) << "the same picture through the lists";
    pressFunctionKey(GLUT_KEY_F7);
    EXPECT_FALSE(engine.renderer.usesDisplayLists());
}

TEST_F(RenderSwitchTest, F9SwitchesBlendingOffAndOn) {
    ASSERT_TRUE(glIsEnabled(GL_BLEND));
    pressFunctionKey(GLUT_KEY_F9);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    pressFunctionKey(GLUT_KEY_F9);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

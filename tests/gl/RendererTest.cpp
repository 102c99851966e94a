/*
 * Tests the engine's renderer in the shared test window: its fixed GL state after start-up,
 * clearing, text drawing, the game mode string and where the window opens. The helpers read back
 * GL integers and the window rows that hold lit pixels, so that the line breaks of drawText can be
 * measured in pixels. Tests that change shared GL state, such as the clear colour, texturing or
 * the depth test, set it back before they end.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // GL state queries

#include "GlTestContext.h"  // the shared window
#include "engine/Engine.h"  // the engine's renderer

namespace {

int stackDepth(GLenum which) {
    GLint depth = 0;
    glGetIntegerv(which, &depth);
    return depth;
}

// Rows (from the bottom) that hold at least one lit pixel.
std::vector<int> litRows() {
    const std::vector<uint8_t> pixels =
        GlTestContext::readPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight);
    std::vector<int> rows;
    for (int y = 0; y < GlTestContext::kHeight; ++y) {
        for (int x = 0; x < GlTestContext::kWidth; ++x) {
            // (y * width + x) * 4 is the red byte of pixel (x, y); only red is checked, since
            // white text lights it and the black clear leaves it 0.
            if (pixels[(static_cast<size_t>(y) * GlTestContext::kWidth + x) * 4] > 0) {
                rows.push_back(y);
                // Each row is recorded once and rows go upward, so the vector stays sorted and its
                // size counts the lit rows.
                break;
            }
        }
    }
    return rows;
}

}  // namespace

TEST(RendererTest, FixedStateAfterInit) {
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CCW);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], GlTestContext::kWidth);
    EXPECT_EQ(viewport[3], GlTestContext::kHeight);
    EXPECT_NEAR(engine.frustum.ratio, 1.0f, 1e-6f);
    EXPECT_NEAR(engine.frustum.farDist, 1000.0f, 1e-3f);
}

TEST(RendererTest, BeginFrameClearsToTheClearColour) {
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    engine.renderer.beginFrame();
    const std::vector<uint8_t> pixel = GlTestContext::readPixels(10, 10, 1, 1);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

TEST(RendererTest, DrawTextKeepsStacksAndBreaksLines) {
    engine.renderer.beginFrame();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glColor3f(1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    // Projection is made current first, so the later check shows that drawText leaves the
    // modelview matrix current whatever mode it found.
    const int projectionDepth = stackDepth(GL_PROJECTION_STACK_DEPTH);
    const int modelviewDepth = stackDepth(GL_MODELVIEW_STACK_DEPTH);

    engine.renderer.drawText(10, 100, "I");
    const std::vector<int> oneLine = litRows();
    engine.renderer.beginFrame();
    engine.renderer.drawText(10, 100, "I\nI");
    const std::vector<int> twoLines = litRows();

    EXPECT_EQ(stackDepth(GL_PROJECTION_STACK_DEPTH), projectionDepth);
    EXPECT_EQ(stackDepth(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    ASSERT_FALSE(oneLine.empty());
    // Two lines light twice the rows with none shared; front() is the lowest row, and back()
    // staying equal shows the first line keeps its place.
    ASSERT_EQ(twoLines.size(), 2 * oneLine.size());
    EXPECT_EQ(twoLines.front(), oneLine.front() - 18);  // the second line sits 18 pixels lower
    EXPECT_EQ(twoLines.back(), oneLine.back());

    engine.renderer.beginFrame();
    engine.renderer.drawText(10, 100, "");
    EXPECT_TRUE(litRows().empty());
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}

TEST(RendererTest, GameModeStringJoinsTheRawSettingTexts) {
    // The texts are joined unparsed, so " 60x" keeps its space and letter.
    engine.settingManager.loadLines({"color_depth\t32", "hertz\t 60x"});
    EXPECT_EQ(Renderer::gameModeString(), "256x256:32@ 60x");
}

TEST(RendererTest, TheWindowOpensWhereItFitsOnTheScreen) {
    const struct {
        int screenWidth, screenHeight, width, height;
        int x, y;
    } cases[] = {
        {1920, 1080, 1024, 768, Renderer::kWindowX, Renderer::kWindowY},
        {1024, 768, 1024, 768, 0, 0},
        {1280, 1024, 1024, 768, 256, Renderer::kWindowY},
        {800, 600, 1024, 768, 0, 0},  // too large: from the top left corner
        {0, 0, 1024, 768, Renderer::kWindowX, Renderer::kWindowY},
    };
    // In the 1280 case, the expected x of 256 is 1280 - 1024, while y keeps kWindowY; a 0 x 0
    // screen keeps both defaults.
    for (const auto& c : cases) {
        const std::pair<int, int> at = Renderer::windowPosition(c.screenWidth, c.screenHeight, c.width, c.height);
        EXPECT_EQ(at.first, c.x) << c.screenWidth << " x " << c.screenHeight;
        EXPECT_EQ(at.second, c.y) << c.screenWidth << " x " << c.screenHeight;
    }
}

// The state screens, the message lines, the debug lines and the message
// image as they come out in the pixels of the shared 256 x 256 window.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // GL state queries

#include <algorithm>  // max, count_if
#include <cstdint>    // pixel bytes
#include <string>     // texture names
#include <vector>     // pixels

#include "GlTestContext.h"  // the shared window
#include "Bitmap.h"         // the test images
#include "PngWriter.h"      // their files
#include "TempDataDir.h"    // a data folder for the images
#include "engine/Engine.h"  // renderer, settings, textures
#include "game/Game.h"      // state manager, messenger, input processor
#include "platform/FilePath.h"  // texture names with a backslash

namespace {

const int kSize = GlTestContext::kWidth;

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kYellow{255, 255, 0};

Color toColor(const Rgb& rgb) {
    return {rgb.red / 255.0f, rgb.green / 255.0f, rgb.blue / 255.0f, 1.0f};
}

// A 16 x 16 image whose quadrants show which way up and round it is drawn:
// red top left, green top right, blue bottom left, yellow bottom right.
Bitmap quadrants() {
    const int size = 16;
    Bitmap bitmap(size, size, 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool top = y < size / 2;
            const bool left = x < size / 2;
            bitmap.set(x, y, toColor(top ? (left ? kRed : kGreen) : (left ? kBlue : kYellow)));
        }
    }
    return bitmap;
}

int stackDepth(GLenum which) {
    GLint depth = 0;
    glGetIntegerv(which, &depth);
    return depth;
}

bool depthMaskOn() {
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    return mask == GL_TRUE;
}

// The pixel at (x, y) from the lower-left corner of the window.
std::vector<uint8_t> pixelAt(int x, int y) {
    return GlTestContext::readPixels(x, y, 1, 1);
}

void expectColour(int x, int y, const Rgb& colour) {
    const std::vector<uint8_t> pixel = pixelAt(x, y);
    EXPECT_NEAR(pixel[0], colour.red, 8) << "at " << x << "," << y;
    EXPECT_NEAR(pixel[1], colour.green, 8) << "at " << x << "," << y;
    EXPECT_NEAR(pixel[2], colour.blue, 8) << "at " << x << "," << y;
}

// Rows (from the bottom) with at least one lit pixel, and the brightest red.
struct LitRows {
    std::vector<int> rows;
    int brightest = 0;
};

LitRows litRows() {
    const std::vector<uint8_t> pixels = GlTestContext::readPixels(0, 0, kSize, kSize);
    LitRows lit;
    for (int y = 0; y < kSize; ++y) {
        bool any = false;
        for (int x = 0; x < kSize; ++x) {
            const uint8_t red = pixels[(static_cast<size_t>(y) * kSize + x) * 4];
            lit.brightest = std::max<int>(lit.brightest, red);
            any = any || red > 0;
        }
        if (any) {
            lit.rows.push_back(y);
        }
    }
    return lit;
}

// Each test starts on a black frame in the state Running with an empty
// messenger, inside a data folder of its own for the images it writes.
class GameScreenTest : public ::testing::Test {
protected:
    GameScreenTest() : workingDir(dir.path()) {}

    void SetUp() override {
        game.stateManager.state = GameState::Running;
        game.stateManager.mode = GameMode::Game;
        game.messenger = Messenger();
        game.inputProcessor = InputProcessor();
        engine.renderer.beginFrame();
    }

    void TearDown() override {
        engine.settingManager.loadLines({"window_height\t" + std::to_string(kSize)});
        glColor3f(1.0f, 1.0f, 1.0f);  // a faded line leaves its alpha behind
    }

    // Writes the quadrant image under the texture folder.
    void writeQuadrants(const std::string& name) {
        dir.writeFile(platform::nativePath("data/textures/" + name),
                      PngWriter::encode(quadrants()));
    }

    TempDataDir dir;
    ScopedWorkingDir workingDir;
};

}  // namespace

// The 1024 x 768 screen is centred on the 256 x 256 window, so the window
// shows the middle of the image, each quadrant in its corner.
TEST_F(GameScreenTest, ScreenImageIsCentredUprightAndKeepsTheStacks) {
    writeQuadrants("states\\gameframe_pause.png");
    const int projectionDepth = stackDepth(GL_PROJECTION_STACK_DEPTH);
    const int modelviewDepth = stackDepth(GL_MODELVIEW_STACK_DEPTH);

    game.messenger.drawScreen("states\\gameframe_pause.png");

    expectColour(64, 192, kRed);
    expectColour(192, 192, kGreen);
    expectColour(64, 64, kBlue);
    expectColour(192, 64, kYellow);
    EXPECT_EQ(stackDepth(GL_PROJECTION_STACK_DEPTH), projectionDepth);
    EXPECT_EQ(stackDepth(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound),
              engine.textureManager.getTexture("states\\gameframe_pause.png")->id)
        << "the screen's texture stays bound";
}

TEST_F(GameScreenTest, RunningShowsNoScreenAndTheDepthMaskIsOnAfterwards) {
    game.stateManager.render();
    EXPECT_TRUE(litRows().rows.empty());
    EXPECT_TRUE(depthMaskOn());

    writeQuadrants("states\\hilfetext.png");
    game.stateManager.state = GameState::Help;
    game.stateManager.render();
    expectColour(64, 64, kBlue);
    EXPECT_TRUE(depthMaskOn());
}

// Lines stand 40 pixels below the configured window height, not the real
// one, newest lowest, 20 pixels apart.
TEST_F(GameScreenTest, MessageLinesStackDownFromTheConfiguredHeight) {
    game.messenger.addMessage("I");
    game.messenger.render();
    const std::vector<int> oneLine = litRows().rows;
    ASSERT_FALSE(oneLine.empty());
    EXPECT_GE(oneLine.front(), kSize - 40);
    EXPECT_LT(oneLine.back(), kSize - 40 + 18);

    engine.renderer.beginFrame();
    game.messenger.addMessage("I");
    game.messenger.render();
    const std::vector<int> twoLines = litRows().rows;
    ASSERT_EQ(twoLines.size(), 2 * oneLine.size());
    EXPECT_EQ(twoLines.front(), oneLine.front() - 20);
    EXPECT_EQ(twoLines.back(), oneLine.back());

    engine.settingManager.loadLines({"window_height\t150"});
    engine.renderer.beginFrame();
    game.messenger.render();
    EXPECT_EQ(litRows().rows.back(), oneLine.back() - (kSize - 150));
    EXPECT_TRUE(depthMaskOn());
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(GameScreenTest, AgeingLinesFadeOut) {
    const struct {
        float timeLeft;
        int brightest;
    } cases[] = {{8.0f, 255}, {5.0f, 255}, {2.5f, 128}, {1.0f, 51}};
    for (const auto& c : cases) {
        engine.renderer.beginFrame();
        game.messenger.messages = {{c.timeLeft, "Wireframe: On"}};
        game.messenger.render();
        EXPECT_NEAR(litRows().brightest, c.brightest, 3) << c.timeLeft << " seconds left";
    }
}

// The fps line at 20, the mode at 40 and the queue counts at 100 pixels up.
TEST_F(GameScreenTest, DebugLinesStandInTheLowerLeftCorner) {
    game.messenger.render();
    EXPECT_TRUE(litRows().rows.empty());

    game.messenger.debugInfo = true;
    engine.renderer.beginFrame();
    game.messenger.render();
    const std::vector<int> rows = litRows().rows;
    ASSERT_FALSE(rows.empty());
    const auto linesIn = [&rows](int from, int to) {
        return std::count_if(rows.begin(), rows.end(),
                             [from, to](int row) { return row >= from && row < to; });
    };
    EXPECT_GT(linesIn(15, 38), 5) << "fps";
    EXPECT_GT(linesIn(38, 58), 5) << "mode";
    EXPECT_EQ(linesIn(60, 95), 0);
    EXPECT_GT(linesIn(95, 118), 5) << "queue counts";
    EXPECT_EQ(rows.back() < 118, true);
}

// The 800 x 600 image stands on the bottom edge, centred across: the 256
// pixels of the window show only the lower part of its middle.
TEST_F(GameScreenTest, MessageImageStandsOnTheBottomEdge) {
    writeQuadrants("gameframe_message.png");
    game.messenger.showImage("gameframe_message.png");
    game.messenger.render();
    expectColour(64, 40, kBlue);
    expectColour(192, 40, kYellow);
    expectColour(64, 248, kBlue);
    expectColour(192, 248, kYellow);

    engine.renderer.beginFrame();
    game.messenger.showImage("");
    game.messenger.render();
    EXPECT_TRUE(litRows().rows.empty()) << "an empty name shows nothing";
}

TEST_F(GameScreenTest, TextureFiltersFollowTheFunctionKeys) {
    writeQuadrants("gameframe_filter_a.png");
    writeQuadrants("gameframe_filter_b.png");
    Texture* mipmapped = engine.textureManager.getTexture("gameframe_filter_a.png");
    Texture* plain = engine.textureManager.getTexture("gameframe_filter_b.png");
    plain->mipmapped = false;
    Texture::lastBoundId = 0;  // the loader bound directly, past the cache

    const auto filter = [](const Texture* texture, GLenum which) {
        glBindTexture(GL_TEXTURE_2D, texture->id);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
        glBindTexture(GL_TEXTURE_2D, Texture::lastBoundId);
        return value;
    };
    InputProcessor& input = game.inputProcessor;
    input.cycleMipMapping();
    EXPECT_EQ(filter(mipmapped, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_LINEAR);
    EXPECT_EQ(filter(mipmapped, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(filter(plain, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    input.cycleTextureQuality();
    EXPECT_EQ(filter(mipmapped, GL_TEXTURE_MIN_FILTER), GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(filter(mipmapped, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(filter(plain, GL_TEXTURE_MIN_FILTER), GL_NEAREST);

    const int count = static_cast<int>(engine.textureManager.textures.size());
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), engine.textureManager.getTextureAt(count - 1)->id)
        << "the last texture stays bound";

    // Linear mipmaps at linear quality are the filters the loader sets, so
    // the textures of later tests are as they were loaded.
    input.cycleMipMapping();
    input.cycleTextureQuality();
    EXPECT_EQ(filter(mipmapped, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(filter(mipmapped, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(filter(plain, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

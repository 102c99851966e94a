// The real executable in a small data folder of its own, played through its
// window: real key events sent with xdotool, the screens read back as pixels.
#include <gtest/gtest.h>  // GoogleTest

#include <fcntl.h>     // opening the pipe without waiting
#include <sys/stat.h>  // mkfifo
#include <unistd.h>    // close

#include <cstdlib>     // abs
#include <functional>  // conditions on frames
#include <memory>      // the game process
#include <string>      // settings, key names and output
#include <vector>      // screens

#include "Bitmap.h"        // the screen images
#include "ChildProcess.h"  // the game and xdotool as child processes
#include "PngWriter.h"     // their files
#include "TempDataDir.h"   // the data folder
#include "Waiting.h"       // frames and key repeats that must come
#include "X11Screen.h"     // the window's pixels

namespace {

struct Colour {
    int red;
    int green;
    int blue;
};

struct ScreenImage {
    const char* file;
    Colour colour;
};

// Each state screen in a colour of its own, so a pixel tells which is shown.
const ScreenImage kLoading{"wirdgeladen.png", {220, 40, 40}};
const ScreenImage kStartText{"start_text.png", {40, 200, 40}};
const ScreenImage kPause{"pause.png", {40, 40, 220}};
const ScreenImage kQuitNo{"beenden_nein.png", {200, 200, 40}};
const ScreenImage kQuitYes{"beenden_ja.png", {40, 200, 200}};
const ScreenImage kHelp{"hilfetext.png", {200, 40, 200}};
const ScreenImage kWon{"gewonnen.png", {120, 120, 120}};
const Colour kBlack{0, 0, 0};

const int kScreenSize = 64;

const int kWidth = 320;
const int kHeight = 240;

bool near(const uint8_t* pixel, const Colour& colour) {
    return std::abs(pixel[0] - colour.red) <= 8 && std::abs(pixel[1] - colour.green) <= 8 &&
           std::abs(pixel[2] - colour.blue) <= 8;
}

bool showsAtCentre(const Screenshot& shot, const Colour& colour) {
    return shot.width == kWidth && near(shot.pixel(kWidth / 2, kHeight / 2), colour);
}

class GameFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        title = "game frame " + dir.path();
        dir.writeFile("data/settings.ini",
                      "console_logging\t1\n"
                      "file_logging\t1\n"
                      "window_width\t" + std::to_string(kWidth) + "\n" +
                      "window_height\t" + std::to_string(kHeight) + "\n" +
                      "fullscreen\t0\n"
                      "title\t" + title + "\n" +
                      "view_angle\t45\n"
                      "farplane\t1000\n");
        for (const ScreenImage& image :
             {kLoading, kStartText, kPause, kQuitNo, kQuitYes, kHelp, kWon}) {
            Bitmap bitmap(kScreenSize, kScreenSize, 3);
            const Colour& colour = image.colour;
            bitmap.fill({colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 1.0f});
            dir.writeFile(std::string("data/textures/states/") + image.file,
                          PngWriter::encode(bitmap));
        }
    }

    void start() {
        ASSERT_TRUE(screen.connected()) << "the tests need a display (run them under xvfb-run)";
        game = std::make_unique<ChildProcess>(std::vector<std::string>{ROLLCITY_BINARY},
                                              dir.path());
        window = screen.waitForWindow(title);
        ASSERT_NE(window, 0u) << game->output();
    }

    // Starts the game and waits for the start text, past the loading screen.
    void startAndWaitForStartText() {
        start();
        ASSERT_TRUE(game->waitForOutput("G A M E   R U N N I N G")) << game->output();
        ASSERT_TRUE(waitForCentre(kStartText.colour)) << game->output();
    }

    // Real events through the X server to the game's window, as from a
    // keyboard or a mouse: xdotool with a command ("key", "click") and its
    // argument.
    void sendToWindow(const std::string& command, const std::string& argument) {
        ChildProcess xdotool(
            {"/usr/bin/xdotool", command, "--window", std::to_string(window), argument},
            dir.path());
        int exitCode = -1;
        ASSERT_TRUE(xdotool.waitForExit(exitCode));
        ASSERT_EQ(exitCode, 0) << xdotool.output();
    }

    // A press and release of the key of this X key name.
    void pressKey(const std::string& name) { sendToWindow("key", name); }

    // An xdotool command on the keyboard itself, as the window that has the
    // focus receives it; unlike events sent to a window, these are repeated
    // by the keyboard's auto-repeat while a key is held.
    void typeOnKeyboard(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {"/usr/bin/xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        ChildProcess xdotool(command, dir.path());
        int exitCode = -1;
        ASSERT_TRUE(xdotool.waitForExit(exitCode));
        ASSERT_EQ(exitCode, 0) << xdotool.output();
    }
    // A press and release of the left mouse button.
    void click() { sendToWindow("click", "1"); }

    Screenshot capture() { return screen.capture(window); }

    // Waits until a frame satisfies shown; false when it hangs.
    bool waitForFrame(const std::function<bool(const Screenshot&)>& shown) {
        return screen.waitForFrame(window, shown);
    }

    bool waitForCentre(const Colour& colour) {
        return waitForFrame([&colour](const Screenshot& shot) { return showsAtCentre(shot, colour); });
    }

    // Waits until more than `least` pixels inside a rectangle given from the
    // window's top-left corner are brighter than mid-grey: text drawn in
    // white on a black scene.
    bool waitForBrightPixels(int least, int left, int top, int width, int height) {
        return waitForFrame([=](const Screenshot& shot) {
            return brightPixels(shot, left, top, width, height) > least;
        });
    }

    static int brightPixels(const Screenshot& shot, int left, int top, int width, int height) {
        int count = 0;
        for (int y = top; y < top + height && y < shot.height; ++y) {
            for (int x = left; x < left + width && x < shot.width; ++x) {
                const uint8_t* pixel = shot.pixel(x, y);
                count += pixel[0] > 128 && pixel[1] > 128 && pixel[2] > 128;
            }
        }
        return count;
    }

    TempDataDir dir;
    std::string title;
    X11Screen screen;
    std::unique_ptr<ChildProcess> game;
    unsigned long window = 0;
};

}  // namespace

TEST_F(GameFrameTest, LoadingScreenComesFirstThenTheStartTextThenThePlay) {
    // The world's first file is a pipe: opening it holds the game, right
    // after the loading frame, until the test has seen that frame and
    // writes the (empty) file, however the machine schedules the two.
    const std::string legend = dir.path() + "/data/map.ini";
    ASSERT_EQ(mkfifo(legend.c_str(), 0600), 0);
    start();
    ASSERT_TRUE(game->waitForOutput("Initiating Map Manager")) << game->output();
    EXPECT_TRUE(waitForCentre(kLoading.colour)) << game->output();
    int writer = -1;
    ASSERT_TRUE(waitUntil([&] {
        writer = open(legend.c_str(), O_WRONLY | O_NONBLOCK);
        return writer >= 0 || !game->running();
    }));
    ASSERT_GE(writer, 0) << game->output();
    close(writer);
    ASSERT_TRUE(waitForCentre(kStartText.colour)) << game->output();
    ASSERT_TRUE(game->waitForOutput("G A M E   R U N N I N G\n" + std::string(56, '-') + "\n"))
        << game->output();

    const std::string out = game->output();
    const std::string phase1 = std::string(56, '=') + "\nInitiating Game - 1/2\n" +
                               std::string(56, '-') + "\nInitiating State Manager\n" +
                               "Initiating Input Processor\nInitiating Messenger\n" +
                               std::string(56, '-') + "\nInitiating Game 1/2: Completed\n";
    const size_t phase1At = out.find(phase1);
    const size_t loadingAt = out.find("...... Loading Texture: states\\wirdgeladen.png");
    const size_t phase2At = out.find(std::string(56, '=') + "\nInitiating Game - 2/2\n");
    const size_t runningAt = out.find(std::string(56, '-') + "\nInitiating Game 2/2: Completed\n" +
                                      std::string(56, '=') + "\nG A M E   R U N N I N G\n" +
                                      std::string(56, '-') + "\n");
    ASSERT_NE(phase1At, std::string::npos) << out;
    ASSERT_NE(runningAt, std::string::npos) << out;
    EXPECT_LT(out.find("Initiating Engine: Completed"), phase1At);
    EXPECT_LT(phase1At, loadingAt) << "the first frame loads the loading screen";
    EXPECT_LT(loadingAt, phase2At) << "before the world is built";
    EXPECT_LT(phase2At, out.find("...... Loading Texture: states\\gewonnen.png"));
    EXPECT_LT(out.find("...... Loading Texture: states\\hilfetext.png"), runningAt);

    pressKey("x");
    EXPECT_TRUE(waitForCentre(kBlack)) << "any key starts the play";
    EXPECT_TRUE(game->running());
}

TEST_F(GameFrameTest, QuitDialogOpensOnNoAndYesEndsTheGame) {
    startAndWaitForStartText();
    click();
    ASSERT_TRUE(waitForCentre(kBlack)) << "a mouse button starts the play";
    pressKey("Escape");
    ASSERT_TRUE(waitForCentre(kQuitNo.colour));
    pressKey("Return");
    ASSERT_TRUE(waitForCentre(kBlack)) << "Enter on no goes back to the play";
    pressKey("Escape");
    ASSERT_TRUE(waitForCentre(kQuitNo.colour));
    pressKey("d");
    ASSERT_TRUE(waitForCentre(kQuitYes.colour));
    EXPECT_TRUE(game->running());
    pressKey("Return");
    int exitCode = -1;
    ASSERT_TRUE(game->waitForExit(exitCode)) << game->output();
    EXPECT_EQ(exitCode, 0);
}

TEST_F(GameFrameTest, PauseSurvivesTheQuitDialogAndHelpReturns) {
    startAndWaitForStartText();
    pressKey("F5");
    ASSERT_TRUE(waitForCentre(kBlack)) << "a special key starts the play too";
    EXPECT_EQ(game->output().find("Texture Quality"), std::string::npos)
        << "the key that ends the start text does nothing else";
    pressKey("p");
    ASSERT_TRUE(waitForCentre(kPause.colour));
    pressKey("Escape");
    ASSERT_TRUE(waitForCentre(kQuitNo.colour));
    pressKey("Escape");
    ASSERT_TRUE(waitForCentre(kPause.colour));
    pressKey("F1");
    pressKey("P");
    ASSERT_TRUE(waitForCentre(kBlack)) << "F1 does nothing in the pause";
    pressKey("F1");
    ASSERT_TRUE(waitForCentre(kHelp.colour));
    pressKey("a");
    ASSERT_TRUE(waitForCentre(kBlack));
}

TEST_F(GameFrameTest, DebugLinesMessagesAndTheTimingReport) {
    startAndWaitForStartText();
    pressKey("x");
    ASSERT_TRUE(waitForCentre(kBlack));
    // The debug lines stand in the lower-left corner, 20 to 100 pixels up.
    const int debugTop = kHeight - 120;
    EXPECT_EQ(brightPixels(capture(), 0, debugTop, 200, 120), 0);
    pressKey("F2");
    EXPECT_TRUE(waitForBrightPixels(50, 0, debugTop, 200, 120)) << "F2 shows the debug lines";

    // The first message line stands 40 pixels below the configured top.
    EXPECT_EQ(brightPixels(capture(), 0, 0, kWidth, 50), 0);
    pressKey("F3");
    EXPECT_TRUE(waitForBrightPixels(50, 0, 20, 200, 30)) << "F3 posts its message";

    const std::string report = "--------------------\nShadow Map:\t\t";
    ASSERT_TRUE(game->waitForOutput(report)) << game->output();
    const std::string log = dir.readFile("data/logfile.txt");
    EXPECT_NE(log.find("Shadow Map:\t\t"), std::string::npos);
    for (const char* line :
         {"Entity Sammlung:\t", "Wasser Reflektion:\t", "Wasser Refraktion:\t", "Rendering:\t\t"}) {
        EXPECT_NE(game->output().find(line), std::string::npos) << line;
    }
}

// Types on the keyboard itself, whose focus and auto-repeat belong to the
// whole display: it runs on an X server of its own, which the test command
// starts for it with xvfb-run -a (tests/CMakeLists.txt), and not beside the
// other tests.
using HeldKeyTest = GameFrameTest;

// The keyboard repeats a held key; the game must act once, when the key is
// let go, however long it was held.
TEST_F(HeldKeyTest, AHeldKeyActsOnceWhenItIsReleased) {
    startAndWaitForStartText();
    pressKey("x");
    ASSERT_TRUE(waitForCentre(kBlack));
    screen.watchKeys(window);
    typeOnKeyboard({"windowfocus", "--sync", std::to_string(window)});
    typeOnKeyboard({"keydown", "p"});
    // Held until the keyboard has repeated it a few times, as this test's own
    // connection sees the repeats reach the window; the game sees them too.
    bool pauseWhileHeld = false;
    const bool repeated = waitUntil([&] {
        pauseWhileHeld = pauseWhileHeld || showsAtCentre(capture(), kPause.colour);
        return screen.keyPressesSeen("p") >= 4;
    });
    typeOnKeyboard({"keyup", "p"});
    ASSERT_TRUE(repeated) << "the keyboard repeats a held key";
    EXPECT_FALSE(pauseWhileHeld) << "a held key does not act";
    ASSERT_TRUE(waitForCentre(kPause.colour)) << "released, it pauses";
    // Once: a repeat taken for a second release would have resumed the play
    // before the game reads the next key, and Esc would then lead back to
    // the play instead of the pause.
    pressKey("Escape");
    ASSERT_TRUE(waitForCentre(kQuitNo.colour));
    pressKey("Escape");
    EXPECT_TRUE(waitForCentre(kPause.colour)) << "the pause stays";
}

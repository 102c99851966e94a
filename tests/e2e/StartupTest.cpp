// The real executable started in a temporary data folder, watched from the
// outside: its console, its log file and its window.
#include <gtest/gtest.h>  // GoogleTest

#include <algorithm>  // all_of
#include <iterator>   // begin, end
#include <regex>      // log line formats
#include <string>     // settings and output
#include <utility>    // pairs of pixel coordinates

#include "ChildProcess.h"  // the game as a child process
#include "TempDataDir.h"   // its data folder
#include "Waiting.h"       // the log file's lines
#include "X11Screen.h"     // its window

namespace {

// The last line of the engine's start-up banner. Each test that expects the game to come up waits
// for it before checking anything else.
const char kCompleted[] = "Initiating Engine: Completed";

// Builds a settings file of tab-separated name and value lines under a comment line. The window is
// always 320 by 240, so later checks can compare against those numbers, and callers can append
// further lines to the result.
std::string settingsFile(const std::string& title, bool consoleLogging, bool fileLogging,
                         bool fullscreen) {
    // Starting from a std::string makes every following + build a string. The literals with no +
    // between them, such as the size, depth and rate lines, are joined into one by the compiler.
    return std::string("# test settings\n") +
           "console_logging\t" + (consoleLogging ? "1" : "0") + "\n" +
           "file_logging\t" + (fileLogging ? "1" : "0") + "\n" +
           "window_width\t320\n"
           "window_height\t240\n"
           "color_depth\t32\n"
           "hertz\t60\n"
           "fullscreen\t" + (fullscreen ? "1" : "0") + "\n" +
           "title\t" + title + "\n"
           "view_angle\t45\n"
           "farplane\t1000\n";
}

// Only the game's path. Tests that need a changed environment put /usr/bin/env in front of it
// instead.
std::vector<std::string> gameCommand() {
    return {ROLLCITY_BINARY};
}

}  // namespace

TEST(StartupTest, ConsoleLoggingShowsBannersAndOpensTheWindow) {
    TempDataDir dir;
    const std::string title = "startup console " + dir.path();
    dir.writeFile("data/settings.ini", settingsFile(title, true, false, false));
    // An old log file, so the end of the test can show that a run with file logging off leaves it
    // untouched.
    dir.writeFile("data/logfile.txt", "an old run\n");

    ChildProcess game(gameCommand(), dir.path());
    ASSERT_TRUE(game.waitForOutput(kCompleted)) << game.output();
    const std::string& out = game.output();
    // The banner is searched as one block, so its three lines must follow each other directly.
    EXPECT_NE(out.find(std::string(55, '=') + "\nInitiating Engine\n" + std::string(56, '-') + "\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(std::string(56, '-') + "\n" + kCompleted), std::string::npos) << out;
    EXPECT_EQ(out.find("Initiating Setting Manager"), std::string::npos);
    // rfind from position 0 can only match at the very start, so the output must begin with the
    // row of 56 '#'.
    EXPECT_EQ(out.rfind(std::string(56, '#'), 0), 0u) << "the run header comes first";

    X11Screen screen;
    ASSERT_TRUE(screen.connected()) << "the tests need a display (run them under xvfb-run)";
    const unsigned long window = screen.waitForWindow(title);
    ASSERT_NE(window, 0u);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(screen.size(window, width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    // Without screen images in the folder the start screen is the texture
    // placeholder, drawn over the whole window.
    const std::pair<int, int> probes[] = {{160, 120}, {1, 1}, {318, 238}};
    // A frame counts only when it is 320 wide and none of the three probes, the centre and points
    // one pixel in from opposite corners, is pure black.
    const auto covered = [&probes](const Screenshot& shot) {
        return shot.width == 320 &&
               std::all_of(std::begin(probes), std::end(probes), [&shot](const auto& probe) {
                   const uint8_t* pixel = shot.pixel(probe.first, probe.second);
                   return pixel[0] + pixel[1] + pixel[2] > 0;
               });
    };
    // Frames are taken again until covered holds, or the wait gives up.
    EXPECT_TRUE(screen.waitForFrame(window, covered)) << "a screen covers the window";
    EXPECT_TRUE(game.running());
    // The log file still holds exactly its old contents.
    EXPECT_EQ(dir.readFile("data/logfile.txt"), "an old run\n");
}

TEST(StartupTest, FileLoggingStartsWithTheRunHeader) {
    TempDataDir dir;
    dir.writeFile("data/settings.ini", settingsFile("startup file " + dir.path(), false, true, false));
    dir.writeFile("data/logfile.txt", "an old run\n");

    ChildProcess game(gameCommand(), dir.path());
    std::string log;
    // The log is read again on each poll while the game writes it; the last read is shown if the
    // wait fails.
    ASSERT_TRUE(waitUntil([&] {
        log = dir.readFile("data/logfile.txt");
        return log.find(kCompleted) != std::string::npos;
    })) << log;
    EXPECT_EQ(game.output().find("Initiating"), std::string::npos) << "console logging is off";
    // Each log line starts with a time stamp of hours, minutes and seconds, then a colon.
    const std::string time = "\\d\\d:\\d\\d:\\d\\d";
    // regex_match must match the whole string, so the header has to stand at the start of the log.
    // In ECMAScript syntax, [^]* matches anything after it, newlines included.
    const std::regex header(time + ": #{56}\n" + time + ": New Game: \\d\\d/\\d\\d/\\d\\d, " + time +
                            "\n" + time + ": #{56}\n" + time + ": ={55}\n" + time +
                            ": Initiating Engine\n[^]*");
    EXPECT_TRUE(std::regex_match(log, header)) << log;
    // The old run is gone, so file logging starts the file afresh.
    EXPECT_EQ(log.find("an old run"), std::string::npos);
    EXPECT_EQ(log.find("Setting Manager"), std::string::npos);
}

// Fullscreen at 32 bits and 60 Hz is requested. The message must name that mode and a window of
// the same size.
TEST(StartupTest, FullscreenWithoutGameModeFallsBackToAWindow) {
    TempDataDir dir;
    const std::string title = "startup fullscreen " + dir.path();
    dir.writeFile("data/settings.ini", settingsFile(title, true, false, true));

    ChildProcess game(gameCommand(), dir.path());
    ASSERT_TRUE(game.waitForOutput(kCompleted)) << game.output();
    EXPECT_NE(game.output().find("Game mode 320x240:32@60 not available, opening a 320x240 "
                                 "window instead"),
              std::string::npos)
        << game.output();
    X11Screen screen;
    EXPECT_NE(screen.waitForWindow(title), 0u);
    EXPECT_TRUE(game.running()) << game.output();
}

TEST(StartupTest, MissingDisplayIsReportedPlainly) {
    TempDataDir dir;
    dir.writeFile("data/settings.ini", settingsFile("no display", true, false, false));
    // env -u removes DISPLAY for the child only; the test's own display stays set.
    ChildProcess game({"/usr/bin/env", "-u", "DISPLAY", ROLLCITY_BINARY}, dir.path());
    int exitCode = -1;
    ASSERT_TRUE(game.waitForExit(exitCode));
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(game.output().find("DISPLAY is not set"), std::string::npos) << game.output();
}

TEST(StartupTest, SoundStartsWithTheEngineOrTheGameRunsSilent) {
    // ALSOFT_DRIVERS chooses OpenAL Soft's output back-ends. "null" opens an output that plays
    // nothing, while an unknown name leaves no output to open.
    for (const auto& [driver, opens] : {std::pair{"null", true}, std::pair{"no-such-output", false}}) {
        SCOPED_TRACE(driver);
        TempDataDir dir;
        dir.writeFile("data/settings.ini", settingsFile("sound " + dir.path(), true, false, false));
        ChildProcess game({"/usr/bin/env", std::string("ALSOFT_DRIVERS=") + driver, ROLLCITY_BINARY},
                          dir.path());
        ASSERT_TRUE(game.waitForOutput(kCompleted)) << game.output();
        const std::string& out = game.output();
        const size_t soundManager = out.find("Initiating Sound Manager\n");
        // The sound manager starts inside the engine's start-up, before its completion line.
        EXPECT_LT(soundManager, out.find(std::string(56, '-') + "\n" + kCompleted)) << out;
        const std::string error = "error starting up sound engine\n";
        EXPECT_EQ(out.find(error) != std::string::npos, !opens) << out;
        // find and rfind agree only when the line is there at most once; both are npos when it is
        // absent.
        EXPECT_EQ(out.find(error), out.rfind(error)) << "logged once";
        EXPECT_TRUE(game.waitForOutput("G A M E   R U N N I N G")) << "and plays on: " << out;
        EXPECT_TRUE(game.running()) << game.output();
    }
}

TEST(StartupTest, WithoutSettingsTheConsoleSaysWhatIsMissingAndTheGameEnds) {
    const struct {
        const char* kind;
        const char* settings;    // null: no settings file
        const char* writtenTo;   // where the settings go
        const char* startedIn;   // below the temporary folder
        const char* fault;
    } cases[] = {
        {"started inside data/", "title\tx\n", "data/settings.ini", "/data",
         "cannot read data/settings.ini: there is no data/ folder here"},
        {"no settings file", nullptr, "", "", "cannot read data/settings.ini: No such file or "
                                              "directory"},
        {"an empty file", "", "data/settings.ini", "", "data/settings.ini defines no setting"},
        {"only comments", "# console_logging\t1\n\n", "data/settings.ini", "",
         "data/settings.ini defines no setting"},
        {"a folder in its place", "title\tx\n", "data/settings.ini/settings.ini", "",
         "cannot read data/settings.ini: it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TempDataDir dir;
        if (c.settings != nullptr) {
            // For "a folder in its place", writing data/settings.ini/settings.ini makes
            // data/settings.ini a folder.
            dir.writeFile(c.writtenTo, c.settings);
        }
        // startedIn is added to the temporary path. "/data" starts the game inside the data folder
        // itself, where no data/ lies below.
        const std::string folder = dir.path() + c.startedIn;
        ChildProcess game(gameCommand(), folder);
        int exitCode = -1;
        // A game that does not end fails the wait here instead of hanging the test.
        ASSERT_TRUE(game.waitForExit(exitCode)) << "a black window that runs for ever";
        EXPECT_EQ(exitCode, 1);
        // The whole output is compared exactly, so nothing else may be printed, not even the run
        // header.
        EXPECT_EQ(game.output(), std::string("Cannot start the game: ") + c.fault + " (in " +
                                     folder + "). The game reads data/ from the folder it is "
                                     "started in: start it in the folder that holds data/, or "
                                     "with ./scripts/play.sh from the game's folder.\n");
    }
}

TEST(StartupTest, WindowSizesOutsideWhatXTakesFallBackToTheScreen) {
    X11Screen screen;
    ASSERT_TRUE(screen.connected()) << "the tests need a display (run them under xvfb-run)";
    int screenWidth = 0;
    int screenHeight = 0;
    // The root window's size is the screen's size, which each case expects the game to fall back
    // to.
    ASSERT_TRUE(screen.size(screen.root(), screenWidth, screenHeight));
    // Zero, above 16384, and negative: one case for each way out of the range named in the
    // expected message.
    const std::pair<const char*, const char*> sizes[] = {{"0", "240"}, {"320", "40000"},
                                                         {"-320", "-240"}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::string(width) + " x " + height);
        TempDataDir dir;
        const std::string title = "window size " + dir.path();
        std::string settings = settingsFile(title, true, false, false);
        // These lines come after the defaults written by settingsFile, and the expected message
        // names these values, not 320 by 240.
        settings += std::string("window_width\t") + width + "\nwindow_height\t" + height + "\n";
        dir.writeFile("data/settings.ini", settings);
        ChildProcess game(gameCommand(), dir.path());
        ASSERT_TRUE(game.waitForOutput(kCompleted)) << game.output();
        const std::string line = std::string("Window size ") + width + " x " + height +
                                 " is outside 1 to 16384 pixels: using the screen size " +
                                 std::to_string(screenWidth) + " x " + std::to_string(screenHeight) +
                                 "\n";
        const std::string& out = game.output();
        EXPECT_NE(out.find(line), std::string::npos) << out;
        // Said once: the first and the last match are the same.
        EXPECT_EQ(out.find(line), out.rfind(line)) << "said once";
        const unsigned long window = screen.waitForWindow(title);
        ASSERT_NE(window, 0u);
        int windowWidth = 0;
        int windowHeight = 0;
        ASSERT_TRUE(screen.size(window, windowWidth, windowHeight));
        EXPECT_EQ(windowWidth, screenWidth);
        EXPECT_EQ(windowHeight, screenHeight);
        EXPECT_TRUE(game.running()) << out;
    }
}

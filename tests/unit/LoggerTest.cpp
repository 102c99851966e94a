/*
 * Checks the global logger's two outputs, the console and data/logfile.txt, each switched on or
 * off by a setting. The fixture makes a scratch folder the working directory for the whole test,
 * so the relative log path lands inside it. On teardown it turns both outputs off, so later tests
 * stay quiet. logSessionStart writes a header: a line of 56 '#', a "New Game" date-and-time line,
 * then another line of 56 '#'. File lines carry a time stamp that console lines lack. When the
 * file cannot be written, the logger reports this once on the console and goes on logging there.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <unistd.h>  // symlink: a log file on a full disk

#include <regex>   // line formats
#include <string>  // log content

#include "TempDataDir.h"    // a data folder for the log file
#include "engine/Engine.h"  // the logger and its settings

namespace {

// Runs the global logger inside a temporary working folder.
class LoggerTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir exists before inDir reads its path; swapping
    // the two declarations would hand inDir an unbuilt folder.
    LoggerTest() : inDir(dir.path()) {}
    ~LoggerTest() override { engine.settingManager.loadLines({"console_logging\t0", "file_logging\t0"}); }

    // Loads both settings together, so no test inherits an output left on by an earlier one.
    void setOutputs(bool console, bool file) {
        engine.settingManager.loadLines({std::string("console_logging\t") + (console ? "1" : "0"),
                                         std::string("file_logging\t") + (file ? "1" : "0")});
    }

    TempDataDir dir;
    ScopedWorkingDir inDir;
};

}  // namespace

// With the file output off, the old contents stay untouched.
TEST_F(LoggerTest, ConsoleOnlyLeavesTheFileAlone) {
    dir.writeFile("data/logfile.txt", "old run\n");
    setOutputs(true, false);
    testing::internal::CaptureStdout();
    engine.logger.logSessionStart();
    engine.logger.logMessage("Initiating %s", "Engine");
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(dir.readFile("data/logfile.txt"), "old run\n");
    EXPECT_TRUE(std::regex_match(console,
                                 std::regex("#{56}\nNew Game: \\d\\d/\\d\\d/\\d\\d, "
                                            "\\d\\d:\\d\\d:\\d\\d\n#{56}\nInitiating Engine\n")))
        << console;
}

// regex_match must cover the whole file, so "old run" has to be gone: the session start replaces
// the previous run's contents rather than appending to them.
TEST_F(LoggerTest, FileGetsTimeStampedLinesAfterTheRunHeader) {
    dir.writeFile("data/logfile.txt", "old run\n");
    setOutputs(false, true);
    testing::internal::CaptureStdout();
    engine.logger.logSessionStart();
    engine.logger.logMessage("... Loading %s", "a.png");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::string file = dir.readFile("data/logfile.txt");
    const std::string time = "\\d\\d:\\d\\d:\\d\\d";
    EXPECT_TRUE(std::regex_match(
        file, std::regex(time + ": #{56}\n" + time + ": New Game: \\d\\d/\\d\\d/\\d\\d, " + time +
                         "\n" + time + ": #{56}\n" + time + ": \\.\\.\\. Loading a\\.png\n")))
        << file;
}

// 5000 characters, so any message cut to a fixed buffer size would fail on both outputs.
TEST_F(LoggerTest, LongMessagesAreWrittenWhole) {
    setOutputs(true, true);
    const std::string longText(5000, 'x');
    testing::internal::CaptureStdout();
    engine.logger.logMessage("... Shader Compile Info: %s", longText.c_str());
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console, "... Shader Compile Info: " + longText + "\n");
    EXPECT_NE(dir.readFile("data/logfile.txt").find(longText + "\n"), std::string::npos);
}

TEST_F(LoggerTest, NoOutputsWriteNothing) {
    setOutputs(false, false);
    testing::internal::CaptureStdout();
    engine.logger.logSessionStart();
    engine.logger.logMessage("silent");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // With both outputs off, the log file is not even created.
    EXPECT_FALSE(dir.exists("data/logfile.txt"));
}

// Each case spoils the log file in its own fresh folder, then logs one session with only the file
// output on.
TEST_F(LoggerTest, AnUnwritableLogFileIsSaidOnceAndTheConsoleTakesOver) {
    // A folder where the file should be fails at once; a full disk (the
    // file is a link to /dev/full) is emptied fine and fails at the first
    // line written.
    const struct {
        const char* kind;
        void (*arrange)(const TempDataDir& dir);
        const char* reason;
    } cases[] = {
        {"a folder in its place",
         [](const TempDataDir& folder) { folder.writeFile("data/logfile.txt/inside", ""); },
         "Is a directory"},
        {"a full disk",
         [](const TempDataDir& folder) {
             // ASSERT_EQ may only be used in functions returning void, which this lambda does.
             ASSERT_EQ(symlink("/dev/full", (folder.path() + "/data/logfile.txt").c_str()), 0);
         },
         "No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TempDataDir run;
        ScopedWorkingDir inRun(run.path());
        c.arrange(run);
        setOutputs(false, true);
        testing::internal::CaptureStdout();
        engine.logger.logSessionStart();
        engine.logger.logMessage("first %d", 1);
        engine.logger.logMessage("second");
        const std::string console = testing::internal::GetCapturedStdout();
        const std::string report = std::string("Cannot write the log file data/logfile.txt (") +
                                   c.reason + "): logging goes on to the console only\n";
        // The report must come first, before the header, and then everything the session logs
        // follows on the console.
        ASSERT_EQ(console.compare(0, report.size(), report), 0) << console;
        EXPECT_TRUE(std::regex_match(console.substr(report.size()),
                                     std::regex("#{56}\nNew Game: [^\n]*\n#{56}\nfirst 1\nsecond\n")))
            << console;
    }
    // A new run tries the file again.
    setOutputs(false, true);
    // The per-case folders are gone, and the fixture's folder is the working directory again. A
    // new session writes to the file once more and prints nothing, so the console fallback does
    // not outlast its run.
    testing::internal::CaptureStdout();
    engine.logger.logSessionStart();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(dir.readFile("data/logfile.txt").find("New Game"), std::string::npos);
}

#include <gtest/gtest.h>  // GoogleTest

#include <string>  // contents
#include <vector>  // lines

#include "TempDataDir.h"        // a data folder
#include "engine/Engine.h"      // the logger behind readLines
#include "engine/IoUtility.h"   // the file utilities

TEST(IoUtilityTest, ReadLinesCutsAtLineFeeds) {
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a\tb\n", {"a\tb", ""}},
        {"a", {"a"}},
        {"", {""}},
        {"one\r\ntwo\r\n", {"one", "two", ""}},
        {"\n\n", {"", "", ""}},
        {"keep\rinside\n", {"keep\rinside", ""}},
    };
    TempDataDir dir;
    for (const Case& c : cases) {
        dir.writeFile("data/lines.txt", c.content);
        IoUtility io;
        EXPECT_EQ(io.readLines(dir.path() + "/data/lines.txt"), c.lines);
    }
}

TEST(IoUtilityTest, ReadLinesOfAMissingFileIsEmptyAndLogged) {
    TempDataDir dir;
    ScopedWorkingDir inDir(dir.path());
    engine.settingManager.loadLines({"console_logging\t1", "file_logging\t0"});
    testing::internal::CaptureStdout();
    IoUtility io;
    EXPECT_TRUE(io.readLines("data/nothing_here.ini").empty());
    EXPECT_TRUE(io.readLines("data/settings.ini").empty());
    const std::string output = testing::internal::GetCapturedStdout();
    engine.settingManager.loadLines({"console_logging\t0"});
    EXPECT_NE(output.find("data/nothing_here.ini"), std::string::npos);
    EXPECT_EQ(output.find("settings.ini"), std::string::npos);
}

TEST(IoUtilityTest, BackslashFoldersOpenAsWritten) {
    TempDataDir dir;
    dir.writeFile("data/states/pause.txt", "paused");
    ScopedWorkingDir inDir(dir.path());
    IoUtility io;
    EXPECT_EQ(io.readLines("data\\states\\pause.txt"), std::vector<std::string>{"paused"});
}

TEST(IoUtilityTest, AppendAndClear) {
    TempDataDir dir;
    const std::string path = dir.path() + "/data/out.txt";
    IoUtility io;
    io.appendLine(path, "first");
    io.appendLine(path, "second");
    EXPECT_EQ(dir.readFile("data/out.txt"), "first\nsecond\n");
    io.clearFile(path);
    EXPECT_TRUE(dir.exists("data/out.txt"));
    EXPECT_EQ(dir.readFile("data/out.txt"), "");
    io.appendLine(dir.path() + "/no/such/folder/x.txt", "dropped");  // silently skipped
}

TEST(IoUtilityTest, LoadImageDecodesBottomRowFirst) {
    // A 2 x 2 binary PPM: top row red, green; bottom row blue, white.
    TempDataDir dir;
    const std::string ppm = std::string("P6\n2 2\n255\n") +
                            std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12);
    dir.writeFile("data/tiny.ppm", ppm);
    IoUtility io;
    io.init();
    EXPECT_EQ(io.loadImage(dir.path() + "/data/missing.png"), nullptr);
    Image* image = io.loadImage(dir.path() + "/data/tiny.ppm");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->bytesPerPixel, 3);
    // First pixel in memory is the bottom-left one: blue.
    EXPECT_EQ(image->data[0], 0);
    EXPECT_EQ(image->data[1], 0);
    EXPECT_EQ(image->data[2], 255);
    io.freeImage(image);
}

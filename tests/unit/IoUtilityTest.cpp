/*
 * Checks the engine's file utilities: reading a text file into lines, naming why a path cannot be
 * read, appending and clearing, decoding images into 8-bit channels, and refusing names that climb
 * out of their folder. Each test builds a scratch folder with TempDataDir. Most also make that
 * folder the working directory with ScopedWorkingDir, so relative "data/..." paths resolve inside
 * it. Results are checked through return values and through log lines taken with LogCapture or
 * captured stdout.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <IL/il.h>   // the formats of decoded images
#include <unistd.h>  // symlink: links that lead to themselves or to a device

#include <cstdint>  // pixel bytes
#include <string>   // contents
#include <utility>  // PNG chunks
#include <vector>   // lines

#include "LogCapture.h"         // the refusal line
#include "PngWriter.h"          // images of every kind
#include "TempDataDir.h"        // a data folder
#include "engine/Engine.h"      // the logger behind readLines
#include "engine/IoUtility.h"   // the file utilities

// Each case gives the bytes written to the file and the lines expected back. A final line feed
// yields a trailing empty line, so n feeds give n + 1 lines: "\n\n" gives three empty strings. A
// carriage return is dropped only right before a feed. The byte-order mark is dropped only at the
// very start of the file, so a mark after the first line stays in that line.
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
        // A byte-order mark that Windows editors write before the first line.
        {"\xEF\xBB\xBFkey\tvalue\r\n", {"key\tvalue", ""}},
        {"\xEF\xBB\xBF", {""}},
        {"a\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}},
    };
    // One folder and one file are reused; each case overwrites the file, and a fresh IoUtility is
    // made per case so nothing read earlier carries over.
    TempDataDir dir;
    for (const Case& c : cases) {
        dir.writeFile("data/lines.txt", c.content);
        IoUtility io;
        EXPECT_EQ(io.readLines(dir.path() + "/data/lines.txt"), c.lines);
    }
}

// A missing file reads as no lines at all, not as one empty line as an empty file does.
TEST(IoUtilityTest, ReadLinesOfAMissingFileIsEmptyAndLogged) {
    TempDataDir dir;
    ScopedWorkingDir inDir(dir.path());
    // Console logging on so the refusal reaches the captured stdout; file logging off so no log
    // file appears in the scratch folder.
    engine.settingManager.loadLines({"console_logging\t1", "file_logging\t0"});
    testing::internal::CaptureStdout();
    IoUtility io;
    EXPECT_TRUE(io.readLines("data/nothing_here.ini").empty());
    // data/settings.ini is also absent here, yet the test expects its name never to appear in the
    // output.
    EXPECT_TRUE(io.readLines("data/settings.ini").empty());
    const std::string output = testing::internal::GetCapturedStdout();
    // Console logging is switched back off at once, so the tests that follow print nothing.
    engine.settingManager.loadLines({"console_logging\t0"});
    EXPECT_NE(output.find("data/nothing_here.ini"), std::string::npos);
    EXPECT_EQ(output.find("settings.ini"), std::string::npos);
}

// A folder opens for reading on Linux and used to read as an empty file.
TEST(IoUtilityTest, AFolderInAFilesPlaceIsEmptyAndSaidToBeAFolder) {
    TempDataDir dir;
    ScopedWorkingDir inDir(dir.path());
    // Writing a file inside "data/map.ini" makes map.ini a folder.
    dir.writeFile("data/map.ini/inside.txt", "STREET\tStrasse\n");
    LogCapture log;
    IoUtility io;
    EXPECT_TRUE(io.readLines("data/map.ini").empty());
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"Could not open file: data/map.ini (it is a folder)"});
}

// whyUnreadable gives an empty string for a readable file, otherwise a cause. loadFault gives that
// cause, or the caller's own text when the file is readable. readLines logs "Could not open file:
// path (cause)" only in the unreadable cases.
TEST(IoUtilityTest, WhyAFileCannotBeReadIsNamed) {
    TempDataDir dir;
    ScopedWorkingDir inDir(dir.path());
    dir.writeFile("data/file.txt", "text");
    dir.writeFile("data/folder/inside.txt", "text");
    // The link's target is taken relative to the link's own folder, so data/loop.txt points at
    // itself and resolving it never ends.
    ASSERT_EQ(symlink("loop.txt", "data/loop.txt"), 0);
    // /dev/null exists and opens but is not a regular file.
    ASSERT_EQ(symlink("/dev/null", "data/device.txt"), 0);
    const struct {
        const char* path;
        const char* cause;
    } cases[] = {
        {"data/file.txt", ""},
        {"data/missing.txt", "No such file or directory"},
        {"data/folder", "it is a folder"},
        {"data/loop.txt", "Too many levels of symbolic links"},
        {"data/device.txt", "it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IoUtility::whyUnreadable(c.path), c.cause);
        EXPECT_EQ(IoUtility::loadFault(c.path, "it is no image"),
                  *c.cause != '\0' ? c.cause : "it is no image");
        LogCapture log;
        IoUtility io;
        io.readLines(c.path);
        // A readable file must leave the log empty.
        const std::vector<std::string> said =
            *c.cause == '\0' ? std::vector<std::string>{}
                             : std::vector<std::string>{std::string("Could not open file: ") +
                                                        c.path + " (" + c.cause + ")"};
        EXPECT_EQ(log.lines(), said);
    }
}

// The name is written with backslashes; the test expects it to open data/states/pause.txt.
TEST(IoUtilityTest, BackslashFoldersOpenAsWritten) {
    TempDataDir dir;
    dir.writeFile("data/states/pause.txt", "paused");
    ScopedWorkingDir inDir(dir.path());
    IoUtility io;
    EXPECT_EQ(io.readLines("data\\states\\pause.txt"), std::vector<std::string>{"paused"});
}

// Each appendLine adds the line plus one line feed. clearFile truncates the file to zero bytes but
// leaves it in place.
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
    // The length 12 is given explicitly because the pixel bytes contain zeros, which would end a C
    // string early.
    const std::string ppm = std::string("P6\n2 2\n255\n") +
                            std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12);
    dir.writeFile("data/tiny.ppm", ppm);
    IoUtility io;
    // init is called before any loadImage in these tests.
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

// Each case writes a PNG of one row with PngWriter::encodeRaw, then checks the decoded format, the
// bytes per pixel and the leading pixel bytes.
TEST(IoUtilityTest, EveryImageKindDecodesToEightBitsPerChannel) {
    // Two pixels in one row unless said otherwise; samples big-endian as PNG
    // stores them. 16-bit samples keep their high byte, palette indices
    // become their colours.
    struct Case {
        const char* kind;
        int width;
        int bitDepth;
        int colourType;
        std::string row;
        std::vector<std::pair<std::string, std::string>> chunks;
        int format;
        std::vector<uint8_t> expected;
    };
    // The explicit length of 6 keeps the zero bytes in the palette.
    const std::string palette("\xff\x00\x00\x00\xff\x00", 6);  // red, green
    const std::vector<Case> cases = {
        {"palette", 2, 8, 3, std::string("\x00\x01", 2), {{"PLTE", palette}}, IL_RGB,
         {255, 0, 0, 0, 255, 0}},
        {"palette with alpha", 2, 8, 3, std::string("\x00\x01", 2),
         {{"PLTE", palette}, {"tRNS", "\x80"}}, IL_RGBA, {255, 0, 0, 128, 0, 255, 0, 255}},
        {"4-bit palette", 2, 4, 3, std::string("\x10", 1), {{"PLTE", palette}}, IL_RGB,
         {0, 255, 0, 255, 0, 0}},
        {"16-bit grey", 2, 16, 0, std::string("\x12\x34\xff\x01", 4), {}, IL_LUMINANCE,
         {0x12, 0xff}},
        {"16-bit RGB", 1, 16, 2, std::string("\x12\x34\xab\xcd\xff\x00", 6), {}, IL_RGB,
         {0x12, 0xab, 0xff}},
        {"16-bit RGBA", 1, 16, 6, std::string("\x11\x99\x22\x99\x33\x99\x44\x99", 8), {},
         IL_RGBA, {0x11, 0x22, 0x33, 0x44}},
        {"16-bit grey with alpha", 1, 16, 4, std::string("\x80\x01\x40\x02", 4), {},
         IL_LUMINANCE_ALPHA, {0x80, 0x40}},
        {"grey with alpha", 2, 8, 4, std::string("\x0a\xc8\xfa\x64", 4), {},
         IL_LUMINANCE_ALPHA, {10, 200, 250, 100}},
        {"8-bit grey", 2, 8, 0, std::string("\x07\xf0", 2), {}, IL_LUMINANCE, {7, 240}},
    };
    TempDataDir dir;
    IoUtility io;
    io.init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        dir.writeFile("data/kind.png", PngWriter::encodeRaw(c.width, 1, c.bitDepth, c.colourType,
                                                            c.row, c.chunks));
        Image* image = io.loadImage(dir.path() + "/data/kind.png");
        ASSERT_NE(image, nullptr);
        // The bytes per pixel are derived from the case. For "palette with alpha", 8 expected
        // bytes / 2 pixels = 4.
        EXPECT_EQ(image->bytesPerPixel, static_cast<int>(c.expected.size()) / c.width);
        EXPECT_EQ(image->format, c.format);
        // Only the first expected.size() bytes are compared. In "4-bit palette" the byte 0x10
        // packs index 1, then index 0, high nibble first, so the pixels come out green, then red.
        EXPECT_EQ(std::vector<uint8_t>(image->data, image->data + c.expected.size()), c.expected);
        io.freeImage(image);
    }
}

// A name passes only if, once "." and ".." steps are resolved with either slash kind as separator,
// it never climbs above its starting folder. "..png" is a plain file name, not a parent step. A
// leading slash or backslash is refused. In "a/./../.." the first ".." returns to the start and
// the second leaves it.
TEST(IoUtilityTest, NamesStayInsideTheirFolderOrAreRefused) {
    const std::pair<const char*, bool> cases[] = {
        {"brick.png", true},          {"states\\pause.png", true}, {"a/../b.png", true},
        {"./a/./b.png", true},        {"a/b/../../c.png", true},   {"..png", true},
        {"../secret.png", false},     {"a/../../b.png", false},    {"..\\..\\x.wav", false},
        {"/etc/passwd", false},       {"\\root\\x.png", false},    {"a/./../..", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IoUtility::staysInsideFolder(c.first), c.second) << c.first;
    }
    LogCapture log;
    // dataPath joins folder and name when the name stays inside; a refused name yields "" and one
    // log line naming both.
    EXPECT_EQ(engine.ioUtility.dataPath("data/sounds/", "loop.wav"), "data/sounds/loop.wav");
    EXPECT_EQ(engine.ioUtility.dataPath("data/sounds/", "../loop.wav"), "");
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "... Refused the name ../loop.wav: it leaves data/sounds/"});
}

/*
 * Checks the settings store, which reads key, tab, value lines either from data/settings.ini
 * through init or from lines given to loadLines. It answers string, whole number, number,
 * yes-or-no and placement reads of a key, and a later line of a key wins. A number it cannot take
 * as written, a number outside a key's range, or a key the file lacks writes one log line per key,
 * naming the file and the line. reportUnknownKeys names the file's keys that nothing asks for.
 * LogCapture starts after loading, so only reads and reports are caught.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <clocale>  // setlocale: numbers must not follow the user's locale
#include <string>   // values
#include <vector>   // log lines

#include "LogCapture.h"             // lines about unreadable values
#include "TempDataDir.h"            // a data folder for init
#include "engine/SettingManager.h"  // the settings store

namespace {

// A settings store that has read a "data/settings.ini" of this content.
SettingManager readFile(const std::string& content) {
    TempDataDir dir;
    dir.writeFile("data/settings.ini", content);
    ScopedWorkingDir inDir(dir.path());
    SettingManager settings;
    // Empty text back from init is what these tests expect of a file that is there.
    EXPECT_EQ(settings.init(), "");
    return settings;
}

}  // namespace

TEST(SettingManagerTest, FileFormat) {
    SettingManager settings;
    // A line starting with # is skipped, but a blank before the # makes it an ordinary key; a line
    // with no tab gives no value, and a third field is dropped.
    settings.loadLines({
        "fullscreen\t\t1",
        "# commented\t5",
        " # blank\t7",
        "twice\tfirst",
        "twice\tsecond",
        "extra\tvalue\tignored",
        "no_tab_here",
        "",
        "with blank\tvalue with blank",
    });
    // The doubled tab still leaves a value that reads true.
    EXPECT_TRUE(settings.getBool("fullscreen"));
    EXPECT_STREQ(settings.getString("# commented"), "");
    EXPECT_EQ(settings.getInt(" # blank"), 7);
    EXPECT_STREQ(settings.getString("twice"), "second");
    EXPECT_STREQ(settings.getString("extra"), "value");
    EXPECT_STREQ(settings.getString("no_tab_here"), "");
    EXPECT_STREQ(settings.getString("with blank"), "value with blank");
}

TEST(SettingManagerTest, TypedReads) {
    struct Case {
        const char* value;
        int asInt;
        double asFloat;
        bool asBool;
    };
    // getBool follows the whole number: 12.75 reads 12 and true, 0.9 reads 0 and false, and words
    // such as true or yes read 0. A leading blank is skipped and text after the number is dropped,
    // as in 8px.
    const Case cases[] = {
        {"1", 1, 1.0, true},
        {"2", 2, 2.0, true},
        {"0", 0, 0.0, false},
        {"true", 0, 0.0, false},
        {"yes", 0, 0.0, false},
        {"", 0, 0.0, false},
        {"12.75", 12, 12.75, true},
        {"-3.5e2", -3, -350.0, true},
        {" 8px", 8, 8.0, true},
        {"0.9", 0, 0.9, false},
    };
    for (const Case& c : cases) {
        SettingManager settings;
        settings.loadLines({std::string("key\t") + c.value});
        SCOPED_TRACE(c.value);
        EXPECT_EQ(settings.getInt("key"), c.asInt);
        EXPECT_DOUBLE_EQ(settings.getFloat("key"), c.asFloat);
        EXPECT_EQ(settings.getBool("key"), c.asBool);
    }
}

TEST(SettingManagerTest, UndefinedKeyReadsEmptyAndStaysValid) {
    SettingManager settings;
    // The text is kept past the load below, where the store changes.
    const char* text = settings.getString("missing");
    EXPECT_STREQ(text, "");
    EXPECT_EQ(settings.getInt("missing"), 0);
    EXPECT_EQ(settings.getFloat("missing"), 0.0);
    EXPECT_FALSE(settings.getBool("missing"));
    settings.loadLines({"other\t1"});
    EXPECT_STREQ(text, "");  // still the same valid text
}

TEST(SettingManagerTest, NumbersIgnoreTheUserLocale) {
    // The numeric locale is saved first and put back at the end; a failing EXPECT does not leave
    // the test, so the restore still runs.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale on this machine";
    }
    SettingManager settings;
    // A German locale takes the comma as its decimal sign; the read must still take 45.5 from the
    // dot.
    settings.loadLines({"view_angle\t45.5"});
    EXPECT_DOUBLE_EQ(settings.getFloat("view_angle"), 45.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SettingManagerTest, InitReadsTheDataFolder) {
    TempDataDir dir;
    // Lines end in carriage return and line feed, and the values come back without the carriage
    // return.
    dir.writeFile("data/settings.ini", "title\tCity\r\nwindow_width\t640\r\n");
    ScopedWorkingDir inDir(dir.path());
    SettingManager settings;
    settings.init();
    EXPECT_STREQ(settings.getString("title"), "City");
    EXPECT_EQ(settings.getInt("window_width"), 640);
}

// Every number that is not its number alone is named once per key, with
// the file's line and the text; the value read stays the leading number.
TEST(SettingManagerTest, NumbersThatAreNotTheirNumberAloneGetOneLinePerKey) {
    struct Case {
        const char* value;
        double asFloat;
        const char* why;  // null: a number, no line
    };
    // The text after the leading number is quoted as it stands: 3O reads 3 with the letter O left
    // over, and 0x10 reads 0 with x10 left over, so hex is not taken. nan, inf and numbers past
    // what a double holds read 0.
    const Case cases[] = {
        {"abc", 0.0, "is not a number; it reads as 0"},
        {"true", 0.0, "is not a number; it reads as 0"},
        {"nan", 0.0, "is not a number; it reads as 0"},
        {"inf", 0.0, "is not a number; it reads as 0"},
        {"1e999", 0.0, "is beyond the range of numbers; it reads as 0"},
        {"3O", 3.0, "has \"O\" after its number; it reads as 3"},
        {"0x10", 0.0, "has \"x10\" after its number; it reads as 0"},
        {"12px", 12.0, "has \"px\" after its number; it reads as 12"},
        {"4 0", 4.0, "has \" 0\" after its number; it reads as 4"},
        {"45.5 ", 45.5, nullptr},  // blanks after the number are no text
        {" -4.5", -4.5, nullptr},
        {".5", 0.5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SettingManager settings;
        settings.loadLines({"# the day", "", std::string("DawnLength\t") + c.value});
        LogCapture log;
        EXPECT_EQ(settings.getFloat("DawnLength"), c.asFloat);
        // A second read of the same key adds no line, and reading a key the lines lack adds none
        // either, as the lines came from no file.
        settings.getFloat("DawnLength");
        settings.getFloat("undefined_key");
        if (c.why == nullptr) {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        ASSERT_EQ(log.lines().size(), 1u) << "once per key";
        EXPECT_EQ(log.lines()[0], std::string("... data/settings.ini, line 3: DawnLength \"") +
                                      c.value + "\" " + c.why);
    }
}

TEST(SettingManagerTest, WholeNumbersReadTheirLeadingDigits) {
    // A sign and trailing blanks are fine, and the digits stop at a point or an e. A point first
    // gives 0, and 99999999999 clamps to the largest int, 2147483647, with no line.
    const struct {
        const char* value;
        int asInt;
        const char* why;  // null: a whole number, no line
    } cases[] = {
        {"1024", 1024, nullptr},
        {"+7 ", 7, nullptr},
        {"1.5", 1, "has \".5\" after its whole number; it reads as 1"},
        {"1e5", 1, "has \"e5\" after its whole number; it reads as 1"},
        {".5", 0, "is not a whole number; it reads as 0"},
        {"yes", 0, "is not a number; it reads as 0"},
        {"99999999999", 2147483647, nullptr},  // clamped, as before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SettingManager settings;
        settings.loadLines({std::string("fullscreen\t") + c.value});
        LogCapture log;
        EXPECT_EQ(settings.getInt("fullscreen"), c.asInt);
        // getBool agrees with getInt in every case: true just when the whole number is not 0.
        EXPECT_EQ(settings.getBool("fullscreen"), c.asInt != 0);
        const std::vector<std::string> expected =
            c.why == nullptr ? std::vector<std::string>{}
                             : std::vector<std::string>{std::string("... data/settings.ini, line "
                                                                    "1: fullscreen \"") +
                                                        c.value + "\" " + c.why};
        EXPECT_EQ(log.lines(), expected);
    }
}

// A placement setting is read at every fall of the ball: its faults are
// named once, and again only when the value changes.
TEST(SettingManagerTest, TransformSettingsNameTheirFaultsOncePerValue) {
    SettingManager settings;
    // tx=4O0 holds the letter O, so tx reads 4 with O0 left over; sc=1e25 is over 100000 and is
    // kept as written, with a line of its own.
    settings.loadLines({"title\tx", "PrinceStartPos\ttx=4O0,ty=12,sc=1e25"});
    LogCapture log;
    // Seventy reads, as of seventy falls, must still write each fault only once.
    for (int fall = 0; fall < 70; ++fall) {
        const Matrix start = settings.getTransform("PrinceStartPos");
        ASSERT_EQ(start.getTranslation().x, 4.0f);
        ASSERT_EQ(start.getTranslation().y, 12.0f);
    }
    // A value given by set comes from no line of the file, so its fault is named without a line
    // number, once for the two reads that follow.
    settings.set("PrinceStartPos", "tx=5x");
    settings.getTransform("PrinceStartPos");
    settings.getTransform("PrinceStartPos");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "... data/settings.ini, line 2: PrinceStartPos tx=4O0 in "
                  "\"tx=4O0,ty=12,sc=1e25\" has \"O0\" after its number; it reads as 4",
                  "... data/settings.ini, line 2: PrinceStartPos sc=1e25 in "
                  "\"tx=4O0,ty=12,sc=1e25\" lies beyond 100000, larger than any world; it is "
                  "taken as written",
                  "... data/settings.ini: PrinceStartPos tx=5x in \"tx=5x\" has \"x\" after its "
                  "number; it reads as 5",
              }));
}

// The code holds no defaults: a key the file lacks reads as empty or 0, and
// the log says so once, at the first read, whatever the read.
TEST(SettingManagerTest, AKeyTheFileLacksIsNamedOnceAtItsFirstRead) {
    const struct {
        const char* key;
        void (*read)(SettingManager& settings, const char* key);
        const char* readsAs;
    } cases[] = {
        {"title", [](SettingManager& s, const char* k) { s.getString(k); }, "empty text"},
        {"hertz", [](SettingManager& s, const char* k) { s.getInt(k); }, "0"},
        {"PrinceMoveForce", [](SettingManager& s, const char* k) { s.getFloat(k); }, "0"},
        {"fullscreen", [](SettingManager& s, const char* k) { s.getBool(k); }, "0"},
        {"PrincessStartPos", [](SettingManager& s, const char* k) { s.getTransform(k); },
         "the origin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The file has PrinceMoveforce with a small f, so PrinceMoveForce is lacking too: keys are
        // matched with their case.
        SettingManager settings = readFile("PrinceMoveforce\t220\n");
        LogCapture log;
        for (int read = 0; read < 3; ++read) {
            c.read(settings, c.key);
        }
        // A string read after the typed ones adds nothing; the one line keeps what the first read
        // said, such as 0 or the origin.
        settings.getString(c.key);
        const std::string said = std::string("... data/settings.ini: ") + c.key +
                                 " is not in the file; it reads as " + c.readsAs;
        EXPECT_EQ(log.lines(), std::vector<std::string>{said});
    }
}

// Lines read without the file (as the tests set values) lack nothing.
TEST(SettingManagerTest, OnlyTheReadFileCanLackAKey) {
    SettingManager settings;
    settings.loadLines({"title\tx"});
    LogCapture log;
    settings.getFloat("PrinceMoveForce");
    EXPECT_TRUE(log.lines().empty());
}

// A key of the file that the game never asks for is a slip: named after
// start-up, with the known key it most likely means.
TEST(SettingManagerTest, KeysThatAreNoSettingAreNamedWithTheKeyTheyMostLikelyMean) {
    SettingManager settings = readFile(
        "# the ball\n"
        "PrinceMoveforce\t220\n"
        "title\tRoll City\n"
        "farplan\t1000\n"
        "SM1Resolutoin\t1024\n"
        "heightmap_widht\t800\n"
        "waterLevl\t6\n"
        "my_own_key\t1\n"
        "DayLength\t1200\n"
        "NightFactorR\t0.25\n");
    // Reading a key marks it as asked for, so title draws no line.
    settings.getString("title");
    // A shader file names a setting of its own.
    settings.getString("waterLevel");
    LogCapture log;
    // The lines follow the file's order. waterLevl is pointed to waterLevel because that key was
    // read, and my_own_key gets no guess. DayLength and NightFactorR draw no line, though nothing
    // here reads them.
    settings.reportUnknownKeys();
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "... data/settings.ini, line 2: PrinceMoveforce: no such setting; "
                  "PrinceMoveForce?",
                  "... data/settings.ini, line 4: farplan: no such setting; farplane?",
                  "... data/settings.ini, line 5: SM1Resolutoin: no such setting; SM1Resolution?",
                  "... data/settings.ini, line 6: heightmap_widht: no such setting; "
                  "heightmap_width?",
                  "... data/settings.ini, line 7: waterLevl: no such setting; waterLevel?",
                  "... data/settings.ini, line 8: my_own_key: no such setting",
              }));
}

TEST(SettingManagerTest, AByteOrderMarkIsNoPartOfTheFirstKey) {
    SettingManager settings = readFile("\xEF\xBB\xBFPrinceStartPos\ttx=400,ty=12,tz=-400\r\n");
    LogCapture log;
    // The key matches with the three marker bytes dropped, and reads 400 with nothing logged.
    EXPECT_EQ(settings.getTransform("PrinceStartPos").getTranslation().x, 400.0f);
    EXPECT_TRUE(log.lines().empty());
}

// A number the game cannot use reads as the nearest one it can, with one
// line per key that says so; one inside the range reads as written.
TEST(SettingManagerTest, NumbersTheGameCannotUseReadAsTheNearestItCan) {
    // The ranges seen here: farplane, heightmap_width and SM1Size at least 1; BackgroundVolume 0
    // to 1; view_angle at most 179; heightmap_height and PrinceMoveForce at most 100000;
    // water_height at least -100000. nan first reads 0, then is raised to 1, all in one line.
    const struct {
        const char* line;  // key, tab, value
        double reads;
        const char* said;  // null: nothing
    } cases[] = {
        {"farplane\t-1", 1.0,
         "farplane \"-1\" is below 1, the least the game can use; it uses 1"},
        {"farplane\t1000", 1000.0, nullptr},
        {"BackgroundVolume\t-5", 0.0,
         "BackgroundVolume \"-5\" is below 0, the least the game can use; it uses 0"},
        {"BackgroundVolume\t3", 1.0,
         "BackgroundVolume \"3\" is above 1, the most the game can use; it uses 1"},
        {"BackgroundVolume\t0.35", 0.35, nullptr},
        {"water_height\t6", 6.0, nullptr},
        {"heightmap_height\t1e39", 100000.0,
         "heightmap_height \"1e39\" is above 100000, the most the game can use; it uses 100000"},
        {"heightmap_width\tnan", 1.0,
         "heightmap_width \"nan\" is not a number; it reads as 0, below 1, the least the game "
         "can use; it uses 1"},
        {"heightmap_width\t0", 1.0,
         "heightmap_width \"0\" is below 1, the least the game can use; it uses 1"},
        {"view_angle\t180", 179.0,
         "view_angle \"180\" is above 179, the most the game can use; it uses 179"},
        {"SM1Size\t0", 1.0, "SM1Size \"0\" is below 1, the least the game can use; it uses 1"},
        {"PrinceMoveForce\t1e39", 100000.0,
         "PrinceMoveForce \"1e39\" is above 100000, the most the game can use; it uses 100000"},
        {"water_height\t-1e39", -100000.0,
         "water_height \"-1e39\" is below -100000, the least the game can use; it uses -100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SettingManager settings;
        settings.loadLines({c.line});
        // The key is the text before the tab.
        const std::string key = std::string(c.line).substr(0, std::string(c.line).find('\t'));
        LogCapture log;
        EXPECT_DOUBLE_EQ(settings.getFloat(key), c.reads);
        // A second read of the key adds no line.
        settings.getFloat(key);
        const std::vector<std::string> expected =
            c.said == nullptr
                ? std::vector<std::string>{}
                : std::vector<std::string>{std::string("... data/settings.ini, line 1: ") + c.said};
        EXPECT_EQ(log.lines(), expected);
    }
}

// Missing, a ranged key reads as the nearest usable number to 0, in the one
// line that says it is missing.
TEST(SettingManagerTest, ALackingKeyWithARangeSaysWhatTheGameUses) {
    SettingManager settings = readFile("title\tx\n");
    LogCapture log;
    // A missing farplane reads 0, which is below its least of 1, so it reads 1, and the one line
    // gives both steps.
    EXPECT_EQ(settings.getFloat("farplane"), 1.0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "... data/settings.ini: farplane is not in the file; it reads as 0, "
                               "below 1, the least the game can use; it uses 1"});
}

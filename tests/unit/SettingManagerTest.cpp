#include <gtest/gtest.h>  // GoogleTest

#include <clocale>  // setlocale: numbers must not follow the user's locale

#include "LogCapture.h"             // lines about unreadable values
#include "TempDataDir.h"            // a data folder for init
#include "engine/SettingManager.h"  // the settings store

TEST(SettingManagerTest, FileFormat) {
    SettingManager settings;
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
    const char* text = settings.getString("missing");
    EXPECT_STREQ(text, "");
    EXPECT_EQ(settings.getInt("missing"), 0);
    EXPECT_EQ(settings.getFloat("missing"), 0.0);
    EXPECT_FALSE(settings.getBool("missing"));
    settings.loadLines({"other\t1"});
    EXPECT_STREQ(text, "");  // still the same valid text
}

TEST(SettingManagerTest, NumbersIgnoreTheUserLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale on this machine";
    }
    SettingManager settings;
    settings.loadLines({"view_angle\t45.5"});
    EXPECT_DOUBLE_EQ(settings.getFloat("view_angle"), 45.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SettingManagerTest, InitReadsTheDataFolder) {
    TempDataDir dir;
    dir.writeFile("data/settings.ini", "title\tCity\r\nwindow_width\t640\r\n");
    ScopedWorkingDir inDir(dir.path());
    SettingManager settings;
    settings.init();
    EXPECT_STREQ(settings.getString("title"), "City");
    EXPECT_EQ(settings.getInt("window_width"), 640);
}

TEST(SettingManagerTest, NumbersThatAreNoNumbersReadZeroWithOneLinePerKey) {
    struct Case {
        const char* value;
        double asFloat;
        const char* why;  // null: a number, no line
    };
    const Case cases[] = {
        {"abc", 0.0, "is not a number"},
        {"true", 0.0, "is not a number"},
        {"nan", 0.0, "is not a number"},
        {"inf", 0.0, "is not a number"},
        {"1e999", 0.0, "is beyond the range of numbers"},
        {"0x10", 0.0, nullptr},  // a decimal 0 followed by text
        {"12px", 12.0, nullptr},
        {" -4.5", -4.5, nullptr},
        {".5", 0.5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SettingManager settings;
        settings.loadLines({std::string("view_angle\t") + c.value});
        LogCapture log;
        EXPECT_EQ(settings.getFloat("view_angle"), c.asFloat);
        settings.getFloat("view_angle");
        settings.getInt("view_angle");
        settings.getBool("view_angle");
        settings.getFloat("undefined_key");
        if (c.why == nullptr) {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        ASSERT_EQ(log.lines().size(), 1u) << "once per key";
        EXPECT_EQ(log.lines()[0],
                  std::string("... Setting view_angle: \"") + c.value + "\" " + c.why +
                      "; it reads as 0");
    }
}

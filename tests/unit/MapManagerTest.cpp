/*
 * Checks the map legend reader. Tab-separated [COLORS] rows bind an RGB key to a name, kind, model
 * and physics, and [CONNECTORS] rows bind a pair of names to a joining piece. Tests feed text
 * through readLines, or a file through load, then look entries up by pixel colour with getColor
 * and getConnector. When nothing matches, these return a fallback entry named "-" or modelled
 * "none". LogCapture collects what the reader reports, and the expected lines are compared word
 * for word, so any change to a message's wording has to be made here as well.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <string>  // legend texts
#include <vector>  // log lines

#include "LogCapture.h"        // skipped rows and the start line
#include "TempDataDir.h"       // a legend file to load
#include "engine/IoUtility.h"  // lines of a text
#include "game/Color.h"        // legend entries
#include "game/Connector.h"    // joining pieces
#include "game/MapManager.h"   // the legend under test

namespace {

// One legend with a row for every rule of the file format.
const char kLegend[] =
    "STREET\tEarly\t1,2,3\tearly.qtz\tNONE\n"
    "[COLORS]\n"
    "# a comment\n"
    "\n"
    "STREET\tStrasse\t255,0,0\tstrasse.qtz\tNONE\textra column\n"
    "HOUSE\tBlanks\t0, 255, 0\thaus.qtz\tMESH\n"
    "WALL\tMauer\t10,20,30\talt.qtz\tCONVEX\n"
    "WALL\tMauer\t10,20,30\tmauer.qtz\tMESH\n"
    "WATER\tab\t5,5,5\tufer.qtz\tNONE\n"
    "WATER\tc\t6,6,6\tufer.qtz\tNONE\n"
    "WATER\ta\t7,7,7\tufer.qtz\tNONE\n"
    "WATER\tbc\t8,8,8\tufer.qtz\tNONE\n"
    "HOUSE\tShort\t9,9,9\n"
    "[COLORS] more\n"
    "HOUSE\tTrailing\t4,4,4\thaus.qtz\tMESH\n"
    "[CONNECTORS]\n"
    "Strasse\tMauer\ttor.qtz\tnone\tMESH\n"
    "Strasse\tStrasse\tfuge.qtz\tfuge_diagonal.qtz\tNONE\n"
    "-\tStrasse\tkante.qtz\tnone\tNONE\n"
    "ab\tc\tfirst.qtz\tnone\tNONE\n"
    "a\tbc\tsecond.qtz\tnone\tNONE\n"
    "[OTHER]\n"
    "Mauer\tMauer\tother.qtz\tnone\tNONE\n";

// Plain ints let the case tables be written as brace lists; the helpers below narrow each part to
// uint8_t, and every value used here lies in 0 to 255.
struct Rgb {
    int r;
    int g;
    int b;
};

// Looks a pixel colour up by its three bytes rather than by a key string.
const Color& colorOf(const MapManager& legend, Rgb c) {
    return legend.getColor(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g),
                           static_cast<uint8_t>(c.b));
}

// Looks up the piece joining two pixel colours; the expectations below show that each colour is
// first turned into its legend name, so colours missing from the legend share the name "-".
const Connector& connectorOf(const MapManager& legend, Rgb first, Rgb second) {
    return legend.getConnector(static_cast<uint8_t>(first.r), static_cast<uint8_t>(first.g),
                               static_cast<uint8_t>(first.b), static_cast<uint8_t>(second.r),
                               static_cast<uint8_t>(second.g), static_cast<uint8_t>(second.b));
}

const Rgb kStrasse{255, 0, 0};
const Rgb kMauer{10, 20, 30};
// 1,1,1 appears in no row of kLegend, so it always gets the fallback.
const Rgb kUnknown{1, 1, 1};

}  // namespace

TEST(MapManagerTest, ColorsAreFoundByTheirExactKeyOnly) {
    MapManager legend;
    LogCapture log;
    // The file name given here is used only in the log lines.
    legend.readLines("map.ini", IoUtility::splitLines(kLegend));
    struct Case {
        Rgb color;
        const char* name;
        const char* kind;
        const char* model;
        const char* physics;
    };
    // Rows before the first header, rows with fewer than five columns, and rows under a header
    // with text after "[COLORS]" are not stored, so those colours fall back. An extra sixth column
    // is accepted, and of the two 10,20,30 rows the second is kept.
    const Case cases[] = {
        {kStrasse, "Strasse", "STREET", "strasse.qtz", "NONE"},
        {kMauer, "Mauer", "WALL", "mauer.qtz", "MESH"},  // the later row wins
        {{0, 255, 0}, "-", "none", "none", ""},          // written with blanks
        {{1, 2, 3}, "-", "none", "none", ""},            // before any section
        {{9, 9, 9}, "-", "none", "none", ""},            // too few columns
        {{4, 4, 4}, "-", "none", "none", ""},            // "[COLORS] more" is another section
        {kUnknown, "-", "none", "none", ""},
    };
    for (const Case& c : cases) {
        const Color& color = colorOf(legend, c.color);
        // The key only labels a failing case.
        const std::string key = MapManager::colorKey(c.color.r, c.color.g, c.color.b);
        EXPECT_EQ(color.name, c.name) << key;
        EXPECT_EQ(color.kind, c.kind) << key;
        EXPECT_EQ(color.model, c.model) << key;
        EXPECT_EQ(color.physics, c.physics) << key;
    }
    // The row written "0, 255, 0" is stored under that text, which no key built from three bytes
    // equals, so the lookup in the loop misses it.
    EXPECT_EQ(legend.colors.count("0, 255, 0"), 1u);
    // Seven keys are stored: 255,0,0, the blanked one, 10,20,30 once, and the four WATER colours.
    EXPECT_EQ(legend.colors.size(), 7u);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "... map.ini, line 6: the colour \"0, 255, 0\" of HOUSE Blanks is not red,green,"
                  "blue in whole numbers 0 to 255 without blanks: no pixel has it, so nothing is "
                  "built for it",
                  "... map.ini, line 8: the colour 10,20,30 was given on line 7 already; that row "
                  "(WALL Mauer) is replaced",
                  "... map.ini, line 13: a [COLORS] row needs 5 columns, the line has 3; skipped",
              }));
}

// "22O,80,50" made every terraced house vanish in silence: each colour that
// no pixel can have, each colour given twice and a legend without colours
// get one line saying what is lost. The rows stay as written.
TEST(MapManagerTest, ColoursThatNoPixelHasOrThatRepeatAreNamed) {
    // Each text is placed after a "[COLORS]" header, so its first row is the file's second line.
    // The closing "no colour" line appears only when no usable key remains. The second case ends
    // with the valid 1,2,3 row and gets none, while the empty case gets only that line. Keys are
    // refused for a value above 255, two or four parts, or a leading zero.
    const struct {
        const char* colors;
        std::vector<std::string> lines;
    } cases[] = {
        {"HOUSE\tReihenhaus\t22O,80,50\treihe.qtz\tMESH\n",
         {"... map.ini, line 2: the colour \"22O,80,50\" of HOUSE Reihenhaus is not red,green,"
          "blue in whole numbers 0 to 255 without blanks: no pixel has it, so nothing is built "
          "for it",
          "... map.ini gives no colour that a pixel of the city map can have: no city is built"}},
        {"STREET\tA\t256,0,0\ta.qtz\tNONE\nSTREET\tB\t1,2\tb.qtz\tNONE\n"
         "STREET\tC\t01,2,3\tc.qtz\tNONE\nSTREET\tD\t1,2,3,4\td.qtz\tNONE\n"
         "STREET\tE\t1,2,3\te.qtz\tNONE\n",
         {"... map.ini, line 2: the colour \"256,0,0\" of STREET A is not red,green,blue in whole "
          "numbers 0 to 255 without blanks: no pixel has it, so nothing is built for it",
          "... map.ini, line 3: the colour \"1,2\" of STREET B is not red,green,blue in whole "
          "numbers 0 to 255 without blanks: no pixel has it, so nothing is built for it",
          "... map.ini, line 4: the colour \"01,2,3\" of STREET C is not red,green,blue in whole "
          "numbers 0 to 255 without blanks: no pixel has it, so nothing is built for it",
          "... map.ini, line 5: the colour \"1,2,3,4\" of STREET D is not red,green,blue in whole "
          "numbers 0 to 255 without blanks: no pixel has it, so nothing is built for it"}},
        {"WATER\tSee\t0,0,255\tsee.qtz\tNONE\nHOUSE\tHaus\t0,0,255\thaus.qtz\tMESH\n",
         {"... map.ini, line 3: the colour 0,0,255 was given on line 2 already; that row (WATER "
          "See) is replaced"}},
        {"", {"... map.ini gives no colour that a pixel of the city map can have: no city is "
              "built"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colors);
        MapManager legend;
        LogCapture log;
        // A fresh legend and log for each case keep one case's entries and messages out of the
        // next.
        legend.readLines("map.ini", IoUtility::splitLines(std::string("[COLORS]\n") + c.colors));
        EXPECT_EQ(log.lines(), c.lines);
    }
    MapManager legend;
    // A refused key is still stored, under its text as written.
    legend.readLines("map.ini", IoUtility::splitLines("[COLORS]\nSTREET\tA\t256,0,0\ta.qtz\tNONE\n"));
    EXPECT_EQ(legend.colors.count("256,0,0"), 1u) << "kept as written";
}

TEST(MapManagerTest, ConnectorsJoinTwoNamesInEitherOrder) {
    MapManager legend;
    legend.readLines("map.ini", IoUtility::splitLines(kLegend));
    struct Case {
        Rgb first;
        Rgb second;
        const char* model;
        const char* diagonalModel;
        const char* physics;
    };
    // Both orders find the same row, because the two names are joined into one key whatever their
    // order. ab + c and a + bc both give "abc"; the later a/bc row replaces the earlier one, so
    // both pairs get second.qtz.
    const Case cases[] = {
        {kStrasse, kMauer, "tor.qtz", "none", "MESH"},
        {kMauer, kStrasse, "tor.qtz", "none", "MESH"},
        {kStrasse, kStrasse, "fuge.qtz", "fuge_diagonal.qtz", "NONE"},
        // A colour missing from the legend joins under the name "-".
        {kUnknown, kStrasse, "kante.qtz", "none", "NONE"},
        {kStrasse, {0, 255, 0}, "kante.qtz", "none", "NONE"},
        // Names are joined without a separator: ab + c and a + bc share a key.
        {{5, 5, 5}, {6, 6, 6}, "second.qtz", "none", "NONE"},
        {{8, 8, 8}, {7, 7, 7}, "second.qtz", "none", "NONE"},
        // Rows of other sections count for nothing.
        {kMauer, kMauer, "none", "none", ""},
        {kUnknown, kMauer, "none", "none", ""},
    };
    for (const Case& c : cases) {
        const Connector& connector = connectorOf(legend, c.first, c.second);
        // Names, not colours, label a failing pair.
        const std::string pair = colorOf(legend, c.first).name + "|" + colorOf(legend, c.second).name;
        EXPECT_EQ(connector.model, c.model) << pair;
        EXPECT_EQ(connector.diagonalModel, c.diagonalModel) << pair;
        EXPECT_EQ(connector.physics, c.physics) << pair;
    }
    // pairKey orders the two names by byte value and concatenates them without a separator.
    EXPECT_EQ(MapManager::pairKey("b", "a"), "ab");
    EXPECT_EQ(MapManager::pairKey("Haus", "Hau"), "HauHaus");  // a prefix comes first
    EXPECT_EQ(MapManager::pairKey("a", "B"), "Ba");            // byte order: upper case first
}

TEST(MapManagerTest, LoadsTheFileAndClearDropsEverything) {
    TempDataDir dir;
    // The relative paths below are resolved against the temporary directory, so it has to be the
    // working directory.
    ScopedWorkingDir inDir(dir.path());
    dir.writeFile("data/map.ini", kLegend);
    MapManager legend;
    {
        // Scoping the capture keeps the start line of this load apart from the later one.
        LogCapture log;
        legend.load("data/map.ini");
        EXPECT_EQ(log.count("Initiating Map Manager"), 1);
    }
    EXPECT_EQ(colorOf(legend, kStrasse).name, "Strasse");
    // After clear, every lookup gets the fallback again, as if nothing had been loaded.
    legend.clear();
    EXPECT_TRUE(legend.colors.empty());
    EXPECT_TRUE(legend.connectors.empty());
    EXPECT_EQ(colorOf(legend, kStrasse).name, "-");
    EXPECT_EQ(connectorOf(legend, kStrasse, kMauer).model, "none");

    LogCapture log;
    // A file that cannot be opened leaves the legend empty; the failure is logged, followed by the
    // same "no colour" line an empty legend gets.
    legend.load("data/missing.ini");
    EXPECT_TRUE(legend.colors.empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Initiating Map Manager",
                               "Could not open file: data/missing.ini (No such file or directory)",
                               "... data/missing.ini gives no colour that a pixel of the city map "
                               "can have: no city is built"}));
}

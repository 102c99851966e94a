/*
 * Checks the text helpers the data readers rely on: splitting lines into tokens, reading leading
 * numbers, spotting model group names, and turning transform text such as "tx=1,ry=90,sc=2" into a
 * matrix. Most transform cases compare a text with a simpler one that should give the same matrix,
 * so rules about repeats, empty items and unknown keys are pinned without writing matrices by
 * hand. A LogCapture per case collects log lines, and a SourceLine alive around the call makes
 * each line name the data file and line; without one the line begins with "Transform text".
 */
#include <gtest/gtest.h>  // GoogleTest

#include <cmath>    // HUGE_VAL
#include <string>   // texts
#include <utility>  // pairs of texts
#include <vector>   // tokens

#include "LogCapture.h"            // lines about unreadable values
#include "engine/SourceLine.h"     // the data file line being read
#include "engine/StringUtility.h"  // the tokenizer and transform text

// A run of delimiters counts as one, and leading or trailing ones give no empty token. Only
// characters in the delimiter set split, so the spaces in " a b" stay inside its token, and
// "a,b=c" with ",=" gives three tokens.
TEST(StringUtilityTest, SplitSkipsRunsOfSeparators) {
    struct Case {
        std::string text;
        std::string delimiters;
        std::vector<std::string> tokens;
    };
    const std::vector<Case> cases = {
        {"\t\ta\t\tb\t", "\t", {"a", "b"}},
        {"key\tvalue", "\t", {"key", "value"}},
        {"", "\t", {}},
        {"\t\t", "\t", {}},
        {"one", "\t", {"one"}},
        {" a b\t", "\t", {" a b"}},
        {"tx=1,,ty=2", ",", {"tx=1", "ty=2"}},
        {"a,b=c", ",=", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> tokens;
        StringUtility::split(c.text, tokens, c.delimiters);
        EXPECT_EQ(tokens, c.tokens) << "text: [" << c.text << "]";
    }
}

// split adds to the vector it is given, so a caller that reuses one vector for several lines must
// clear it between calls.
TEST(StringUtilityTest, SplitAppendsWithoutClearing) {
    std::vector<std::string> tokens = {"kept"};
    StringUtility::split("x\ty", tokens, "\t");
    EXPECT_EQ(tokens, (std::vector<std::string>{"kept", "x", "y"}));
}

// Only the last three characters count, and case matters: "treesmgf" passes with no dot,
// "trees.MGF" fails.
TEST(StringUtilityTest, ModelGroupNames) {
    EXPECT_TRUE(StringUtility::isModelGroupName("trees.mgf"));
    EXPECT_TRUE(StringUtility::isModelGroupName("mgf"));
    EXPECT_TRUE(StringUtility::isModelGroupName("treesmgf"));
    EXPECT_FALSE(StringUtility::isModelGroupName("gf"));
    EXPECT_FALSE(StringUtility::isModelGroupName("trees.MGF"));
    EXPECT_FALSE(StringUtility::isModelGroupName("tree.qtz"));
}

// Both readers skip leading blanks, take the number at the start and return 0 when there is none.
// An int past the range reads as the largest int, and "1,5" stops at the comma, giving 1.0.
TEST(StringUtilityTest, LeadingNumbers) {
    EXPECT_EQ(StringUtility::leadingInt("42abc"), 42);
    EXPECT_EQ(StringUtility::leadingInt("  -7"), -7);
    EXPECT_EQ(StringUtility::leadingInt("true"), 0);
    EXPECT_EQ(StringUtility::leadingInt(""), 0);
    EXPECT_EQ(StringUtility::leadingInt("99999999999999"), 2147483647);
    EXPECT_DOUBLE_EQ(StringUtility::leadingDouble("2.5e1x"), 25.0);
    EXPECT_DOUBLE_EQ(StringUtility::leadingDouble(" +0.125"), 0.125);
    EXPECT_DOUBLE_EQ(StringUtility::leadingDouble("1,5"), 1.0);
    EXPECT_DOUBLE_EQ(StringUtility::leadingDouble("abc"), 0.0);
}

namespace {

// Each of the 16 elements is checked with its own message, so a failure names the element that
// differs.
void expectSameMatrix(const Matrix& actual, const Matrix& expected) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(actual.m[i], expected.m[i]) << "element " << i;
    }
}

}  // namespace

TEST(TransformTextTest, TranslationRotationScale) {
    const Matrix t = StringUtility::parseTransform("tx=1,ty=2,tz=3");
    Matrix expected;
    expected.setTranslation(1, 2, 3);
    expectSameMatrix(t, expected);

    const Matrix scaled = StringUtility::parseTransform("sc=2,tx=5");
    EXPECT_FLOAT_EQ(scaled.m[0], 2);
    EXPECT_FLOAT_EQ(scaled.m[5], 2);
    EXPECT_FLOAT_EQ(scaled.m[10], 2);
    EXPECT_FLOAT_EQ(scaled.m[12], 5);  // the translation is not scaled

    // Scale, then rotate, then translate.
    const Matrix placed = StringUtility::parseTransform("ry=90,sc=2,tx=10");
    // (1,0,0) scaled by 2 is (2,0,0). A 90 degree turn about y takes it to (0,0,-2), and tx=10
    // then gives (10,0,-2), whatever order the items have in the text.
    const Vector3 p = placed.transformPoint(Vector3(1, 0, 0));
    EXPECT_NEAR(p.x, 10, 1e-3f);
    EXPECT_NEAR(p.z, -2, 1e-3f);
}

// In these pairs rx has no effect next to ry, a later repeat wins, an empty item or a key with no
// value is skipped, and text after a number is dropped. Unknown keys, upper-case keys and keys
// after a space are ignored.
TEST(TransformTextTest, EquivalentTexts) {
    const std::pair<const char*, const char*> same[] = {
        {"rx=90,ry=45", "ry=45"},
        {"tx==5", "tx=5"},
        {"tx=1,,ty=2", "tx=1,ty=2"},
        {"tx=1,tx=4", "tx=4"},
        {"sc=3,sc=2", "sc=2"},
        {"tx=2meters", "tx=2"},
        {"tx=abc", "tx=0"},
        {"tx,ty=2,tz=", "ty=2"},
        {"foo=1,TX=3, tx=4", ""},
        {"", "sc=1"},
    };
    for (const auto& pair : same) {
        SCOPED_TRACE(std::string(pair.first) + " vs " + pair.second);
        expectSameMatrix(StringUtility::parseTransform(pair.first),
                         StringUtility::parseTransform(pair.second));
    }
    // Empty text gives the default Matrix, which is the same as "sc=1".
    expectSameMatrix(StringUtility::parseTransform(""), Matrix());
}

TEST(TransformTextTest, ValuesThatAreNoFiniteFloatsReadZeroWithOneLine) {
    struct Case {
        const char* text;
        const char* sameAs;
        const char* item;
        const char* why;
    };
    // A value that is NaN, infinite, or too large for a float, such as 1e39, reads as 0 and gives
    // exactly one log line naming the item.
    const Case cases[] = {
        {"tx=nan,ty=2", "ty=2", "tx=nan", "is not a number"},
        {"tx=1,ty=inf", "tx=1", "ty=inf", "is not a number"},
        {"tz=-infinity", "", "tz=-infinity", "is not a number"},
        {"ry=1e39", "", "ry=1e39", "is beyond the range of numbers"},
        {"tx=4,sc=-1e400", "tx=4,sc=0", "sc=-1e400", "is beyond the range of numbers"},
        {"tx=abc", "", "tx=abc", "is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        Matrix parsed;
        {
            // The inner block ends the SourceLine before the log is checked, so later calls no
            // longer carry this file and line.
            const SourceLine where("data/entities.ini", 12);
            parsed = StringUtility::parseTransform(c.text);
        }
        expectSameMatrix(parsed, StringUtility::parseTransform(c.sameAs));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], std::string("... data/entities.ini, line 12: ") + c.item +
                                      " in \"" + c.text + "\" " + c.why + "; it reads as 0");
    }
    LogCapture log;
    StringUtility::parseTransform("rx=nan");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"... Transform text: rx=nan in \"rx=nan\" is "
                                                    "not a number; it reads as 0"})
        << "outside a reader the text stands alone";
}

// A letter inside a number moved a bench: the value stays the leading
// number, as stored data may rely on it, and the log names the item.
TEST(TransformTextTest, ItemsNotTheirNumberAloneOrBeyondAnyWorldKeepTheirValueWithOneLine) {
    const struct {
        const char* text;
        const char* sameAs;
        std::vector<std::string> faults;
    } cases[] = {
        {"tx=4O0,tz=2", "tx=4,tz=2", {"tx=4O0 in \"tx=4O0,tz=2\" has \"O0\" after its number; "
                                      "it reads as 4"}},
        {"ty=2m", "ty=2", {"ty=2m in \"ty=2m\" has \"m\" after its number; it reads as 2"}},
        {"sc=1e25", "sc=1e25", {"sc=1e25 in \"sc=1e25\" lies beyond 100000, larger than any "
                                "world; it is taken as written"}},
        {"tz=-2e5,rx=1,5", "tz=-200000,rx=1",
         {"tz=-2e5 in \"tz=-2e5,rx=1,5\" lies beyond 100000, larger than any world; it is taken "
          "as written"}},
        {"tx=100000,ty=1.5 ,sc=2", "tx=100000,ty=1.5,sc=2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The reference matrix is read before the LogCapture starts, so lines logged for sameAs,
        // such as the one for sc=1e25, do not join the log.
        const Matrix meant = StringUtility::readTransform(c.sameAs).matrix;
        LogCapture log;
        Matrix parsed;
        {
            const SourceLine where("data/entities.ini", 7);
            parsed = StringUtility::parseTransform(c.text);
        }
        expectSameMatrix(parsed, meant);
        std::vector<std::string> expected;
        for (const std::string& fault : c.faults) {
            expected.push_back("... data/entities.ini, line 7: " + fault);
        }
        EXPECT_EQ(log.lines(), expected);
    }
}

TEST(TransformTextTest, EveryItemReadOnlyWhenNoneCountsAsZeroOrNotAtAll) {
    // everyItemRead stays true when every item has a known key and a leading number, even with
    // letters after it, and for empty text. It turns false for a non-number, an out-of-range
    // value, the unknown key "x" or a key with no value.
    const std::pair<const char*, bool> cases[] = {
        {"tx=400,ty=12,tz=-400", true}, {"tx=4O0,ty=12", true},  // read, if not as meant
        {"", true},                     {"tx=abc,ty=12", false}, {"ty=1e39", false},
        {"x=400,ty=12", false},         {"tx,ty=12", false},
    };
    for (const auto& [text, read] : cases) {
        EXPECT_EQ(StringUtility::readTransform(text).everyItemRead, read) << text;
    }
}

TEST(StringUtilityTest, NumbersAreDecimalOnly) {
    struct Case {
        const char* text;
        bool isNumber;
        double value;
    };
    // "0x1p3" passes as a number but reads 0: only decimal is read, and it stops at the x. "1e"
    // drops the bare exponent and reads 1. "." and "+-1" hold no digit to read.
    const Case cases[] = {
        {"nan", false, 0.0},   {"-inf", false, 0.0},     {"infinity", false, 0.0},
        {"0x1p3", true, 0.0},  {"1e", true, 1.0},         {"2.5E+2x", true, 250.0},
        {"-.25", true, -0.25}, {".", false, 0.0},         {"\t 7", true, 7.0},
        {"+-1", false, 0.0},   {"1e400", true, HUGE_VAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringUtility::beginsWithNumber(c.text), c.isNumber);
        // Exact equality holds because every expected value is exactly representable, and 1e400
        // overflows to HUGE_VAL.
        EXPECT_EQ(StringUtility::leadingDouble(c.text), c.value);
    }
}

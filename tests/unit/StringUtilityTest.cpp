#include <gtest/gtest.h>  // GoogleTest

#include <string>  // texts
#include <vector>  // tokens

#include "engine/StringUtility.h"  // the tokenizer and transform text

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

TEST(StringUtilityTest, SplitAppendsWithoutClearing) {
    std::vector<std::string> tokens = {"kept"};
    StringUtility::split("x\ty", tokens, "\t");
    EXPECT_EQ(tokens, (std::vector<std::string>{"kept", "x", "y"}));
}

TEST(StringUtilityTest, ModelGroupNames) {
    EXPECT_TRUE(StringUtility::isModelGroupName("trees.mgf"));
    EXPECT_TRUE(StringUtility::isModelGroupName("mgf"));
    EXPECT_TRUE(StringUtility::isModelGroupName("treesmgf"));
    EXPECT_FALSE(StringUtility::isModelGroupName("gf"));
    EXPECT_FALSE(StringUtility::isModelGroupName("trees.MGF"));
    EXPECT_FALSE(StringUtility::isModelGroupName("tree.qtz"));
}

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
    const Vector3 p = placed.transformPoint(Vector3(1, 0, 0));
    EXPECT_NEAR(p.x, 10, 1e-3f);
    EXPECT_NEAR(p.z, -2, 1e-3f);
}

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
    expectSameMatrix(StringUtility::parseTransform(""), Matrix());
}

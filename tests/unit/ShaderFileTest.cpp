/*
 * Checks how ShaderFile::parse sorts the lines of a shader file. Lines after [VERTEX] or
 * [FRAGMENT] join that section's source with nothing between them. Lines after [PARAMETER], or
 * before any marker, become parameter lines. A section may come back later and go on from where it
 * stopped.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <string>  // sources
#include <vector>  // lines

#include "engine/ShaderFile.h"  // the shader file format

TEST(ShaderFileTest, SectionsJoinTheirLinesWithoutSeparator) {
    const ShaderFile file = ShaderFile::parse({
        "early\ttex0\tvalue\tdefault",
        "[VERTEX]",
        "void main() {",
        "",
        "gl_Position = ftransform(); }",
        "[FRAGMENT]",
        "void main() { gl_FragColor = vec4(1.0);",
        "[PARAMETER]",
        "strength\tfloat\tvalue\t0.5",
        "[VERTEX]",
        "/* more */",
        "[FRAGMENT]",
        "}",
        "[PARAMETER]",
        "last\tfloat\tdefault\tDayTime",
        "",
    });
    // The empty line adds nothing, and the later [VERTEX] part is appended directly.
    EXPECT_EQ(file.vertexSource, "void main() {gl_Position = ftransform(); }/* more */");
    EXPECT_EQ(file.fragmentSource, "void main() { gl_FragColor = vec4(1.0);}");
    // The empty last line of the parameters is dropped.
    EXPECT_EQ(file.parameterLines,
              (std::vector<std::string>{"early\ttex0\tvalue\tdefault", "strength\tfloat\tvalue\t0.5",
                                        "last\tfloat\tdefault\tDayTime"}));
}

TEST(ShaderFileTest, MarkersMustBeTheWholeLine) {
    const ShaderFile file = ShaderFile::parse({"[VERTEX]", " [FRAGMENT]", "[fragment]", "[VERTEX] x"});
    // A marker with a blank before it, in small letters or with text after it, is ordinary source.
    EXPECT_EQ(file.vertexSource, " [FRAGMENT][fragment][VERTEX] x");
    EXPECT_EQ(file.fragmentSource, "");
    EXPECT_TRUE(file.parameterLines.empty());
}

TEST(ShaderFileTest, NoLinesGiveEmptySources) {
    const ShaderFile file = ShaderFile::parse({});
    EXPECT_EQ(file.vertexSource, "");
    EXPECT_EQ(file.fragmentSource, "");
    EXPECT_TRUE(file.parameterLines.empty());
}

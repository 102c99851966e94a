// The shipped shader files compile and link on this GL, read as the shader
// manager reads them: the lines of a section joined without a separator.

#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // shader objects

#include <filesystem>  // the shader folder
#include <fstream>     // reading files
#include <iterator>    // std::istreambuf_iterator
#include <string>      // sources and names
#include <vector>      // lines and parameters

#include "engine/IoUtility.h"      // lines as the game reads them
#include "engine/StringUtility.h"  // tab-separated fields

namespace fs = std::filesystem;

namespace {

struct ShaderSource {
    std::string vertex;
    std::string fragment;
    std::vector<std::string> uniforms;  // field 1 of every parameter line
};

ShaderSource readShader(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ShaderSource source;
    std::string section = "none";
    for (const std::string& line : IoUtility::splitLines(content)) {
        if (line.empty()) {
            continue;
        }
        if (line == "[VERTEX]" || line == "[FRAGMENT]" || line == "[PARAMETER]") {
            section = line;
        } else if (section == "[VERTEX]") {
            source.vertex += line;
        } else if (section == "[FRAGMENT]") {
            source.fragment += line;
        } else {
            std::vector<std::string> fields;
            StringUtility::split(line, fields, "\t");
            source.uniforms.push_back(fields.at(0));
        }
    }
    return source;
}

GLuint compile(GLenum kind, const std::string& code) {
    const GLuint shader = glCreateShader(kind);
    const char* text = code.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

std::string infoLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, &log[0]);
    return log;
}

}  // namespace

TEST(ShaderFilesTest, EveryShaderLinksAndUsesEveryParameter) {
    const fs::path folder = fs::path(ROLLCITY_SOURCE_DIR) / "data" / "shaders";
    int shaders = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        const ShaderSource source = readShader(entry.path());
        const GLuint program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, source.vertex));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, source.fragment));
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << infoLog(program);
        // A parameter whose uniform the program does not use gets location
        // -1 and silently does nothing: a misspelt name would go unnoticed.
        for (const std::string& uniform : source.uniforms) {
            EXPECT_NE(glGetUniformLocation(program, uniform.c_str()), -1) << uniform;
        }
        glDeleteProgram(program);
        ++shaders;
    }
    EXPECT_GE(shaders, 4);
}

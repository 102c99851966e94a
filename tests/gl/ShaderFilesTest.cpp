// The shipped shader files compile and link on this GL, read and sorted into
// sections as the shader manager does it.

#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // shader objects

#include <filesystem>  // the shader folder
#include <string>      // sources and names
#include <vector>      // parameter fields and uniform names

#include "engine/Engine.h"         // the file reader the shader manager uses
#include "engine/ShaderFile.h"     // the file's sections, as the shader manager sorts them
#include "engine/StringUtility.h"  // tab-separated fields

namespace fs = std::filesystem;

namespace {

// The uniform names of a shader file's parameter lines (their first field).
std::vector<std::string> uniformNames(const ShaderFile& file) {
    std::vector<std::string> names;
    for (const std::string& line : file.parameterLines) {
        std::vector<std::string> fields;
        StringUtility::split(line, fields, "\t");
        names.push_back(fields.at(0));
    }
    return names;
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
        const ShaderFile source =
            ShaderFile::parse(engine.ioUtility.readLines(entry.path().string()));
        const GLuint program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, source.vertexSource));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, source.fragmentSource));
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << infoLog(program);
        // A parameter whose uniform the program does not use gets location
        // -1 and silently does nothing: a misspelt name would go unnoticed.
        for (const std::string& uniform : uniformNames(source)) {
            EXPECT_NE(glGetUniformLocation(program, uniform.c_str()), -1) << uniform;
        }
        glDeleteProgram(program);
        ++shaders;
    }
    EXPECT_GE(shaders, 4);
}

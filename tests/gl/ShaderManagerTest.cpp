/*
 * Checks that the shader manager loads a shader file once, compiles and links it, logs what it
 * loads and skips, and applies each parameter line to its uniform or texture unit. Each test
 * writes shader files into a temporary data folder, made the working directory by the fixture,
 * then fetches them with getShader and binds and applies them. State is read back from GL: uniform
 * values, the samplers' units, and the textures bound on each unit. The fixture's destructor
 * unbinds the shader and clears the day clock, so no test leaves either behind for the next.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // uniform and texture state

#include <string>  // names and file contents
#include <vector>  // log lines

#include "LogCapture.h"     // the loading lines
#include "TempDataDir.h"    // a data folder with shader files
#include "TestImages.h"     // a texture named by a parameter
#include "engine/Engine.h"  // the engine's shader and texture managers

namespace {

// Every uniform is used, so that the program keeps it active.
const char kShaderFile[] =
    "strength\tfloat\tvalue\t0.25\n"
    "[VERTEX]\n"
    "uniform float strength; uniform float dayTime; uniform float dayPhase;\n"
    "uniform float fromSetting;\n"
    "void main() { gl_Position = ftransform();\n"
    "gl_FrontColor = vec4(strength, dayTime, dayPhase, fromSetting); }\n"
    "[FRAGMENT]\n"
    "uniform sampler2D diffuse; uniform sampler2D shadowMap;\n"
    "void main() { gl_FragColor = gl_Color * texture2D(diffuse, vec2(0.5))"
    " * texture2D(shadowMap, vec2(0.5)); }\n"
    "[PARAMETER]\n"
    "diffuse\ttex0\tvalue\tshader_diffuse.ppm\n"
    "shadowMap\ttex12\tvalue\tdefault\n"
    "fromSetting\tfloat\tsettings\tshader_test_strength\n"
    "dayTime\tfloat\tdefault\tDayTime\n"
    "dayPhase\tfloat\tdefault\tDayPhase\n"
    "too\tshort\n"
    "noSetting\tfloat\tsettings\n";

// Reads the uniform's current float value back from the program, so the name must be one the
// linked program keeps active.
float uniformValue(const Shader* shader, const char* name) {
    GLfloat value = -1;
    glGetUniformfv(shader->program, glGetUniformLocation(shader->program, name), &value);
    return value;
}

// Samplers hold a texture unit index, so they are read back with the integer query.
GLint samplerUnit(const Shader* shader, const char* name) {
    GLint value = -1;
    glGetUniformiv(shader->program, glGetUniformLocation(shader->program, name), &value);
    return value;
}

// Switches units to read the binding, then returns to unit 0, since the tests also check that the
// active unit is left at GL_TEXTURE0.
GLint boundOnUnit(GLenum unit) {
    glActiveTexture(unit);
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    glActiveTexture(GL_TEXTURE0);
    return name;
}

class ShaderManagerTest : public ::testing::Test {
protected:
    // dir is declared before inDir, so the folder exists before it becomes the working directory.
    // Resetting the bind cache keeps a texture id cached by an earlier test from skipping a bind
    // here.
    ShaderManagerTest() : inDir(dir.path()) { Texture::lastBoundId = 0; }
    ~ShaderManagerTest() override {
        ShaderManager::unbind();
        // The tests point the clock at their own local floats, which are gone once the test ends.
        engine.shaderManager.setDayClock(nullptr, nullptr);
    }

    ShaderManager& shaders = engine.shaderManager;
    TempDataDir dir;
    ScopedWorkingDir inDir;
};

}  // namespace

// kShaderFile yields six parameters: the line before [VERTEX] counts as one. The line with two
// fields and the settings line without a setting name are each logged and dropped, giving five log
// lines in all.
TEST_F(ShaderManagerTest, LoadsTheFileAndAppliesItsParameters) {
    dir.writeFile("data/shaders/params.shader", kShaderFile);
    dir.writeFile("data/textures/shader_diffuse.ppm", solidPpmImage(1, 1, 10, 20, 30));
    engine.settingManager.loadLines({"shader_test_strength\t0.75"});

    LogCapture log;
    Shader* shader = shaders.getShader("params.shader");
    // A second request returns the stored shader and logs nothing more.
    EXPECT_EQ(shaders.getShader("params.shader"), shader);
    ASSERT_EQ(log.lines().size(), 5u);
    EXPECT_EQ(log.lines()[0], "...... Loading Shader: params.shader");
    EXPECT_EQ(log.lines()[1].rfind("... Shader Compile Info: ", 0), 0u);
    EXPECT_EQ(log.lines()[2], "...... Loading Texture: shader_diffuse.ppm");
    EXPECT_NE(log.lines()[3].find("too\tshort"), std::string::npos);
    EXPECT_NE(log.lines()[4].find("noSetting"), std::string::npos);

    ASSERT_NE(shader->program, 0u);
    ASSERT_EQ(shader->parameters.size(), 6u);
    EXPECT_EQ(shader->parameters[0]->type, "float");  // the line before the first marker
    EXPECT_EQ(shader->parameters[3]->kind, "value");
    // Parameter 3 is fromSetting: at load its kind "settings" is turned into "value" with the
    // setting's text, 0.75.
    EXPECT_EQ(shader->parameters[3]->value, "0.75");
    EXPECT_EQ(shader->parameters[2]->location, glGetUniformLocation(shader->program, "shadowMap"));

    // The setting is read once, at load time.
    engine.settingManager.loadLines({"shader_test_strength\t0.5"});
    // The day clock is read through these pointers; dayTime and dayPhase parameters of kind
    // "default" take their values from it.
    const float clock[2] = {12.5f, 1.0f};
    shaders.setDayClock(&clock[0], &clock[1]);
    // shadowMap is "value default" on unit 12, so applying it must leave this texture bound there.
    Texture* unitTwelveTexture = engine.textureManager.createEmptyTexture("ShaderUnit12");
    glActiveTexture(GL_TEXTURE12);
    glBindTexture(GL_TEXTURE_2D, unitTwelveTexture->id);
    glActiveTexture(GL_TEXTURE0);

    // diffuse loads shader_diffuse.ppm onto unit 0; shadowMap only sets its sampler to 12.
    shader->bind();
    shader->applyParameters();
    EXPECT_FLOAT_EQ(uniformValue(shader, "strength"), 0.25f);
    EXPECT_FLOAT_EQ(uniformValue(shader, "fromSetting"), 0.75f);
    EXPECT_FLOAT_EQ(uniformValue(shader, "dayTime"), 12.5f);
    EXPECT_FLOAT_EQ(uniformValue(shader, "dayPhase"), 1.0f);
    EXPECT_EQ(samplerUnit(shader, "diffuse"), 0);
    EXPECT_EQ(samplerUnit(shader, "shadowMap"), 12);
    GLint activeUnit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    EXPECT_EQ(activeUnit, GL_TEXTURE0);
    EXPECT_EQ(boundOnUnit(GL_TEXTURE0),
              static_cast<GLint>(engine.textureManager.getTexture("shader_diffuse.ppm")->id));
    EXPECT_EQ(boundOnUnit(GL_TEXTURE12), static_cast<GLint>(unitTwelveTexture->id));

    // Values are read afresh at every application.
    shader->parameters[0]->value = "2.5 and more";
    // "2.5 and more" reads as its leading number, 2.5; "none" has no number and reads as 0.
    shader->applyParameters();
    EXPECT_FLOAT_EQ(uniformValue(shader, "strength"), 2.5f);
    shader->parameters[0]->value = "none";
    shader->applyParameters();
    EXPECT_FLOAT_EQ(uniformValue(shader, "strength"), 0.0f);
    // Unbinds unit 12 so the test texture stays off the unit for later tests.
    glActiveTexture(GL_TEXTURE12);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

// Kind "default" on a texture parameter empties the unit instead of loading the named file: the
// texture bound on unit 3 beforehand is replaced by 0, and anything.png is never loaded.
TEST_F(ShaderManagerTest, OtherTextureKindsLeaveTheUnitEmpty) {
    dir.writeFile("data/shaders/empty_unit.shader",
                  "[VERTEX]\nvoid main() { gl_Position = ftransform(); }\n"
                  "[FRAGMENT]\nuniform sampler2D detail;\n"
                  "void main() { gl_FragColor = texture2D(detail, vec2(0.5)); }\n"
                  "[PARAMETER]\ndetail\ttex3\tdefault\tanything.png\n");
    Shader* shader = shaders.getShader("empty_unit.shader");
    Texture* before = engine.textureManager.createEmptyTexture("ShaderUnit3");
    glActiveTexture(GL_TEXTURE3);
    before->bind();
    glActiveTexture(GL_TEXTURE0);
    shader->bind();
    shader->applyParameters();
    EXPECT_EQ(boundOnUnit(GL_TEXTURE3), 0);
    EXPECT_EQ(samplerUnit(shader, "detail"), 3);
    EXPECT_FALSE(engine.textureManager.exists("anything.png"));
}

// A number with text in it is named once, when the file is read, with its
// line; every application uses what the line says it reads as.
TEST_F(ShaderManagerTest, NumbersThatAreNotTheirNumberAloneAreNamedOnceAtLoad) {
    // Each case is written to its own file, so every shader is loaded afresh and logs its own
    // message.
    const struct {
        const char* value;
        float reads;
        const char* said;  // null: nothing
    } cases[] = {
        {"0.3O", 0.3f, "has \"O\" after its number; it reads as 0.3"},
        {"0.5", 0.5f, nullptr},
        {"abc", 0.0f, "is not a number; it reads as 0"},
        {"1e39", 0.0f, "is beyond the range of numbers; it reads as 0"},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Names run number1.shader to number4.shader; a shared name would return the first file's
        // cached shader.
        const std::string name = "number" + std::to_string(++file) + ".shader";
        dir.writeFile("data/shaders/" + name,
                      std::string("[VERTEX]\nuniform float strength;\n"
                                  "void main() { gl_Position = ftransform();\n"
                                  "gl_FrontColor = vec4(strength); }\n"
                                  "[FRAGMENT]\nvoid main() { gl_FragColor = gl_Color; }\n"
                                  "[PARAMETER]\nstrength\tfloat\tvalue\t") +
                          c.value + "\n");
        LogCapture log;
        Shader* shader = shaders.getShader(name);
        ASSERT_NE(shader->program, 0u);
        shader->bind();
        // Three applications must log nothing further, since the message is given at load only.
        for (int use = 0; use < 3; ++use) {
            shader->applyParameters();
        }
        EXPECT_FLOAT_EQ(uniformValue(shader, "strength"), c.reads);
        std::vector<std::string> said;
        for (const std::string& line : log.lines()) {
            if (line.find("strength") != std::string::npos) {
                said.push_back(line);
            }
        }
        const std::vector<std::string> expected =
            c.said == nullptr ? std::vector<std::string>{}
                              : std::vector<std::string>{"... data/shaders/" + name +
                                                         ", line 8: strength \"" + c.value +
                                                         "\" " + c.said};
        EXPECT_EQ(said, expected);
    }
}

// Both a file that fails to compile and a file that does not exist are stored with program 0, so a
// second request does not try again.
TEST_F(ShaderManagerTest, BrokenAndMissingFilesAreStoredWithoutAProgram) {
    // The error stands on the fourth line of the file, the third of the
    // vertex section.
    dir.writeFile("data/shaders/broken.shader",
                  "[VERTEX]\nvoid main() {\ngl_Position = ftransform();\nthis is not glsl;\n}\n"
                  "[FRAGMENT]\nvoid main() { gl_FragColor = vec4(1.0); }\n"
                  "[PARAMETER]\nstrength\tfloat\tvalue\t0.5\n");
    LogCapture log;
    Shader* broken = shaders.getShader("broken.shader");
    Shader* missing = shaders.getShader("missing.shader");
    EXPECT_TRUE(shaders.exists("broken.shader"));
    EXPECT_TRUE(shaders.exists("missing.shader"));
    EXPECT_EQ(broken->program, 0u) << "drawn without a shader, not with a broken one";
    EXPECT_EQ(missing->program, 0u);
    ASSERT_EQ(broken->parameters.size(), 1u) << "users may still address the parameters";
    // Only broken.shader reaches the compiler; the missing file stops at the failed read.
    EXPECT_EQ(log.count("... Shader Compile Info: "), 1) << "nothing compiled for a missing file";
    EXPECT_EQ(log.count("... Shader broken.shader does not compile or link: its models are drawn "
                        "without a shader"),
              1);
    EXPECT_EQ(log.count("Could not open file: data/shaders/missing.shader"), 1);
    EXPECT_EQ(log.count("... Shader missing.shader"), 0);
    const int vertexMessages = log.count("... Shader broken.shader, [VERTEX] does not compile: ");
    EXPECT_GE(vertexMessages, 1);
    EXPECT_EQ(log.count("... Shader broken.shader, [FRAGMENT]"), 0);
    bool pointsAtTheLine = false;
    for (const std::string& line : log.lines()) {
        pointsAtTheLine = pointsAtTheLine || (line.find("error") != std::string::npos &&
                                                  line.find("(file line 4)") != std::string::npos);
    }
    EXPECT_TRUE(pointsAtTheLine) << "the compiler's message names the file line";

    // Binding program 0 leaves the fixed pipeline current, and applying must set no uniform, which
    // would raise a GL error without a program.
    broken->bind();
    broken->applyParameters();
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "no uniform set without a program";
}

TEST_F(ShaderManagerTest, TextureUnitsTheGlLacksAreSkipped) {
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    // Unit 999 must lie beyond the GL's units for parameter b to be skipped.
    ASSERT_LT(units, 999);
    // Units run from 0 to units - 1: with 32 units, tex32 (c) and tex999 (b) are skipped, while
    // tex1 (a) and tex31 (d) are kept.
    dir.writeFile("data/shaders/units.shader",
                  "[VERTEX]\nvoid main() { gl_Position = ftransform(); }\n"
                  "[FRAGMENT]\nuniform sampler2D a; uniform sampler2D b;\n"
                  "void main() { gl_FragColor = texture2D(a, vec2(0.5)) + texture2D(b, vec2(0.5)); }\n"
                  "[PARAMETER]\na\ttex1\tvalue\tdefault\n"
                  "b\ttex999\tvalue\tdefault\n"
                  "c\ttex" + std::to_string(units) + "\tvalue\tdefault\n"
                  "d\ttex" + std::to_string(units - 1) + "\tvalue\tdefault\n");
    LogCapture log;
    Shader* shader = shaders.getShader("units.shader");
    ASSERT_EQ(shader->parameters.size(), 2u);
    EXPECT_EQ(shader->parameters[0]->type, "tex1");
    EXPECT_EQ(shader->parameters[1]->type, "tex" + std::to_string(units - 1));
    EXPECT_EQ(log.count("... Skipping parameter b of units.shader: texture unit 999, the GL has " +
                        std::to_string(units)),
              1);
    EXPECT_EQ(log.count("... Skipping parameter c of units.shader"), 1);
    // Drains errors left by earlier calls, so the check below sees only those raised by bind and
    // applyParameters.
    while (glGetError() != GL_NO_ERROR) {
    }
    shader->bind();
    shader->applyParameters();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ShaderManager::unbind();
}

// The empty name stands for drawing without a shader: it returns a shader with program 0 and no
// parameters, adds no entry to the store, and logs nothing, even through loadShader.
TEST_F(ShaderManagerTest, EmptyNameIsTheFixedPipelineAndLoadsNothing) {
    const size_t count = shaders.shaders.size();
    LogCapture log;
    Shader* first = shaders.getShader("");
    Shader* second = shaders.getShader("");
    shaders.loadShader("");
    EXPECT_EQ(first->program, 0u);
    EXPECT_TRUE(first->parameters.empty());
    EXPECT_EQ(second->program, 0u);
    EXPECT_EQ(shaders.shaders.size(), count);
    EXPECT_TRUE(log.lines().empty());
}

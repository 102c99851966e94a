#include "engine/ShaderManager.h"

#include <GL/glew.h>  // shader objects and extension flags

#include <cfloat>  // FLT_MAX
#include <cstdio>  // sscanf of compiler messages, snprintf
#include <vector>  // fields of a parameter line

#include "engine/Engine.h"      // logger, settings, texture manager, file reader
#include "engine/SourceLine.h"  // the parameter line being read

namespace {

const char kShaderFolder[] = "data/shaders/";

GLhandleARB compile(GLhandleARB object, const std::string& source) {
    const GLcharARB* text = source.c_str();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSourceARB(object, 1, &text, &length);
    glCompileShaderARB(object);
    return object;
}

std::string infoLog(GLhandleARB object) {
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length <= 0) {
        return std::string();
    }
    std::vector<GLcharARB> text(static_cast<size_t>(length) + 1, '\0');
    glGetInfoLogARB(object, length, nullptr, text.data());
    return text.data();
}

bool objectStatus(GLhandleARB object, GLenum status) {
    GLint value = GL_FALSE;
    glGetObjectParameterivARB(object, status, &value);
    return value == GL_TRUE;
}

// The file line that a compiler message points at. The file's lines are
// joined into one source line, so the compiler's line number says nothing;
// its column, "0:1(57)" as Mesa writes it, does. 0 when the message has no
// column inside the source.
int messageFileLine(const std::string& message, const std::string& source,
                    const std::vector<ShaderFile::LineStart>& starts) {
    int sourceString = 0;
    int line = 0;
    int column = 0;
    if (std::sscanf(message.c_str(), "%d:%d(%d)", &sourceString, &line, &column) != 3 ||
        line != 1 || column < 1 || static_cast<size_t>(column) > source.size()) {
        return 0;
    }
    return ShaderFile::fileLineAt(starts, static_cast<size_t>(column - 1));
}

// Logs the compiler's own messages of a section that did not compile, one
// line each, with the file line they point at where it can be told.
void logCompileFailure(const std::string& shaderName, const char* section, GLhandleARB object,
                       const std::string& source,
                       const std::vector<ShaderFile::LineStart>& starts) {
    std::vector<std::string> messages;
    StringUtility::split(infoLog(object), messages, "\n");
    if (messages.empty()) {
        messages.push_back("no message from the compiler");
    }
    for (const std::string& message : messages) {
        const int fileLine = messageFileLine(message, source, starts);
        if (fileLine > 0) {
            engine.logger.logMessage("... Shader %s, %s does not compile: %s (file line %d)",
                                     shaderName.c_str(), section, message.c_str(), fileLine);
        } else {
            engine.logger.logMessage("... Shader %s, %s does not compile: %s", shaderName.c_str(),
                                     section, message.c_str());
        }
    }
}

// The number of texture units the GL offers to shaders.
int textureUnitCount() {
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    return units;
}

}  // namespace

void ShaderManager::init() {
    engine.logger.logMessage("Initiating Shader Manager");
    if (!GLEW_ARB_vertex_shader) {
        engine.logger.logMessage("System doesn't support ARB_vertex_shader extension");
    }
}

bool ShaderManager::exists(std::string name) {
    return shaders.count(name) != 0;
}

Shader* ShaderManager::getShader(std::string name) {
    if (name.empty()) {
        return &emptyShader;
    }
    // The render queue asks for every shaded model's shader each pass: a
    // known name costs one lookup.
    auto found = shaders.find(name);
    if (found == shaders.end()) {
        loadShader(name);
        found = shaders.find(name);
    }
    return found->second.get();
}

void ShaderManager::loadShader(std::string name) {
    if (name.empty() || exists(name)) {
        return;
    }
    auto shader = std::make_unique<Shader>();
    engine.logger.logMessage("...... Loading Shader: %s", name.c_str());
    // A file that cannot be read (logged by the path check or the reader)
    // gives a shader without a program, as the empty name does.
    const std::string path = engine.ioUtility.dataPath(kShaderFolder, name);
    const std::vector<std::string> lines =
        path.empty() ? std::vector<std::string>() : engine.ioUtility.readLines(path);
    if (!lines.empty()) {
        const ShaderFile file = ShaderFile::parse(lines);
        shader->program = buildProgram(name, file);
        for (size_t i = 0; i < file.parameterLines.size(); ++i) {
            const SourceLine where(path, file.parameterLineNumbers[i]);
            std::unique_ptr<ShaderParameter> parameter =
                parseParameter(name, shader->program, file.parameterLines[i]);
            if (parameter) {
                shader->parameters.push_back(std::move(parameter));
            }
        }
    }
    shaders[name] = std::move(shader);
}

unsigned int ShaderManager::buildProgram(const std::string& name, const ShaderFile& file) {
    const GLhandleARB vertexObject =
        compile(glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB), file.vertexSource);
    const GLhandleARB fragmentObject =
        compile(glCreateShader(GL_FRAGMENT_SHADER), file.fragmentSource);
    const bool vertexCompiled = objectStatus(vertexObject, GL_OBJECT_COMPILE_STATUS_ARB);
    const bool fragmentCompiled = objectStatus(fragmentObject, GL_OBJECT_COMPILE_STATUS_ARB);
    if (!vertexCompiled) {
        logCompileFailure(name, "[VERTEX]", vertexObject, file.vertexSource, file.vertexLines);
    }
    if (!fragmentCompiled) {
        logCompileFailure(name, "[FRAGMENT]", fragmentObject, file.fragmentSource,
                          file.fragmentLines);
    }
    const GLhandleARB program = glCreateProgramObjectARB();
    glAttachObjectARB(program, vertexObject);
    glAttachObjectARB(program, fragmentObject);
    glLinkProgramARB(program);
    engine.logger.logMessage("... Shader Compile Info: %s", infoLog(program).c_str());
    if (vertexCompiled && fragmentCompiled && objectStatus(program, GL_OBJECT_LINK_STATUS_ARB)) {
        return program;
    }
    // A broken program draws red or unlit; no program draws as the
    // fixed-function pipeline does for models without a shader.
    engine.logger.logMessage("... Shader %s does not compile or link: its models are drawn "
                             "without a shader",
                             name.c_str());
    glDeleteObjectARB(program);
    glDeleteObjectARB(vertexObject);
    glDeleteObjectARB(fragmentObject);
    return 0;
}

std::unique_ptr<ShaderParameter> ShaderManager::parseParameter(const std::string& shaderName,
                                                               unsigned int program,
                                                               const std::string& line) {
    std::vector<std::string> fields;
    StringUtility::split(line, fields, "\t");
    const bool fromSettings = fields.size() >= 3 && fields[2] == "settings";
    if (fields.size() < 3 || (fromSettings && fields.size() < 4)) {
        engine.logger.logMessage("... Skipping incomplete parameter line of %s: %s",
                                 shaderName.c_str(), line.c_str());
        return nullptr;
    }
    if (fields[1].rfind("tex", 0) == 0) {
        const int unit = Shader::textureUnit(fields[1]);
        const int units = textureUnitCount();
        if (unit >= units) {
            engine.logger.logMessage("... Skipping parameter %s of %s: texture unit %d, the GL "
                                     "has %d",
                                     fields[0].c_str(), shaderName.c_str(), unit, units);
            return nullptr;
        }
    }
    auto parameter = std::make_unique<ShaderParameter>();
    parameter->location = program == 0 ? -1 : glGetUniformLocation(program, fields[0].c_str());
    parameter->type = fields[1];
    if (fromSettings) {
        parameter->kind = "value";
        parameter->value = engine.settingManager.getString(fields[3]);
    } else {
        parameter->kind = fields[2];
        parameter->value = fields.size() >= 4 ? fields[3] : std::string();
    }
    if (parameter->type.rfind("float", 0) == 0 && parameter->kind == "value" && !fromSettings &&
        !parameter->value.empty()) {
        checkNumber(shaderName, fields[0], *parameter);
    }
    // Textures named here load now, before the first frame that applies them.
    if (parameter->type.rfind("tex", 0) == 0 && parameter->kind == "value" &&
        parameter->value != "default") {
        engine.textureManager.getTexture(parameter->value);
    }
    return parameter;
}

void ShaderManager::checkNumber(const std::string& shaderName, const std::string& uniform,
                                ShaderParameter& parameter) {
    const StringUtility::NumberField field =
        StringUtility::readNumberField(parameter.value, FLT_MAX);
    if (field.fault.empty()) {
        return;
    }
    const std::string where = SourceLine::describe(shaderName.c_str());
    engine.logger.logMessage("... %s: %s \"%s\" %s", where.c_str(), uniform.c_str(),
                             parameter.value.c_str(), field.fault.c_str());
    // Every application reads the value as the line says.
    char number[32];
    std::snprintf(number, sizeof number, "%.9g", field.value);
    parameter.value = number;
}

void ShaderManager::unbind() {
    glUseProgramObjectARB(0);
}

void ShaderManager::setDayClock(const float* time, const float* phase) {
    dayTime = time;
    dayPhase = phase;
}

float ShaderManager::getDayTime() const {
    return dayTime != nullptr ? *dayTime : 0.0f;
}

float ShaderManager::getDayPhase() const {
    return dayPhase != nullptr ? *dayPhase : 0.0f;
}

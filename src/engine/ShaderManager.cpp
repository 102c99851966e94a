#include "engine/ShaderManager.h"

#include <GL/glew.h>  // shader objects and extension flags

#include <vector>  // fields of a parameter line

#include "engine/Engine.h"      // logger, settings, texture manager, file reader
#include "engine/ShaderFile.h"  // the file's sections

namespace {

const char kShaderFolder[] = "data/shaders/";

GLhandleARB compile(GLhandleARB object, const std::string& source) {
    const GLcharARB* text = source.c_str();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSourceARB(object, 1, &text, &length);
    glCompileShaderARB(object);
    return object;
}

std::string programInfoLog(GLhandleARB program) {
    GLint length = 0;
    glGetObjectParameterivARB(program, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length <= 0) {
        return std::string();
    }
    std::vector<GLcharARB> text(static_cast<size_t>(length) + 1, '\0');
    glGetInfoLogARB(program, length, nullptr, text.data());
    return text.data();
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
    const ShaderFile file = ShaderFile::parse(engine.ioUtility.readLines(kShaderFolder + name));

    const GLhandleARB vertexObject =
        compile(glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB), file.vertexSource);
    const GLhandleARB fragmentObject =
        compile(glCreateShader(GL_FRAGMENT_SHADER), file.fragmentSource);
    shader->program = glCreateProgramObjectARB();
    glAttachObjectARB(shader->program, vertexObject);
    glAttachObjectARB(shader->program, fragmentObject);
    glLinkProgramARB(shader->program);
    engine.logger.logMessage("... Shader Compile Info: %s", programInfoLog(shader->program).c_str());

    for (const std::string& line : file.parameterLines) {
        std::unique_ptr<ShaderParameter> parameter = parseParameter(name, shader->program, line);
        if (parameter) {
            shader->parameters.push_back(std::move(parameter));
        }
    }
    shaders[name] = std::move(shader);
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
    auto parameter = std::make_unique<ShaderParameter>();
    parameter->location = glGetUniformLocation(program, fields[0].c_str());
    parameter->type = fields[1];
    if (fromSettings) {
        parameter->kind = "value";
        parameter->value = engine.settingManager.getString(fields[3]);
    } else {
        parameter->kind = fields[2];
        parameter->value = fields.size() >= 4 ? fields[3] : std::string();
    }
    // Textures named here load now, before the first frame that applies them.
    if (parameter->type.rfind("tex", 0) == 0 && parameter->kind == "value" &&
        parameter->value != "default") {
        engine.textureManager.getTexture(parameter->value);
    }
    return parameter;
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

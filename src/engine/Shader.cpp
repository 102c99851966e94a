/*
 * Sets the uniforms of a bound shader at draw time. applyParameters sends each parameter, by the
 * prefix of its type, to the texture path or the float path, and both write through the location
 * the parameter already holds. Textures come from the engine's texture manager and the day values
 * from the shader manager's clock, read afresh at every call.
 */
#include "engine/Shader.h"

#include <GL/glew.h>  // shader objects and uniforms

#include <cctype>  // isdigit

#include "engine/Engine.h"         // texture manager and the day clock
#include "engine/StringUtility.h"  // numbers from text

namespace {

bool beginsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

int Shader::textureUnit(const std::string& type) {
    int unit = 0;
    // Reads only the characters at positions 3 to 5 and stops at the first non-digit: "tex12"
    // gives 12, "tex1234" gives 123, "texture" gives 0.
    for (size_t k = 3; k < type.size() && k < 6 && std::isdigit(static_cast<unsigned char>(type[k]));
         ++k) {
        unit = unit * 10 + (type[k] - '0');
    }
    return unit;
}

void Shader::bind() {
    glUseProgramObjectARB(program);
}

void Shader::applyParameters() {
    if (program == 0) {
        return;
    }
    for (const std::unique_ptr<ShaderParameter>& parameter : parameters) {
        if (beginsWith(parameter->type, "tex")) {
            applyTexture(*parameter);
        } else if (beginsWith(parameter->type, "float")) {
            applyFloat(*parameter);
        }
    }
}

void Shader::applyTexture(const ShaderParameter& parameter) {
    const int unit = textureUnit(parameter.type);
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    const std::string textureName = parameter.kind == "value" ? parameter.value : std::string();
    // With "default" no bind is made here, so the unit keeps whatever texture is already bound on
    // it.
    if (textureName != "default") {
        engine.textureManager.getTexture(textureName)->bind();
    }
    glUniform1i(parameter.location, unit);
    // Leaves unit 0 active for the code that binds textures after this.
    glActiveTexture(GL_TEXTURE0);
}

void Shader::applyFloat(const ShaderParameter& parameter) {
    if (parameter.kind == "value") {
        glUniform1f(parameter.location,
                    static_cast<float>(StringUtility::leadingDouble(parameter.value.c_str())));
    } else if (parameter.kind == "default" && parameter.value == "DayTime") {
        glUniform1f(parameter.location, engine.shaderManager.getDayTime());
    } else if (parameter.kind == "default" && parameter.value == "DayPhase") {
        glUniform1f(parameter.location, engine.shaderManager.getDayPhase());
    }
}

#ifndef ENGINE_SHADER_H
#define ENGINE_SHADER_H

#include <memory>  // owned parameters
#include <string>  // parameter types
#include <vector>  // the parameters in file order

#include "engine/ShaderParameter.h"  // uniform values

// A linked GLSL program and the parameters that set its uniforms. Owned by
// the shader manager; lives until the process ends.
class Shader {
public:
    unsigned int program = 0;  // 0 selects the fixed-function pipeline
    // The parameter lines of the file in file order; users may change the
    // values at run time.
    std::vector<std::unique_ptr<ShaderParameter>> parameters;

    void bind();

    // Sets every uniform from its parameter; the shader must be bound.
    //   "tex" N, kind "value", a texture name: that texture on unit N, uniform N;
    //   "tex" N, kind "value", "default": no bind, uniform N;
    //   "tex" N, any other kind: unit N left without a texture, uniform N;
    //   "float...", kind "value": the leading number of the value;
    //   "float...", kind "default": the day clock for "DayTime" and "DayPhase".
    // Any other parameter leaves its uniform alone. Unit 0 is active after.
    // A shader without a program (its file did not compile or link) sets
    // nothing: its models are drawn by the fixed-function pipeline.
    void applyParameters();

    // The texture unit of a "tex" type: the leading decimal digits among the
    // (at most) three characters after "tex"; none gives 0.
    static int textureUnit(const std::string& type);

private:
    static void applyTexture(const ShaderParameter& parameter);
    static void applyFloat(const ShaderParameter& parameter);
};

#endif

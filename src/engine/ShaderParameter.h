#ifndef ENGINE_SHADERPARAMETER_H
#define ENGINE_SHADERPARAMETER_H

#include <string>  // type, kind and value texts

// One parameter line of a shader file: how a uniform gets its value each
// time the shader is applied. The value is kept as text and converted at
// every application, so a user (the water) can change it by rewriting it.
class ShaderParameter {
public:
    int location = -1;  // the uniform's location; -1 when the program has no such uniform
    std::string type;   // "float..." or "tex" followed by a texture unit number
    std::string kind;   // "value" or "default" (a "settings" line is stored as "value")
    std::string value;  // a number, a texture name, "default", "DayTime" or "DayPhase"
};

#endif

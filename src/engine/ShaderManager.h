#ifndef ENGINE_SHADERMANAGER_H
#define ENGINE_SHADERMANAGER_H

#include <map>     // shaders by file name
#include <memory>  // owned shaders
#include <string>  // names

#include "engine/Shader.h"      // what it hands out
#include "engine/ShaderFile.h"  // a file's sections

// Loads GLSL programs from shader files in "data/shaders/" on the first
// request and keeps each under its file name until the process ends.
class ShaderManager {
public:
    std::map<std::string, std::unique_ptr<Shader>> shaders;

    // Logs its start and whether the system lacks vertex shaders; start-up
    // goes on either way. Needs the GL context and GLEW.
    void init();
    bool exists(std::string name);

    // The shader of that name, loaded on the first request. The empty name
    // gives a shared shader with program 0 that is not stored.
    Shader* getShader(std::string name);
    // Compiles, links and stores the shader file of that name, logging the
    // program's info log. A section that does not compile logs the
    // compiler's messages with the file lines they point at; a shader that
    // does not compile or link, or whose file cannot be read, is stored
    // without a program (0), so that its models are drawn without a shader. A parameter naming a texture unit
    // the GL does not have is logged and left out. Does nothing for the
    // empty name or a name already stored.
    void loadShader(std::string name);

    // Back to the fixed-function pipeline.
    static void unbind();

    // The day clock that "DayTime" and "DayPhase" parameters read: the
    // lighting hands over its two fields when it starts. Until then both
    // read 0.
    void setDayClock(const float* time, const float* phase);
    float getDayTime() const;
    float getDayPhase() const;

private:
    // The linked program of a shader file; 0 (and the compiler's and
    // linker's messages in the log) when it does not compile or link.
    static unsigned int buildProgram(const std::string& name, const ShaderFile& file);
    // A parameter from one parameter line; null (and a log line) for a line
    // without its required fields.
    static std::unique_ptr<ShaderParameter> parseParameter(const std::string& shaderName,
                                                            unsigned int program,
                                                            const std::string& line);
    // A number of a float parameter line that is not its number alone gets
    // one log line naming the line that a SourceLine names, and the value
    // becomes the number it reads as.
    static void checkNumber(const std::string& shaderName, const std::string& uniform,
                            ShaderParameter& parameter);

    Shader emptyShader;
    const float* dayTime = nullptr;
    const float* dayPhase = nullptr;
};

#endif

#include "engine/ShaderFile.h"

ShaderFile ShaderFile::parse(const std::vector<std::string>& lines) {
    ShaderFile file;
    std::string section = "none";
    for (const std::string& line : lines) {
        if (line.empty()) {
            continue;
        }
        if (line == "[VERTEX]" || line == "[FRAGMENT]" || line == "[PARAMETER]") {
            section = line;
        } else if (section == "[VERTEX]") {
            file.vertexSource += line;
        } else if (section == "[FRAGMENT]") {
            file.fragmentSource += line;
        } else {
            file.parameterLines.push_back(line);
        }
    }
    return file;
}

/*
 * Sorts a shader file in one pass, keeping the current section by its marker text, and joins each
 * source while recording where every line begins. fileLineAt walks those records to turn a source
 * offset back into a file line.
 */
#include "engine/ShaderFile.h"

namespace {

void appendLine(std::string& source, std::vector<ShaderFile::LineStart>& starts,
                const std::string& line, int lineNumber) {
    starts.push_back({source.size(), lineNumber});
    source += line;
}

}  // namespace

ShaderFile ShaderFile::parse(const std::vector<std::string>& lines) {
    ShaderFile file;
    // No marker matches "none", so lines before the first marker take the parameter branch.
    std::string section = "none";
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int lineNumber = static_cast<int>(i + 1);
        if (line.empty()) {
            continue;
        }
        if (line == "[VERTEX]" || line == "[FRAGMENT]" || line == "[PARAMETER]") {
            section = line;
        } else if (section == "[VERTEX]") {
            appendLine(file.vertexSource, file.vertexLines, line, lineNumber);
        } else if (section == "[FRAGMENT]") {
            appendLine(file.fragmentSource, file.fragmentLines, line, lineNumber);
        } else {
            file.parameterLines.push_back(line);
            file.parameterLineNumbers.push_back(lineNumber);
        }
    }
    return file;
}

int ShaderFile::fileLineAt(const std::vector<LineStart>& starts, size_t offset) {
    int found = 0;
    for (const LineStart& start : starts) {
        if (start.offset > offset) {
            break;
        }
        found = start.line;
    }
    return found;
}

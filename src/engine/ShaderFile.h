#ifndef ENGINE_SHADERFILE_H
#define ENGINE_SHADERFILE_H

#include <string>  // sources and lines
#include <vector>  // the lines of a file

// A shader file sorted into its parts. A line that is exactly "[VERTEX]",
// "[FRAGMENT]" or "[PARAMETER]" starts that section (a section may come
// again and continues where it left off); empty lines are ignored. Source
// lines are joined with nothing between them, so sources hold statements,
// braces and block comments only: a line comment or a preprocessor line
// would swallow the rest. Every other line of the "[PARAMETER]" section, or
// before the first marker, is a parameter line.
class ShaderFile {
public:
    std::string vertexSource;
    std::string fragmentSource;
    std::vector<std::string> parameterLines;  // in file order

    static ShaderFile parse(const std::vector<std::string>& lines);
};

#endif

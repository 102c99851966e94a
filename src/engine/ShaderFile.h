#ifndef ENGINE_SHADERFILE_H
#define ENGINE_SHADERFILE_H

#include <cstddef>  // source offsets
#include <string>   // sources and lines
#include <vector>   // the lines of a file

// A shader file sorted into its parts. A line that is exactly "[VERTEX]",
// "[FRAGMENT]" or "[PARAMETER]" starts that section (a section may come
// again and continues where it left off); empty lines are ignored. Source
// lines are joined with nothing between them, so sources hold statements,
// braces and block comments only: a line comment or a preprocessor line
// would swallow the rest. Every other line of the "[PARAMETER]" section, or
// before the first marker, is a parameter line.
class ShaderFile {
public:
    // Where one file line begins inside a joined source.
    struct LineStart {
        size_t offset;  // of its first character in the source
        int line;       // in the file, counted from 1
    };

    std::string vertexSource;
    std::string fragmentSource;
    std::vector<std::string> parameterLines;  // in file order
    std::vector<int> parameterLineNumbers;    // of each in the file, from 1
    // The file lines of each source in source order, so that a compiler's
    // column inside the one joined line can be traced to the file.
    std::vector<LineStart> vertexLines;
    std::vector<LineStart> fragmentLines;

    static ShaderFile parse(const std::vector<std::string>& lines);

    // The file line holding the character at offset of a source whose lines
    // begin as starts says (offset lies inside the source); 0 when no line
    // begins at or before it.
    static int fileLineAt(const std::vector<LineStart>& starts, size_t offset);
};

#endif

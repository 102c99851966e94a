/*
 * The live SourceLine objects form a stack linked through outer, with the static innermost as its
 * top.
 */
#include "engine/SourceLine.h"

#include <utility>  // std::move

const SourceLine* SourceLine::innermost = nullptr;

SourceLine::SourceLine(std::string fileName, int lineNumber)
    : file(std::move(fileName)), number(lineNumber), outer(innermost) {
    innermost = this;
}

SourceLine::~SourceLine() {
    // Restores the enclosing line, so objects must end in the reverse order of their creation.
    innermost = outer;
}

std::string SourceLine::describe(const char* outsideReaders) {
    if (innermost == nullptr) {
        return outsideReaders;
    }
    return innermost->file + ", line " + std::to_string(innermost->number);
}

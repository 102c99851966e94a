#ifndef ENGINE_SOURCELINE_H
#define ENGINE_SOURCELINE_H

#include <string>  // the file's name

// The data file line that a reader is handling, named in the log lines of
// helpers that see only a piece of it (a transform text). A reader names
// its line for the lifetime of the object; an inner object hides the outer
// one until it ends. Only the main thread reads data files.
class SourceLine {
public:
    SourceLine(std::string file, int number);
    ~SourceLine();
    SourceLine(const SourceLine&) = delete;
    SourceLine& operator=(const SourceLine&) = delete;

    // "data/entities.ini, line 12" for the innermost line; outside every
    // reader, the text given.
    static std::string describe(const char* outsideReaders);

private:
    std::string file;
    int number;
    const SourceLine* outer;

    static const SourceLine* innermost;
};

#endif

#ifndef PLATFORM_FBXASCIIREADER_H
#define PLATFORM_FBXASCIIREADER_H

#include <cstddef>      // size_t
#include <cstdint>      // int64_t
#include <string>       // the reason of a refusal
#include <string_view>  // tokens inside the text
#include <vector>       // a run of numbers

#include "platform/FbxDocument.h"  // the result

namespace platform {

// Reads ASCII FBX files of versions 6 and 7: lines "Name: value, value"
// with an optional nested block in braces, ";" comments, values that go on
// over a line end after or before a comma (FBX 6 arrays) or start on the
// line after the name, and FBX 7 arrays written as "Name: *count { a: values
// }". Numbers read as int64 when they are whole, as double otherwise; a run
// of numbers becomes one array. Infinity and NaN may be written as C
// libraries on Windows print them ("1.#INF", "-1.#IND"). A token that starts
// like a number but is none, and an array of another length than its
// "*count", refuse the file.
class FbxAsciiReader {
public:
    // Parses the text into document. False, with the reason and its line in
    // getError(), when it is not well-formed.
    bool read(const char* data, size_t size, FbxDocument& document);
    const std::string& getError() const;

private:
    // The numbers met since the last text value, kept as integers until
    // the first one that is not whole.
    struct NumberRun {
        std::vector<int64_t> integers;
        std::vector<double> reals;
        bool whole = true;
    };

    bool readRecordList(std::vector<FbxRecord>& records, int depth, bool nested);
    bool readRecord(FbxRecord& record, int depth);
    bool readValues(FbxRecord& record, int64_t& declaredCount);
    bool readQuoted(std::string& text);
    bool atValuesOnNextLine();
    bool atValueContinuation();
    std::string_view readToken();
    static bool addNumber(std::string_view token, NumberRun& run);
    static void flushNumbers(NumberRun& run, FbxRecord& record);
    void skipBlanks();
    void skipBlanksAndLines();
    bool fail(const std::string& reason);

    const char* cursor = nullptr;
    const char* end = nullptr;
    int line = 1;
    std::string error;
};

}  // namespace platform

#endif

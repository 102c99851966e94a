#ifndef PLATFORM_FBXASCIIREADER_H
#define PLATFORM_FBXASCIIREADER_H

#include <cstddef>      // size_t
#include <cstdint>      // int32_t, int64_t
#include <string>       // the reason of a refusal
#include <string_view>  // tokens inside the text
#include <vector>       // a run of numbers

#include "platform/FbxDocument.h"  // the result
#include "platform/MappedFile.h"   // the pages to give back

namespace platform {

// Reads ASCII FBX files of versions 6 and 7: lines "Name: value, value"
// with an optional nested block in braces, ";" comments, values that go on
// over a line end after or before a comma (FBX 6 arrays) or start on the
// line after the name, and FBX 7 arrays written as "Name: *count { a: values
// }". Numbers read as integers when they are whole (int32 arrays where they
// fit), as doubles otherwise; a run of numbers becomes one array. NaN and
// infinity may be written as C libraries print them ("nan", "-inf",
// "infinity", "snan", "nan(ind)", and on Windows "1.#INF", "-1.#IND",
// "1.#QNAN", "1.#NAN"), and a number beyond the range of doubles reads as
// infinity. A token that starts like a number but is none, and an array of
// another length than its "*count", refuse the file. An array takes memory
// for the values its text holds, whatever its count claims.
class FbxAsciiReader {
public:
    // Keeps real arrays as floats (FbxProperty::floats) rather than doubles.
    void setRealArraysAsFloats(bool asFloats);

    // Parses the text into document. False, with the reason and its line in
    // getError(), when it is not well-formed. When the text is that of
    // source, the reader gives back the pages it has passed.
    bool read(const char* data, size_t size, FbxDocument& document, MappedFile* source = nullptr);
    const std::string& getError() const;

private:
    // The numbers met since the last text value: int32 while they fit,
    // int64 once one does not, reals (doubles or floats) once one is not
    // whole. The first number is kept exactly, for a run of one.
    class NumberRun {
    public:
        enum class Kind { Int32, Int64, Real };

        explicit NumberRun(bool realsAsFloats);
        size_t size() const;
        void reserve(size_t capacity);
        void addInteger(int64_t value);
        void addReal(double value);
        // Moves the run into record as one value and empties it.
        void flushInto(FbxRecord& record);

    private:
        void becomeReal();

        bool asFloats;
        Kind kind = Kind::Int32;
        size_t count = 0;
        size_t reserved = 0;
        int64_t firstInteger = 0;
        double firstReal = 0.0;
        std::vector<int32_t> int32s;
        std::vector<int64_t> int64s;
        std::vector<double> reals;
        std::vector<float> floats;
    };

    bool readRecordList(std::vector<FbxRecord>& records, int depth, bool nested);
    bool readRecord(FbxRecord& record, int depth);
    bool readValues(FbxRecord& record, int64_t& declaredCount);
    bool readArrayBlock(FbxRecord& record, int64_t declaredCount);
    bool readArrayNumber(const char* close, NumberRun& run);
    bool readQuoted(std::string& text);
    bool atValuesOnNextLine();
    bool atValueContinuation();
    std::string_view readToken();
    bool addNumber(std::string_view token, NumberRun& run);
    void skipBlanks();
    void skipBlanksAndLines();
    void releasePassedText();
    bool fail(const std::string& reason);

    bool realsAsFloats = false;
    MappedFile* source = nullptr;
    const char* begin = nullptr;
    const char* releasedUpTo = nullptr;
    const char* cursor = nullptr;
    const char* end = nullptr;
    int line = 1;
    std::string error;
};

}  // namespace platform

#endif

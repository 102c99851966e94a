#include "platform/FbxAsciiReader.h"

#include <algorithm>  // std::equal
#include <charconv>   // std::from_chars: locale-free number parsing
#include <climits>    // INT_MAX
#include <cstring>    // std::strchr
#include <utility>    // std::move

namespace platform {
namespace {

// Real files nest a handful of levels; the bound keeps crafted files from
// exhausting the stack.
const int kMaxDepth = 256;

// Characters that end a name, a bare word or a number.
const char kDelimiters[] = " \t\r\n,:;{}\"";

bool isDelimiter(char c) {
    return c == '\0' || std::strchr(kDelimiters, c) != nullptr;
}

// The only escape of FBX texts: a double quote is written "&quot;".
std::string unescapeQuotes(std::string text) {
    const std::string escape = "&quot;";
    size_t at = 0;
    while ((at = text.find(escape, at)) != std::string::npos) {
        text.replace(at, escape.size(), "\"");
        ++at;
    }
    return text;
}

// FBX 7 writes arrays as "Name: *count { a: values }"; the values belong to
// the record itself, as in binary files.
void hoistArray(FbxRecord& record) {
    for (size_t i = 0; i < record.children.size(); ++i) {
        if (record.children[i].name == "a") {
            record.properties = std::move(record.children[i].properties);
            record.children.erase(record.children.begin() + i);
            return;
        }
    }
}

int headerVersion(const std::vector<FbxRecord>& records) {
    for (const FbxRecord& record : records) {
        if (record.name != "FBXHeaderExtension") {
            continue;
        }
        const FbxRecord* version = record.findChild("FBXVersion");
        if (version == nullptr) {
            return 0;
        }
        const int64_t value = version->getInteger(0);
        return value < 0 || value > INT_MAX ? 0 : static_cast<int>(value);
    }
    return 0;
}

}  // namespace

bool FbxAsciiReader::read(const char* data, size_t size, FbxDocument& document) {
    cursor = data;
    end = data + size;
    line = 1;
    error.clear();
    document = FbxDocument();
    const char byteOrderMark[] = "\xEF\xBB\xBF";
    if (size >= 3 && std::equal(byteOrderMark, byteOrderMark + 3, data)) {
        cursor += 3;
    }
    if (!readRecordList(document.records, 0, false)) {
        document.records.clear();
        return false;
    }
    document.version = headerVersion(document.records);
    return true;
}

const std::string& FbxAsciiReader::getError() const {
    return error;
}

bool FbxAsciiReader::readRecordList(std::vector<FbxRecord>& records, int depth, bool nested) {
    for (;;) {
        skipBlanksAndLines();
        if (cursor == end) {
            return nested ? fail("missing \"}\"") : true;
        }
        if (*cursor == '}') {
            if (!nested) {
                return fail("unexpected \"}\"");
            }
            ++cursor;
            return true;
        }
        FbxRecord record;
        if (!readRecord(record, depth)) {
            return false;
        }
        records.push_back(std::move(record));
    }
}

bool FbxAsciiReader::readRecord(FbxRecord& record, int depth) {
    if (depth > kMaxDepth) {
        return fail("records nested too deep");
    }
    record.name = std::string(readToken());
    if (record.name.empty()) {
        return fail("record name expected");
    }
    skipBlanks();
    if (cursor == end || *cursor != ':') {
        return fail("\":\" expected after the record name");
    }
    ++cursor;
    bool arrayMarker = false;
    if (!readValues(record, arrayMarker)) {
        return false;
    }
    skipBlanks();
    if (cursor != end && *cursor == '{') {
        ++cursor;
        if (!readRecordList(record.children, depth + 1, true)) {
            return false;
        }
    }
    if (arrayMarker) {
        hoistArray(record);
    }
    return true;
}

// Values up to the end of the line, a brace or the end of the text. Empty
// values between commas (as in "Content: ,") are skipped.
bool FbxAsciiReader::readValues(FbxRecord& record, bool& arrayMarker) {
    NumberRun run;
    for (;;) {
        skipBlanks();
        if (cursor == end || *cursor == '{' || *cursor == '}') {
            break;
        }
        if (*cursor == ',') {
            ++cursor;
            skipBlanksAndLines();
            continue;
        }
        if (*cursor == '\n') {
            if (atValueContinuation()) {
                continue;
            }
            break;
        }
        if (*cursor == '*') {
            ++cursor;
            readToken();
            arrayMarker = true;
            continue;
        }
        if (*cursor == '"') {
            std::string text;
            if (!readQuoted(text)) {
                return false;
            }
            flushNumbers(run, record);
            record.properties.push_back(FbxProperty::makeText(std::move(text)));
            continue;
        }
        const std::string_view token = readToken();
        if (token.empty()) {
            return fail("unexpected character");
        }
        if (!addNumber(token, run)) {
            flushNumbers(run, record);
            record.properties.push_back(FbxProperty::makeText(std::string(token)));
        }
    }
    flushNumbers(run, record);
    return true;
}

bool FbxAsciiReader::readQuoted(std::string& text) {
    const int firstLine = line;
    const char* first = ++cursor;
    while (cursor != end && *cursor != '"') {
        line += *cursor == '\n' ? 1 : 0;
        ++cursor;
    }
    if (cursor == end) {
        line = firstLine;
        return fail("unterminated text");
    }
    text = unescapeQuotes(std::string(first, cursor));
    ++cursor;
    return true;
}

// At a line end: FBX 6 goes on with long lists on the next line, which then
// starts with a comma. Consumes the line end only when that is so.
bool FbxAsciiReader::atValueContinuation() {
    const char* lineEnd = cursor;
    const int lineNumber = line;
    skipBlanksAndLines();
    if (cursor != end && *cursor == ',') {
        return true;
    }
    cursor = lineEnd;
    line = lineNumber;
    return false;
}

std::string_view FbxAsciiReader::readToken() {
    const char* first = cursor;
    while (cursor != end && !isDelimiter(*cursor)) {
        ++cursor;
    }
    return std::string_view(first, cursor - first);
}

bool FbxAsciiReader::addNumber(std::string_view token, NumberRun& run) {
    const char* first = token.data();
    const char* last = first + token.size();
    if (first != last && *first == '+') {
        ++first;
    }
    int64_t integer = 0;
    std::from_chars_result result = std::from_chars(first, last, integer);
    if (run.whole && result.ec == std::errc() && result.ptr == last) {
        run.integers.push_back(integer);
        return true;
    }
    double real = 0.0;
    result = std::from_chars(first, last, real);
    if (result.ec != std::errc() || result.ptr != last) {
        return false;
    }
    if (run.whole) {
        run.reals.assign(run.integers.begin(), run.integers.end());
        run.integers.clear();
        run.whole = false;
    }
    run.reals.push_back(real);
    return true;
}

void FbxAsciiReader::flushNumbers(NumberRun& run, FbxRecord& record) {
    const size_t count = run.whole ? run.integers.size() : run.reals.size();
    if (count == 1) {
        record.properties.push_back(run.whole ? FbxProperty::makeInteger('L', run.integers[0])
                                              : FbxProperty::makeReal('D', run.reals[0]));
    } else if (count > 1) {
        record.properties.push_back(run.whole
                                        ? FbxProperty::makeIntegers('l', std::move(run.integers))
                                        : FbxProperty::makeReals('d', std::move(run.reals)));
    }
    run = NumberRun();
}

void FbxAsciiReader::skipBlanks() {
    while (cursor != end && (*cursor == ' ' || *cursor == '\t' || *cursor == '\r')) {
        ++cursor;
    }
    if (cursor != end && *cursor == ';') {
        while (cursor != end && *cursor != '\n') {
            ++cursor;
        }
    }
}

void FbxAsciiReader::skipBlanksAndLines() {
    for (;;) {
        skipBlanks();
        if (cursor == end || *cursor != '\n') {
            return;
        }
        ++cursor;
        ++line;
    }
}

bool FbxAsciiReader::fail(const char* reason) {
    if (error.empty()) {
        error = std::string(reason) + " at line " + std::to_string(line);
    }
    return false;
}

}  // namespace platform

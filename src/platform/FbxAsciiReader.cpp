#include "platform/FbxAsciiReader.h"

#include <algorithm>  // std::all_of, std::equal
#include <charconv>   // std::from_chars: locale-free number parsing
#include <climits>    // INT_MAX
#include <cstring>    // std::strchr
#include <limits>     // infinity and NaN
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

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Bare words ("T", "L", "Y") start with a letter; a token that starts like a
// number and is none is a damaged number.
bool startsLikeNumber(std::string_view token) {
    if (token.empty()) {
        return false;
    }
    if (isDigit(token[0])) {
        return true;
    }
    const bool signOrPoint = token[0] == '+' || token[0] == '-' || token[0] == '.';
    return signOrPoint && token.size() > 1 && (isDigit(token[1]) || token[1] == '.');
}

// C libraries on Windows print infinity as "1.#INF" and NaN as "1.#QNAN",
// "1.#SNAN" or "1.#IND", signed or not and with digits after them when a
// precision is asked for ("-1.#IND00"); files written there hold them.
bool readWindowsNonFinite(std::string_view token, double& value) {
    const bool negative = !token.empty() && token[0] == '-';
    if (negative) {
        token.remove_prefix(1);
    }
    const size_t mark = token.find(".#");
    if (mark == 0 || mark == std::string_view::npos ||
        !std::all_of(token.begin(), token.begin() + mark, isDigit)) {
        return false;
    }
    std::string_view word = token.substr(mark + 2);
    size_t letters = 0;
    while (letters < word.size() && word[letters] >= 'A' && word[letters] <= 'Z') {
        ++letters;
    }
    if (!std::all_of(word.begin() + letters, word.end(), isDigit)) {
        return false;
    }
    word = word.substr(0, letters);
    if (word == "INF") {
        value = negative ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
        return true;
    }
    if (word == "QNAN" || word == "SNAN" || word == "IND") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return false;
}

size_t numberCountOf(const FbxRecord& record) {
    size_t count = 0;
    for (const FbxProperty& property : record.properties) {
        count += property.getNumberCount();
    }
    return count;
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
    const int firstLine = line;
    record.name = std::string(readToken());
    if (record.name.empty()) {
        return fail("record name expected");
    }
    skipBlanks();
    if (cursor == end || *cursor != ':') {
        return fail("\":\" expected after the record name");
    }
    ++cursor;
    int64_t declaredCount = -1;
    if (!readValues(record, declaredCount)) {
        return false;
    }
    skipBlanks();
    if (cursor != end && *cursor == '{') {
        ++cursor;
        if (!readRecordList(record.children, depth + 1, true)) {
            return false;
        }
    }
    if (declaredCount < 0) {
        return true;
    }
    hoistArray(record);
    const size_t count = numberCountOf(record);
    if (count != static_cast<uint64_t>(declaredCount)) {
        line = firstLine;
        return fail("\"" + record.name + "\" holds " + std::to_string(count) +
                    " numbers where \"*" + std::to_string(declaredCount) + "\" declares " +
                    std::to_string(declaredCount));
    }
    return true;
}

// Values up to the end of the line, a brace or the end of the text; when the
// record's line holds none, they may start on the next line. Empty values
// between commas (as in "Content: ,") are skipped. An FBX 7 array's "*N"
// gives declaredCount.
bool FbxAsciiReader::readValues(FbxRecord& record, int64_t& declaredCount) {
    NumberRun run;
    bool anyValue = false;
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
            if (atValueContinuation() || (!anyValue && atValuesOnNextLine())) {
                continue;
            }
            break;
        }
        anyValue = true;
        if (*cursor == '*') {
            ++cursor;
            const std::string_view count = readToken();
            const std::from_chars_result result =
                std::from_chars(count.data(), count.data() + count.size(), declaredCount);
            if (result.ec != std::errc() || result.ptr != count.data() + count.size() ||
                declaredCount < 0) {
                return fail("\"*" + std::string(count) + "\" is no array length in \"" +
                            record.name + "\"");
            }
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
            if (startsLikeNumber(token)) {
                return fail("\"" + std::string(token) + "\" is not a number in \"" +
                            record.name + "\"");
            }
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

// At the line end of a record without values: some writers (Blender's FBX 6
// animation keys) put the values on the next line. They are values unless
// that line starts a record ("Name:"), a block or its end. Consumes the line
// end only when they are.
bool FbxAsciiReader::atValuesOnNextLine() {
    const char* lineEnd = cursor;
    const int lineNumber = line;
    skipBlanksAndLines();
    const char* first = cursor;
    const int firstLine = line;
    bool values = cursor != end && *cursor != '{' && *cursor != '}';
    if (values && *cursor != '"') {
        readToken();
        skipBlanks();
        values = cursor == end || *cursor != ':';
    }
    cursor = values ? first : lineEnd;
    line = values ? firstLine : lineNumber;
    return values;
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
    if ((result.ec != std::errc() || result.ptr != last) &&
        !readWindowsNonFinite(std::string_view(first, last - first), real)) {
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

bool FbxAsciiReader::fail(const std::string& reason) {
    if (error.empty()) {
        error = reason + " at line " + std::to_string(line);
    }
    return false;
}

}  // namespace platform

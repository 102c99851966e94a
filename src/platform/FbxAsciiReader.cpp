#include "platform/FbxAsciiReader.h"

#include <algorithm>  // std::all_of, std::count, std::equal, std::min
#include <array>      // the character table
#include <charconv>   // std::from_chars: locale-free number parsing
#include <climits>    // INT_MAX, INT32_MIN, INT32_MAX
#include <cstring>    // std::memchr
#include <limits>     // infinity and NaN
#include <utility>    // std::move

namespace platform {
namespace {

// Real files nest a handful of levels; the bound keeps crafted files from
// exhausting the stack.
const int kMaxDepth = 256;

// The pages of the text the reader has passed are given back in steps of
// this many bytes, keeping a line's worth behind the cursor, which looking
// ahead for values on the next line may step back over.
const ptrdiff_t kReleaseStep = 4 << 20;
const ptrdiff_t kReleaseMargin = 64 << 10;

// Characters that end a name, a bare word or a number, by byte; the end of
// the text ends them too.
const std::array<bool, 256> kDelimiters = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : std::string_view(" \t\r\n,:;{}\"\0", 11)) {
        table[c] = true;
    }
    return table;
}();

bool isDelimiter(char c) {
    return kDelimiters[static_cast<unsigned char>(c)];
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

double infinity(bool negative) {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
}

// C libraries on Windows print infinity as "1.#INF" and NaN as "1.#QNAN",
// "1.#SNAN", "1.#NAN" or "1.#IND", signed or not and with digits after them
// when a precision is asked for ("-1.#IND00"); files written there hold
// them.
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
        value = infinity(negative);
        return true;
    }
    if (word == "QNAN" || word == "SNAN" || word == "NAN" || word == "IND") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return false;
}

// "snan" in any case and with a sign, which the C library prints for a
// signalling NaN but does not read.
bool readSignallingNan(std::string_view token, double& value) {
    if (!token.empty() && token[0] == '-') {
        token.remove_prefix(1);
    }
    if (token.size() != 4) {
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        if ((token[i] | 0x20) != "snan"[i]) {
            return false;
        }
    }
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
}

// A number of the text, without a leading "+": whole (and within int64) or
// real. Beyond the range of doubles it is infinity, or zero below it.
enum class NumberKind { None, Integer, Real };

NumberKind parseNumber(std::string_view token, int64_t& integer, double& real) {
    const char* first = token.data();
    const char* last = first + token.size();
    // Most numbers of a file are short whole ones: read them at once.
    const bool negative = first != last && *first == '-';
    const char* digits = first + (negative ? 1 : 0);
    if (digits != last && last - digits <= 18 && std::all_of(digits, last, isDigit)) {
        int64_t value = 0;
        for (const char* c = digits; c != last; ++c) {
            value = 10 * value + (*c - '0');
        }
        integer = negative ? -value : value;
        return NumberKind::Integer;
    }
    std::from_chars_result result = std::from_chars(first, last, integer);
    if (result.ec == std::errc() && result.ptr == last) {
        return NumberKind::Integer;
    }
    // Whole numbers beyond int64 read as reals.
    result = std::from_chars(first, last, real);
    if (result.ptr == last && result.ec == std::errc()) {
        return NumberKind::Real;
    }
    if (result.ptr == last && result.ec == std::errc::result_out_of_range) {
        const size_t exponent = token.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < token.size() &&
                          token[exponent + 1] == '-';
        real = tiny ? (negative ? -0.0 : 0.0) : infinity(negative);
        return NumberKind::Real;
    }
    if (readWindowsNonFinite(token, real) || readSignallingNan(token, real)) {
        return NumberKind::Real;
    }
    return NumberKind::None;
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

FbxAsciiReader::NumberRun::NumberRun(bool realsAsFloats) : asFloats(realsAsFloats) {}

size_t FbxAsciiReader::NumberRun::size() const {
    return count;
}

// Room for count numbers of the kind at hand, and of the kinds to come.
void FbxAsciiReader::NumberRun::reserve(size_t capacity) {
    reserved = capacity;
    switch (kind) {
    case Kind::Int32:
        int32s.reserve(capacity);
        break;
    case Kind::Int64:
        int64s.reserve(capacity);
        break;
    default:
        asFloats ? floats.reserve(capacity) : reals.reserve(capacity);
        break;
    }
}

void FbxAsciiReader::NumberRun::addInteger(int64_t value) {
    if (count++ == 0) {
        firstInteger = value;
        firstReal = static_cast<double>(value);
    }
    if (kind == Kind::Real) {
        asFloats ? floats.push_back(static_cast<float>(value))
                 : reals.push_back(static_cast<double>(value));
        return;
    }
    if (kind == Kind::Int32 && (value < INT32_MIN || value > INT32_MAX)) {
        int64s.reserve(std::max(reserved, int32s.size() + 1));
        int64s.assign(int32s.begin(), int32s.end());
        std::vector<int32_t>().swap(int32s);
        kind = Kind::Int64;
    }
    if (kind == Kind::Int32) {
        int32s.push_back(static_cast<int32_t>(value));
    } else {
        int64s.push_back(value);
    }
}

void FbxAsciiReader::NumberRun::addReal(double value) {
    if (kind != Kind::Real) {
        becomeReal();
    }
    if (count++ == 0) {
        firstReal = value;
    }
    asFloats ? floats.push_back(static_cast<float>(value)) : reals.push_back(value);
}

void FbxAsciiReader::NumberRun::becomeReal() {
    if (asFloats) {
        floats.reserve(std::max(reserved, count + 1));
    } else {
        reals.reserve(std::max(reserved, count + 1));
    }
    for (size_t i = 0; i < count; ++i) {
        const double value = kind == Kind::Int32 ? int32s[i] : static_cast<double>(int64s[i]);
        asFloats ? floats.push_back(static_cast<float>(value)) : reals.push_back(value);
    }
    std::vector<int32_t>().swap(int32s);
    std::vector<int64_t>().swap(int64s);
    kind = Kind::Real;
}

void FbxAsciiReader::NumberRun::flushInto(FbxRecord& record) {
    if (count == 1) {
        record.properties.push_back(kind == Kind::Real
                                        ? FbxProperty::makeReal('D', firstReal)
                                        : FbxProperty::makeInteger('L', firstInteger));
    } else if (count > 1) {
        FbxProperty property;
        property.type = kind == Kind::Int32 ? 'i' : kind == Kind::Int64 ? 'l' : 'd';
        property.int32s = std::move(int32s);
        property.integers = std::move(int64s);
        property.reals = std::move(reals);
        property.floats = std::move(floats);
        record.properties.push_back(std::move(property));
    }
    *this = NumberRun(asFloats);
}

void FbxAsciiReader::setRealArraysAsFloats(bool asFloats) {
    realsAsFloats = asFloats;
}

bool FbxAsciiReader::read(const char* data, size_t size, FbxDocument& document, MappedFile* file) {
    begin = data;
    releasedUpTo = data;
    source = file;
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
        releasePassedText();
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
        const bool arrayRead = declaredCount >= 0 && readArrayBlock(record, declaredCount);
        if (!arrayRead && !readRecordList(record.children, depth + 1, true)) {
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
    NumberRun run(realsAsFloats);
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
            run.flushInto(record);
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
            run.flushInto(record);
            record.properties.push_back(FbxProperty::makeText(std::string(token)));
        }
    }
    run.flushInto(record);
    return true;
}

// The block of an FBX 7 array, "a: values }", the cursor after its "{":
// numbers only, read straight into an array as long as the count claims
// and the text can hold. False, with the cursor where it was and no error,
// for a block of another form, which is then read as records.
bool FbxAsciiReader::readArrayBlock(FbxRecord& record, int64_t declaredCount) {
    const char* const start = cursor;
    const int startLine = line;
    skipBlanksAndLines();
    if (readToken() != "a") {
        cursor = start;
        line = startLine;
        return false;
    }
    skipBlanks();
    const char* close =
        cursor == end ? nullptr : static_cast<const char*>(std::memchr(cursor, '}', end - cursor));
    if (cursor == end || *cursor != ':' || close == nullptr) {
        cursor = start;
        line = startLine;
        return false;
    }
    ++cursor;
    NumberRun run(realsAsFloats);
    const size_t commas = static_cast<size_t>(std::count(cursor, close, ','));
    run.reserve(std::min<uint64_t>(static_cast<uint64_t>(declaredCount), commas + 1));
    while (cursor != close) {
        const char c = *cursor;
        if (c == ' ' || c == '\t' || c == '\r' || c == ',' || c == '\n') {
            line += c == '\n' ? 1 : 0;
            ++cursor;
            continue;
        }
        if (!readArrayNumber(close, run)) {
            cursor = start;
            line = startLine;
            return false;
        }
        if (cursor - releasedUpTo >= kReleaseStep + kReleaseMargin) {
            releasePassedText();
        }
    }
    ++cursor;
    run.flushInto(record);
    return true;
}

// The number at the cursor, before the block's end close, into run: the
// common forms read in one pass (a short whole number, a decimal one),
// the others as a token. False for a token that is no number.
bool FbxAsciiReader::readArrayNumber(const char* close, NumberRun& run) {
    const char* first = cursor;
    const bool negative = *first == '-';
    const char* digit = first + (negative ? 1 : 0);
    int64_t whole = 0;
    const char* p = digit;
    while (p != close && p - digit < 18 && isDigit(*p)) {
        whole = 10 * whole + (*p - '0');
        ++p;
    }
    if (p != digit && (p == close || isDelimiter(*p))) {
        run.addInteger(negative ? -whole : whole);
        cursor = p;
        return true;
    }
    const bool longWhole = p != close && isDigit(*p);
    double real = 0.0;
    const std::from_chars_result result = std::from_chars(first, close, real);
    if (!longWhole && result.ec == std::errc() && result.ptr != first &&
        (result.ptr == close || isDelimiter(*result.ptr))) {
        run.addReal(real);
        cursor = result.ptr;
        return true;
    }
    const std::string_view token = readToken();
    return !token.empty() && addNumber(token, run);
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
    if (!token.empty() && token[0] == '+') {
        token.remove_prefix(1);
    }
    int64_t integer = 0;
    double real = 0.0;
    switch (parseNumber(token, integer, real)) {
    case NumberKind::Integer:
        run.addInteger(integer);
        return true;
    case NumberKind::Real:
        run.addReal(real);
        return true;
    default:
        return false;
    }
}

void FbxAsciiReader::skipBlanks() {
    while (cursor != end && (*cursor == ' ' || *cursor == '\t' || *cursor == '\r')) {
        ++cursor;
    }
    if (cursor != end && *cursor == ';') {
        const void* lineEnd = std::memchr(cursor, '\n', end - cursor);
        cursor = lineEnd != nullptr ? static_cast<const char*>(lineEnd) : end;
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

// Gives back the pages of the text well behind the cursor.
void FbxAsciiReader::releasePassedText() {
    if (source != nullptr && cursor - releasedUpTo >= kReleaseStep + kReleaseMargin) {
        releasedUpTo = cursor - kReleaseMargin;
        source->releaseBefore(static_cast<size_t>(releasedUpTo - begin));
    }
}

bool FbxAsciiReader::fail(const std::string& reason) {
    if (error.empty()) {
        error = reason + " at line " + std::to_string(line);
    }
    return false;
}

}  // namespace platform

/*
 * Reads numbers and transforms from data file fields. decimalNumberLength decides what counts as a
 * number; leadingDouble, beginsWithNumber and the field readers build on it. readNumberField and
 * readWholeNumberField add range and trailing-text faults. readTransform applies readNumberField
 * to each key=value item that split yields. parseTransform logs those faults under the current
 * SourceLine. Also holds the token splitter, an edit distance and an ASCII lower-casing helper.
 */
#include "engine/StringUtility.h"

#include <algorithm>  // std::min, std::transform
#include <cfloat>     // FLT_MAX
#include <climits>    // INT_MIN, INT_MAX
#include <cmath>      // std::fabs
#include <cstdio>     // std::snprintf
#include <cstdlib>    // strtol, strtod_l
#include <locale.h>   // newlocale: numbers always read with the C locale

#include "engine/Engine.h"      // the logger
#include "engine/SourceLine.h"  // the data file line being read

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the decimal number at the start of text: blanks, a sign,
// digits with an optional point, then an optional exponent; 0 when there is
// none. Words such as "nan" and "inf" and hexadecimal numbers are no
// decimal numbers.
size_t decimalNumberLength(const char* text) {
    // Example: " -1.5e3x" passes one blank and the sign, counts the digits 1 and 5, takes the
    // exponent 3, and returns 7.
    size_t k = 0;
    while (isBlank(text[k])) {
        ++k;
    }
    if (text[k] == '+' || text[k] == '-') {
        ++k;
    }
    size_t digits = 0;
    for (; isDigit(text[k]); ++k) {
        ++digits;
    }
    if (text[k] == '.') {
        for (++k; isDigit(text[k]); ++k) {
            ++digits;
        }
    }
    // A sign or point without digits, as in "-.", is no number.
    if (digits == 0) {
        return 0;
    }
    if (text[k] == 'e' || text[k] == 'E') {
        size_t exponent = k + 1;
        if (text[exponent] == '+' || text[exponent] == '-') {
            ++exponent;
        }
        // An exponent without digits is not part of the number: "2e" has length 1 and leaves "e"
        // as trailing text.
        if (isDigit(text[exponent])) {
            while (isDigit(text[exponent])) {
                ++exponent;
            }
            k = exponent;
        }
    }
    return k;
}

// A placement value beyond any world is named in the log.
const double kLargestPlacementValue = StringUtility::kLargestWorldValue;

// The text of a field after the number that ends at length, without the
// blanks that close it; empty when nothing else follows.
std::string textAfter(const std::string& text, size_t length) {
    size_t end = text.size();
    // Only closing blanks are cut; blanks right after the number stay, so "4 x" gives " x".
    while (end > length && isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(length, end - length);
}

std::string formatNumber(double value) {
    char text[32];
    // %g keeps six significant digits: 100000 prints as "100000", 1e25 as "1e+25".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string readsAs(const std::string& problem, double value) {
    return problem + "; it reads as " + formatNumber(value);
}

std::string trailingFault(const std::string& rest, const char* what, double value) {
    return readsAs("has \"" + rest + "\" after its " + what, value);
}

// Whether text begins with a decimal number no larger than limit; if not,
// field says why it reads as 0.
bool beginsWithNumberWithin(const std::string& text, double limit,
                            StringUtility::NumberField& field) {
    if (decimalNumberLength(text.c_str()) == 0) {
        field.fault = readsAs("is not a number", 0.0);
        return false;
    }
    // The negated comparison also refuses the infinity that an overflow such as "1e400" reads as.
    if (!(std::fabs(StringUtility::leadingDouble(text.c_str())) <= limit)) {
        field.fault = readsAs("is beyond the range of numbers", 0.0);
        return false;
    }
    field.hasNumber = true;
    return true;
}

bool isTransformKey(const std::string& key) {
    return key == "tx" || key == "ty" || key == "tz" || key == "rx" || key == "ry" ||
           key == "rz" || key == "sc";
}

}  // namespace

void StringUtility::split(const std::string& text, std::vector<std::string>& tokens,
                          const std::string& delimiters) {
    // Example: "a,,b," with "," gives "a" and "b"; the loop ends once both searches return npos,
    // and empty text adds no token.
    size_t start = text.find_first_not_of(delimiters);
    size_t end = text.find_first_of(delimiters, start);
    while (start != std::string::npos || end != std::string::npos) {
        tokens.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
        end = text.find_first_of(delimiters, start);
    }
}

StringUtility::NumberField StringUtility::readNumberField(const std::string& text, double limit) {
    NumberField field;
    if (!beginsWithNumberWithin(text, limit, field)) {
        return field;
    }
    field.value = leadingDouble(text.c_str());
    // Example: "4O0" has a number of length 1, so rest is "O0" and value is 4.
    const std::string rest = textAfter(text, decimalNumberLength(text.c_str()));
    if (!rest.empty()) {
        field.fault = trailingFault(rest, "number", field.value);
    }
    return field;
}

StringUtility::NumberField StringUtility::readWholeNumberField(const std::string& text,
                                                               double limit) {
    NumberField field;
    if (!beginsWithNumberWithin(text, limit, field)) {
        return field;
    }
    char* end = nullptr;
    // strtol is used only to find where the whole number ends; the value comes from leadingInt
    // below.
    std::strtol(text.c_str(), &end, 10);
    const size_t length = static_cast<size_t>(end - text.c_str());
    // A field such as ".5" passes the decimal check but has no whole digits, so it reads as 0.
    if (length == 0) {
        field.hasNumber = false;
        field.fault = readsAs("is not a whole number", 0.0);
        return field;
    }
    // Example: "1.5" gives 1, with ".5" as the trailing text.
    field.value = leadingInt(text.c_str());
    const std::string rest = textAfter(text, length);
    if (!rest.empty()) {
        field.fault = trailingFault(rest, "whole number", field.value);
    }
    return field;
}

StringUtility::TransformReading StringUtility::readTransform(const std::string& text) {
    TransformReading reading;
    Matrix translation;
    Matrix rotation;
    Matrix scale;
    std::vector<std::string> items;
    split(text, items, ",");
    for (const std::string& item : items) {
        std::vector<std::string> fields;
        split(item, fields, "=");
        // "tx=" and "=1" each split into one field; in "tx=1=2" the third field is ignored.
        if (fields.size() < 2 || !isTransformKey(fields[0])) {
            reading.everyItemRead = false;
            continue;
        }
        const std::string& key = fields[0];
        // The limit of FLT_MAX keeps the value within a float, so "1e39" reads as 0 instead of
        // overflowing the cast.
        const NumberField field = readNumberField(fields[1], FLT_MAX);
        const float value = static_cast<float>(field.value);
        const std::string written = key + "=" + fields[1] + " in \"" + text + "\" ";
        if (!field.fault.empty()) {
            reading.faults.push_back(written + field.fault);
            // A trailing-text fault keeps hasNumber true, so only a value read as 0 clears
            // everyItemRead.
            reading.everyItemRead = reading.everyItemRead && field.hasNumber;
        } else if (std::fabs(field.value) > kLargestPlacementValue) {
            reading.faults.push_back(written + "lies beyond " +
                                     formatNumber(kLargestPlacementValue) +
                                     ", larger than any world; it is taken as written");
        }
        // Rebuilding from the current translation changes one component; a repeated key keeps its
        // last value.
        const Vector3 t = translation.getTranslation();
        if (key == "tx") {
            translation.setTranslation(value, t.y, t.z);
        } else if (key == "ty") {
            translation.setTranslation(t.x, value, t.z);
        } else if (key == "tz") {
            translation.setTranslation(t.x, t.y, value);
        } else if (key == "rx") {
            rotation.setRotationX(value);
        } else if (key == "ry") {
            rotation.setRotationY(value);
        } else if (key == "rz") {
            rotation.setRotationZ(value);
        } else if (key == "sc") {
            scale.setScale(value, value, value);
        }
    }
    // Item order in the text matters only among rotation keys and repeated keys.
    reading.matrix = translation.multiply(rotation).multiply(scale);
    return reading;
}

Matrix StringUtility::parseTransform(std::string text) {
    const TransformReading reading = readTransform(text);
    if (!reading.faults.empty()) {
        // Looked up once per text, so every fault of that text names the same line.
        const std::string where = SourceLine::describe("Transform text");
        for (const std::string& fault : reading.faults) {
            engine.logger.logMessage("... %s: %s", where.c_str(), fault.c_str());
        }
    }
    return reading.matrix;
}

bool StringUtility::isModelGroupName(std::string name) {
    // Needs no dot before the suffix and compares case by case: "xmgf" passes, "a.MGF" does not.
    return name.size() > 2 && name.compare(name.size() - 3, 3, "mgf") == 0;
}

int StringUtility::leadingInt(const char* text) {
    // strtol saturates at the limits of long on overflow; the clamps then bring any long into int.
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

double StringUtility::leadingDouble(const char* text) {
    // Created on the first call and kept for the rest of the run.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    const size_t length = decimalNumberLength(text);
    if (length == 0) {
        return 0.0;
    }
    // Only the decimal part goes to strtod, which would also read words
    // ("nan", "inf") and hexadecimal numbers.
    const std::string number(text, length);
    return strtod_l(number.c_str(), nullptr, cLocale);
}

bool StringUtility::beginsWithNumber(const char* text) {
    return decimalNumberLength(text) > 0;
}

int StringUtility::editDistance(const std::string& from, const std::string& to) {
    // One row of the table of distances between the prefixes at a time.
    std::vector<int> row(to.size() + 1);
    for (size_t j = 0; j <= to.size(); ++j) {
        row[j] = static_cast<int>(j);
    }
    for (size_t i = 1; i <= from.size(); ++i) {
        // diagonal holds the previous row's value at column j - 1 before that row is overwritten.
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= to.size(); ++j) {
            const int above = row[j];
            const int replaced = diagonal + (from[i - 1] == to[j - 1] ? 0 : 1);
            row[j] = std::min({replaced, above + 1, row[j - 1] + 1});
            diagonal = above;
        }
    }
    return row[to.size()];
}

std::string StringUtility::lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        // Bytes outside A to Z pass unchanged, whatever the locale.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

#include "engine/StringUtility.h"

#include <cfloat>    // FLT_MAX
#include <climits>   // INT_MIN, INT_MAX
#include <cmath>     // std::isfinite, std::fabs
#include <cstdlib>   // strtol, strtod_l
#include <locale.h>  // newlocale: numbers always read with the C locale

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
    if (digits == 0) {
        return 0;
    }
    if (text[k] == 'e' || text[k] == 'E') {
        size_t exponent = k + 1;
        if (text[exponent] == '+' || text[exponent] == '-') {
            ++exponent;
        }
        if (isDigit(text[exponent])) {
            while (isDigit(text[exponent])) {
                ++exponent;
            }
            k = exponent;
        }
    }
    return k;
}

// The value of one transform item as a float. A value that is no number or
// lies beyond the range of floats would make the placement vanish or fly
// off: it reads as 0, with one log line naming the data file line.
float transformValue(const std::string& text, const std::string& key, const std::string& value) {
    const double number = StringUtility::leadingDouble(value.c_str());
    const char* fault = nullptr;
    if (!StringUtility::beginsWithNumber(value.c_str())) {
        fault = "is not a number";
    } else if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
        fault = "is beyond the range of numbers";
    }
    if (fault == nullptr) {
        return static_cast<float>(number);
    }
    const std::string where = SourceLine::describe("Transform text");
    engine.logger.logMessage("... %s: %s=%s in \"%s\" %s; it reads as 0", where.c_str(),
                             key.c_str(), value.c_str(), text.c_str(), fault);
    return 0.0f;
}

bool isTransformKey(const std::string& key) {
    return key == "tx" || key == "ty" || key == "tz" || key == "rx" || key == "ry" ||
           key == "rz" || key == "sc";
}

}  // namespace

void StringUtility::split(const std::string& text, std::vector<std::string>& tokens,
                          const std::string& delimiters) {
    size_t start = text.find_first_not_of(delimiters);
    size_t end = text.find_first_of(delimiters, start);
    while (start != std::string::npos || end != std::string::npos) {
        tokens.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
        end = text.find_first_of(delimiters, start);
    }
}

Matrix StringUtility::parseTransform(std::string text) {
    Matrix translation;
    Matrix rotation;
    Matrix scale;
    std::vector<std::string> items;
    split(text, items, ",");
    for (const std::string& item : items) {
        std::vector<std::string> fields;
        split(item, fields, "=");
        if (fields.size() < 2) {
            continue;
        }
        const std::string& key = fields[0];
        if (!isTransformKey(key)) {
            continue;
        }
        const float value = transformValue(text, key, fields[1]);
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
    return translation.multiply(rotation).multiply(scale);
}

bool StringUtility::isModelGroupName(std::string name) {
    return name.size() > 2 && name.compare(name.size() - 3, 3, "mgf") == 0;
}

int StringUtility::leadingInt(const char* text) {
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

#include "engine/StringUtility.h"

#include <climits>   // INT_MIN, INT_MAX
#include <cstdlib>   // strtol, strtod_l
#include <locale.h>  // newlocale: numbers always read with the C locale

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
        const float value = static_cast<float>(leadingDouble(fields[1].c_str()));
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
    return strtod_l(text, nullptr, cLocale);
}

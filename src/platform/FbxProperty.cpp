#include "platform/FbxProperty.h"

#include <utility>  // std::move

namespace platform {

FbxProperty FbxProperty::makeInteger(char type, int64_t value) {
    FbxProperty property;
    property.type = type;
    property.integer = value;
    return property;
}

FbxProperty FbxProperty::makeReal(char type, double value) {
    FbxProperty property;
    property.type = type;
    property.real = value;
    return property;
}

FbxProperty FbxProperty::makeText(std::string value) {
    FbxProperty property;
    property.type = 'S';
    property.text = std::move(value);
    return property;
}

FbxProperty FbxProperty::makeIntegers(char type, std::vector<int64_t> values) {
    FbxProperty property;
    property.type = type;
    property.integers = std::move(values);
    return property;
}

FbxProperty FbxProperty::makeReals(char type, std::vector<double> values) {
    FbxProperty property;
    property.type = type;
    property.reals = std::move(values);
    return property;
}

bool FbxProperty::isText() const {
    return type == 'S' || type == 'R';
}

bool FbxProperty::isArray() const {
    return type == 'b' || type == 'i' || type == 'l' || type == 'f' || type == 'd';
}

bool FbxProperty::isReal() const {
    return type == 'F' || type == 'D' || type == 'f' || type == 'd';
}

size_t FbxProperty::getNumberCount() const {
    if (isText()) {
        return 0;
    }
    if (isArray()) {
        return integers.size() + reals.size();
    }
    return 1;
}

}  // namespace platform

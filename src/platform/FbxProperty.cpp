/*
 * Builds values through the make functions, each filling the member that the type code selects,
 * and reads any numeric value through one pair of accessors that convert between integers and
 * reals, so callers need not know which member an array landed in.
 */
#include "platform/FbxProperty.h"

#include <cmath>    // std::isnan
#include <utility>  // std::move

namespace platform {
namespace {

// Converts a real to int64 toward zero; a plain cast of NaN or of a value outside int64 is
// undefined behaviour, so those cases are mapped first.
int64_t toInteger(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The constant is 2^63, the smallest double above INT64_MAX; 1e19, for example, gives
    // INT64_MAX.
    if (value >= 9.2233720368547758e18) {
        return INT64_MAX;
    }
    if (value <= -9.2233720368547758e18) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(value);
}

}  // namespace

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
    // Only 'l' keeps 64 bits; every other array code is stored in int32s.
    if (type == 'l') {
        property.integers = std::move(values);
    } else {
        property.int32s.assign(values.begin(), values.end());
    }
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
    return type == 'b' || type == 'c' || type == 'i' || type == 'l' || type == 'f' || type == 'd';
}

bool FbxProperty::isReal() const {
    return type == 'F' || type == 'D' || type == 'f' || type == 'd';
}

size_t FbxProperty::getNumberCount() const {
    if (isText()) {
        return 0;
    }
    if (isArray()) {
        // Only one of the four arrays is filled, so the sum is that array's length.
        return int32s.size() + integers.size() + reals.size() + floats.size();
    }
    return 1;
}

int64_t FbxProperty::getInteger(size_t index) const {
    if (!isArray()) {
        return isReal() ? toInteger(real) : integer;
    }
    if (isReal()) {
        return toInteger(getReal(index));
    }
    return type == 'l' ? integers[index] : int32s[index];
}

double FbxProperty::getReal(size_t index) const {
    if (!isArray()) {
        return isReal() ? real : static_cast<double>(integer);
    }
    if (isReal()) {
        // Real arrays read as floats leave reals empty, so the empty test picks the member in use.
        return reals.empty() ? floats[index] : reals[index];
    }
    return static_cast<double>(type == 'l' ? integers[index] : int32s[index]);
}

}  // namespace platform

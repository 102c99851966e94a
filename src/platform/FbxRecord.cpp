/*
 * Gives a record's values through accessors that count texts and numbers separately, so a value is
 * found by its position among its kind, whatever mix of scalars and arrays holds it. The take
 * functions hand the large mesh arrays over, moving them out when the record's layout allows.
 */
#include "platform/FbxRecord.h"

#include <algorithm>  // std::clamp
#include <utility>    // std::move

namespace platform {

FbxRecord FbxRecord::make(std::string name, std::vector<FbxProperty> properties,
                          std::vector<FbxRecord> children) {
    FbxRecord record;
    record.name = std::move(name);
    record.properties = std::move(properties);
    record.children = std::move(children);
    return record;
}

const FbxRecord* FbxRecord::findChild(const char* childName) const {
    for (const FbxRecord& child : children) {
        if (child.name == childName) {
            return &child;
        }
    }
    return nullptr;
}

FbxRecord* FbxRecord::findChild(const char* childName) {
    // Reuses the const search; the cast only drops the const that the call added to this non-const
    // record.
    return const_cast<FbxRecord*>(static_cast<const FbxRecord*>(this)->findChild(childName));
}

const std::string& FbxRecord::getText(size_t index) const {
    // A static empty string lets an absent text be returned by reference.
    static const std::string empty;
    for (const FbxProperty& property : properties) {
        if (!property.isText()) {
            continue;
        }
        if (index == 0) {
            return property.text;
        }
        --index;
    }
    return empty;
}

// Steps through the values by their number counts: with an array of three then a scalar, index 3
// passes the array (3 - 3 = 0) and reads the scalar.
int64_t FbxRecord::getInteger(size_t index) const {
    for (const FbxProperty& property : properties) {
        const size_t count = property.getNumberCount();
        if (index < count) {
            return property.getInteger(index);
        }
        index -= count;
    }
    return 0;
}

std::vector<double> FbxRecord::getReals() const {
    std::vector<double> values;
    for (const FbxProperty& property : properties) {
        const size_t count = property.getNumberCount();
        for (size_t i = 0; i < count; ++i) {
            values.push_back(property.getReal(i));
        }
    }
    return values;
}

std::vector<int64_t> FbxRecord::getIntegers() const {
    std::vector<int64_t> values;
    for (const FbxProperty& property : properties) {
        const size_t count = property.getNumberCount();
        for (size_t i = 0; i < count; ++i) {
            values.push_back(property.getInteger(i));
        }
    }
    return values;
}

std::vector<float> FbxRecord::takeFloats() {
    if (properties.size() == 1 && properties[0].isArray() && properties[0].isReal() &&
        properties[0].reals.empty()) {
        // The move leaves the array empty, so the record then holds no numbers and a second take
        // returns an empty vector.
        return std::move(properties[0].floats);
    }
    // Otherwise every number is copied and narrowed to float, and the record keeps its values.
    std::vector<float> values;
    for (const FbxProperty& property : properties) {
        const size_t count = property.getNumberCount();
        for (size_t i = 0; i < count; ++i) {
            values.push_back(static_cast<float>(property.getReal(i)));
        }
    }
    return values;
}

std::vector<int32_t> FbxRecord::takeInt32s() {
    if (properties.size() == 1 && properties[0].type == 'i') {
        return std::move(properties[0].int32s);
    }
    std::vector<int32_t> values;
    for (int64_t value : getIntegers()) {
        // Values outside int32 are clamped rather than wrapped: an 'l' value of 5000000000 becomes
        // INT32_MAX, and -5000000000 becomes INT32_MIN.
        values.push_back(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
    }
    return values;
}

}  // namespace platform

#include "platform/FbxRecord.h"

#include <cmath>    // std::isnan
#include <utility>  // std::move

namespace platform {
namespace {

int64_t toInteger(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 9.2233720368547758e18) {
        return INT64_MAX;
    }
    if (value <= -9.2233720368547758e18) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(value);
}

}  // namespace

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

const std::string& FbxRecord::getText(size_t index) const {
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

int64_t FbxRecord::getInteger(size_t index) const {
    for (const FbxProperty& property : properties) {
        const size_t count = property.getNumberCount();
        if (index >= count) {
            index -= count;
            continue;
        }
        if (property.isArray()) {
            return property.isReal() ? toInteger(property.reals[index]) : property.integers[index];
        }
        return property.isReal() ? toInteger(property.real) : property.integer;
    }
    return 0;
}

std::vector<double> FbxRecord::getReals() const {
    std::vector<double> values;
    for (const FbxProperty& property : properties) {
        if (property.isText()) {
            continue;
        }
        if (!property.isArray()) {
            values.push_back(property.isReal() ? property.real
                                               : static_cast<double>(property.integer));
            continue;
        }
        values.insert(values.end(), property.reals.begin(), property.reals.end());
        values.insert(values.end(), property.integers.begin(), property.integers.end());
    }
    return values;
}

std::vector<int64_t> FbxRecord::getIntegers() const {
    std::vector<int64_t> values;
    for (const FbxProperty& property : properties) {
        if (property.isText()) {
            continue;
        }
        if (!property.isArray()) {
            values.push_back(property.isReal() ? toInteger(property.real) : property.integer);
            continue;
        }
        values.insert(values.end(), property.integers.begin(), property.integers.end());
        for (double value : property.reals) {
            values.push_back(toInteger(value));
        }
    }
    return values;
}

}  // namespace platform

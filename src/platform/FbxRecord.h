#ifndef PLATFORM_FBXRECORD_H
#define PLATFORM_FBXRECORD_H

#include <cstdint>  // int32_t, int64_t
#include <string>   // names and texts
#include <vector>   // values and nested records

#include "platform/FbxProperty.h"  // the values

namespace platform {

// One record of an FBX document: a name, its values and its nested records.
// Binary and ASCII files give the same tree, except that an ASCII file may
// hold a run of numbers as one array where a binary file has single values;
// the number accessors below read both alike, so users never depend on it.
class FbxRecord {
public:
    std::string name;
    std::vector<FbxProperty> properties;
    std::vector<FbxRecord> children;

    static FbxRecord make(std::string name, std::vector<FbxProperty> properties,
                          std::vector<FbxRecord> children = {});

    // The first nested record of that name; null when there is none.
    const FbxRecord* findChild(const char* childName) const;
    FbxRecord* findChild(const char* childName);

    // The index-th text value, counting texts only; empty when absent.
    const std::string& getText(size_t index) const;

    // The index-th number, counting every number of every value in order
    // (arrays element by element, texts not at all); 0 when absent.
    int64_t getInteger(size_t index) const;

    // Every number of the record in order, converted as needed: reals to
    // integers toward zero (clamped to the range of int64, NaN as 0).
    std::vector<double> getReals() const;
    std::vector<int64_t> getIntegers() const;

    // getReals as floats, and getIntegers clamped to the range of int32, for
    // the large arrays of a mesh: a record whose one value is an array of
    // that kind hands it over without a copy and holds no numbers
    // afterwards.
    std::vector<float> takeFloats();
    std::vector<int32_t> takeInt32s();
};

}  // namespace platform

#endif

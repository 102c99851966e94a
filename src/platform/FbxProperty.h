#ifndef PLATFORM_FBXPROPERTY_H
#define PLATFORM_FBXPROPERTY_H

#include <cstddef>  // size_t
#include <cstdint>  // int32_t, int64_t
#include <string>   // texts and raw bytes
#include <vector>   // arrays

namespace platform {

// One value of an FBX record. The type is the binary format's code, which
// also says which member holds the value:
//   'C' bool, 'Z' byte, 'Y' int16, 'I' int32, 'L' int64 -> integer
//   'F' float, 'D' double                               -> real
//   'S' string, 'R' raw bytes                           -> text
//   'b', 'c', 'i' arrays of bools, bytes and int32      -> int32s
//   'l' arrays of int64                                 -> integers
//   'f', 'd' arrays of reals                            -> reals, or floats
// Readers fill exactly one member; writers use the type to pick the encoding.
// Index arrays, the largest part of a mesh, thus stay at 32 bits, and
// readers asked to narrow real arrays (as the scene does: model parts hold
// floats) keep them in floats, at half the memory.
struct FbxProperty {
    char type = 'I';
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
    std::vector<int32_t> int32s;
    std::vector<int64_t> integers;
    std::vector<double> reals;
    std::vector<float> floats;

    static FbxProperty makeInteger(char type, int64_t value);
    static FbxProperty makeReal(char type, double value);
    static FbxProperty makeText(std::string value);
    // Values of 'b', 'c' and 'i' arrays are narrowed to int32.
    static FbxProperty makeIntegers(char type, std::vector<int64_t> values);
    static FbxProperty makeReals(char type, std::vector<double> values);

    bool isText() const;
    bool isArray() const;
    // A real scalar or an array of reals.
    bool isReal() const;
    // How many numbers the value holds: 1 for a number, the length of an
    // array, 0 for a text.
    size_t getNumberCount() const;
    // The index-th number (index 0 for a scalar), index below
    // getNumberCount(). As an integer, reals go toward zero, clamped to the
    // range of int64, NaN as 0.
    int64_t getInteger(size_t index) const;
    double getReal(size_t index) const;
};

}  // namespace platform

#endif

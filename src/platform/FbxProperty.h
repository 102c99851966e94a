#ifndef PLATFORM_FBXPROPERTY_H
#define PLATFORM_FBXPROPERTY_H

#include <cstdint>  // int64_t
#include <string>   // texts and raw bytes
#include <vector>   // arrays

namespace platform {

// One value of an FBX record. The type is the binary format's code, which
// also says which member holds the value:
//   'C' bool, 'Y' int16, 'I' int32, 'L' int64   -> integer
//   'F' float, 'D' double                       -> real
//   'S' string, 'R' raw bytes                   -> text
//   'b', 'i', 'l' arrays of integers            -> integers
//   'f', 'd' arrays of reals                    -> reals
// Readers fill exactly one member; writers use the type to pick the encoding.
struct FbxProperty {
    char type = 'I';
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
    std::vector<int64_t> integers;
    std::vector<double> reals;

    static FbxProperty makeInteger(char type, int64_t value);
    static FbxProperty makeReal(char type, double value);
    static FbxProperty makeText(std::string value);
    static FbxProperty makeIntegers(char type, std::vector<int64_t> values);
    static FbxProperty makeReals(char type, std::vector<double> values);

    bool isText() const;
    bool isArray() const;
    // A real scalar or an array of reals.
    bool isReal() const;
    // How many numbers the value holds: 1 for a number, the length of an
    // array, 0 for a text.
    size_t getNumberCount() const;
};

}  // namespace platform

#endif

#ifndef TOOLS_FBX_FBXRECORDWRITER_H
#define TOOLS_FBX_FBXRECORDWRITER_H

#include <cstddef>  // size_t
#include <string>   // the encoded file

#include "platform/FbxDocument.h"  // the record tree to encode

// Encodes FBX record trees as file contents, in the forms the game's reader
// takes: ASCII text, or binary with 32-bit record headers before version
// 7500 and 64-bit ones from it on. The document's version picks the style.
class FbxRecordWriter {
public:
    // ASCII: FBX 7 writes a record whose one value is an array as
    // "Name: *count { a: values }"; other arrays go inline, and long ones go
    // on over lines that start with a comma, as FBX 6 writes them. A record
    // with a block array holds no nested records. Raw values are written as
    // quoted text, so they must hold text. Infinity and NaN are written as C
    // libraries on Windows print them: "1.#INF", "-1.#INF", "1.#QNAN".
    static std::string toAscii(const platform::FbxDocument& document);

    // Binary; arrays are zlib-compressed when compressArrays is set, except
    // those of fewer than storedBelow bytes, which stay as they are as
    // exporters keep small arrays; every number is big-endian, with the
    // header's flag saying so, when bigEndian is set. Texts of the form
    // "Class::Name" are written as binary files name objects.
    static std::string toBinary(const platform::FbxDocument& document, bool compressArrays,
                                bool bigEndian = false, size_t storedBelow = 0);
};

#endif

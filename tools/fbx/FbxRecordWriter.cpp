/*
 * Serialises an FbxDocument, a tree of named records that each hold typed properties and child
 * records, either as ASCII text or in the binary layout. toAscii writes a version comment line,
 * then each record recursively with tab indentation. When the document has numbered objects, a
 * record holding a single array is written as a counted block. toBinary writes the magic header
 * and the version, then each record with 32- or 64-bit header fields chosen by version, then a
 * closing null record and the footer. Binary record headers start as zero placeholders and are
 * patched once the record's properties and children are appended. Everything is written into one
 * growing string, whose size gives the offsets.
 */
#include "fbx/FbxRecordWriter.h"

#include <zlib.h>  // compressing arrays

#include <algorithm>  // std::reverse
#include <cctype>     // std::isalpha
#include <charconv>   // std::to_chars: shortest exact decimal form of a double
#include <cmath>      // std::isinf, std::isnan
#include <cstdint>    // fixed-width fields
#include <cstring>    // std::memcpy
#include <vector>     // array bytes

using platform::FbxDocument;
using platform::FbxProperty;
using platform::FbxRecord;

namespace {

// ASCII FBX 6 lines of arrays break after this many values.
const size_t kValuesPerLine = 24;

// Infinity and NaN as C libraries on Windows print them, as files written
// there hold them.
std::string formatReal(double value) {
    if (std::isnan(value)) {
        return "1.#QNAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-1.#INF" : "1.#INF";
    }
    char text[32];
    // Without a format argument, to_chars gives the shortest text that reads back as the same
    // double, so 0.1 stays "0.1"; 32 characters hold any such form.
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string quote(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        // Only double quotes are escaped, as &quot;; every other byte is copied unchanged.
        quoted += c == '"' ? std::string("&quot;") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string formatArrayValues(const FbxProperty& property, const std::string& lineBreak) {
    std::string text;
    const size_t count = property.getNumberCount();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            // Worked: with 50 values, indices 24 and 48 are preceded by lineBreak instead of a
            // comma, so the values come in groups of 24.
            text += i % kValuesPerLine == 0 ? lineBreak : ",";
        }
        text += property.isReal() ? formatReal(property.getReal(i))
                                  : std::to_string(property.getInteger(i));
    }
    return text;
}

std::string formatScalar(const FbxProperty& property) {
    if (property.isText()) {
        return quote(property.text);
    }
    return property.isReal() ? formatReal(property.real) : std::to_string(property.integer);
}

void writeAsciiRecord(std::string& out, const FbxRecord& record, int depth, bool version7) {
    const std::string indent(depth, '\t');
    out += indent + record.name + ": ";
    const bool arrayBlock =
        version7 && record.properties.size() == 1 && record.properties[0].isArray();
    if (arrayBlock) {
        const FbxProperty& array = record.properties[0];
        // "," is passed as the line break, so all values of the block share one "a:" line.
        out += "*" + std::to_string(array.getNumberCount()) + " {\n" + indent + "\ta: " +
               formatArrayValues(array, ",") + "\n" + indent + "}";
    } else {
        for (size_t i = 0; i < record.properties.size(); ++i) {
            const FbxProperty& property = record.properties[i];
            out += i > 0 ? ", " : "";
            // "\n," as the break starts each further group of 24 values on a new line that begins
            // with a comma.
            out += property.isArray() ? formatArrayValues(property, "\n,") : formatScalar(property);
        }
    }
    // Braces open for records with children and also for records without properties, so an empty
    // record prints as "Name:  {" and a closing brace.
    if (!arrayBlock && (!record.children.empty() || record.properties.empty())) {
        out += " {\n";
        for (const FbxRecord& child : record.children) {
            writeAsciiRecord(out, child, depth + 1, version7);
        }
        out += indent + "}";
    }
    out += "\n";
}

// Writes the bytes of a number in the file's byte order to target; the
// machine is little-endian.
template <typename T>
void storeOrdered(char* target, T value, bool bigEndian) {
    // memcpy copies the bytes in host order; reversing them gives big-endian when the file asks
    // for it.
    std::memcpy(target, &value, sizeof value);
    if (bigEndian) {
        std::reverse(target, target + sizeof value);
    }
}

template <typename T>
void append(std::string& out, T value, bool bigEndian) {
    char bytes[sizeof value];
    storeOrdered(bytes, value, bigEndian);
    out.append(bytes, sizeof bytes);
}

template <typename T>
void patch(std::string& out, size_t at, T value, bool bigEndian) {
    // Overwrites bytes that were already appended: at + sizeof value must not pass out.size().
    storeOrdered(&out[at], value, bigEndian);
}

// "Class::Name" in ASCII is "Name\x00\x01Class" in binary files.
std::string binaryObjectName(const std::string& text) {
    const size_t separator = text.find("::");
    // The text is left as it is when it has no "::", when "::" starts it, or when anything before
    // the "::" is not a letter.
    if (separator == std::string::npos || separator == 0) {
        return text;
    }
    for (size_t i = 0; i < separator; ++i) {
        if (!std::isalpha(static_cast<unsigned char>(text[i]))) {
            return text;
        }
    }
    // Worked: "Model::Cube" becomes "Cube", a zero byte, a byte 1, then "Model".
    return text.substr(separator + 2) + std::string("\0\1", 2) + text.substr(0, separator);
}

std::string arrayBytes(const FbxProperty& property, bool bigEndian) {
    std::string bytes;
    const size_t count = property.getNumberCount();
    for (size_t i = 0; i < count; ++i) {
        // Each element's width follows the lower-case type code: b and c take one byte, i four, l
        // the integer as getInteger returns it, f a float, and anything else a double.
        switch (property.type) {
        case 'b':
        case 'c':
            append(bytes, static_cast<uint8_t>(property.getInteger(i)), bigEndian);
            break;
        case 'i':
            append(bytes, static_cast<int32_t>(property.getInteger(i)), bigEndian);
            break;
        case 'l':
            append(bytes, property.getInteger(i), bigEndian);
            break;
        case 'f':
            append(bytes, static_cast<float>(property.getReal(i)), bigEndian);
            break;
        default:
            append(bytes, property.getReal(i), bigEndian);
            break;
        }
    }
    return bytes;
}

std::string compress(const std::string& bytes) {
    // compressBound is the largest size compress2 can produce; compress2 then sets size to the
    // bytes it used, and only those are kept.
    uLongf size = compressBound(bytes.size());
    std::vector<Bytef> packed(size);
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(),
              Z_DEFAULT_COMPRESSION);
    return std::string(reinterpret_cast<const char*>(packed.data()), size);
}

// How the arrays of a binary file are written.
struct ArrayEncoding {
    bool compress;
    // Arrays of fewer bytes are stored as they are.
    size_t storedBelow;
};

void writeBinaryProperty(std::string& out, const FbxProperty& property, ArrayEncoding arrays,
                         bool bigEndian) {
    // Each property starts with its one-byte type code, followed by its value in the width that
    // code names.
    out += property.type;
    switch (property.type) {
    case 'C':
    case 'Z':
        append(out, static_cast<uint8_t>(property.integer), bigEndian);
        return;
    case 'Y':
        append(out, static_cast<int16_t>(property.integer), bigEndian);
        return;
    case 'I':
        append(out, static_cast<int32_t>(property.integer), bigEndian);
        return;
    case 'L':
        append(out, property.integer, bigEndian);
        return;
    case 'F':
        append(out, static_cast<float>(property.real), bigEndian);
        return;
    case 'D':
        append(out, property.real, bigEndian);
        return;
    case 'S':
    case 'R': {
        const std::string text =
            property.type == 'S' ? binaryObjectName(property.text) : property.text;
        append(out, static_cast<uint32_t>(text.size()), bigEndian);
        out += text;
        return;
    }
    default: {
        const std::string bytes = arrayBytes(property, bigEndian);
        // Worked: with storedBelow 128, a 100-byte array is stored raw, with encoding 0, even when
        // compression is on.
        const bool compressed = arrays.compress && bytes.size() >= arrays.storedBelow;
        const std::string stored = compressed ? compress(bytes) : bytes;
        // The array header holds the element count, the encoding (1 for zlib), then the byte
        // length of the data that follows.
        append(out, static_cast<uint32_t>(property.getNumberCount()), bigEndian);
        append(out, static_cast<uint32_t>(compressed ? 1 : 0), bigEndian);
        append(out, static_cast<uint32_t>(stored.size()), bigEndian);
        out += stored;
        return;
    }
    }
}

template <typename Field>
void writeBinaryRecord(std::string& out, const FbxRecord& record, ArrayEncoding arrays,
                       bool bigEndian) {
    const size_t start = out.size();
    // Reserves the end offset, the property count and the property-list length as zeros, since
    // they are known only after the properties and children are written.
    out.append(3 * sizeof(Field), '\0');
    out += static_cast<char>(record.name.size());
    out += record.name;
    const size_t propertiesStart = out.size();
    for (const FbxProperty& property : record.properties) {
        writeBinaryProperty(out, property, arrays, bigEndian);
    }
    patch(out, start + sizeof(Field), static_cast<Field>(record.properties.size()), bigEndian);
    // The property-list length counts the bytes from the first property to the end of the last.
    patch(out, start + 2 * sizeof(Field), static_cast<Field>(out.size() - propertiesStart),
          bigEndian);
    // A nested list ends with a record of zeros; a record without values
    // gets an empty list, as FBX writers do.
    if (!record.children.empty() || record.properties.empty()) {
        for (const FbxRecord& child : record.children) {
            writeBinaryRecord<Field>(out, child, arrays, bigEndian);
        }
        // Three header fields plus the name-length byte: 13 zero bytes with 32-bit fields, 25 with
        // 64-bit fields.
        out.append(3 * sizeof(Field) + 1, '\0');
    }
    // The end offset is absolute: out holds the whole file from its magic header on, so out.size()
    // is where the next record starts.
    patch(out, start, static_cast<Field>(out.size()), bigEndian);
}

}  // namespace

std::string FbxRecordWriter::toAscii(const FbxDocument& document) {
    const int version = document.version;
    // Worked: version 7400 prints "7.4.0".
    std::string out = "; FBX " + std::to_string(version / 1000) + "." +
                      std::to_string(version / 100 % 10) + "." + std::to_string(version / 10 % 10) +
                      " project file\n\n";
    for (const FbxRecord& record : document.records) {
        writeAsciiRecord(out, record, 0, document.hasNumberedObjects());
    }
    return out;
}

std::string FbxRecordWriter::toBinary(const FbxDocument& document, bool compressArrays,
                                      bool bigEndian, size_t storedBelow) {
    const ArrayEncoding arrays{compressArrays, storedBelow};
    // Version 7500 and later use 64-bit header fields; earlier versions use 32-bit ones.
    const bool wideHeaders = document.version >= 7500;
    // The magic text, 0x1A, the byte-order flag.
    std::string out("Kaydara FBX Binary  \0\x1A", 22);
    out += bigEndian ? '\1' : '\0';
    append(out, static_cast<uint32_t>(document.version), bigEndian);
    for (const FbxRecord& record : document.records) {
        if (wideHeaders) {
            writeBinaryRecord<uint64_t>(out, record, arrays, bigEndian);
        } else {
            writeBinaryRecord<uint32_t>(out, record, arrays, bigEndian);
        }
    }
    // The top-level list ends with a null record the size of one record header plus its name byte.
    out.append(wideHeaders ? 25 : 13, '\0');
    // Footer: padding to a multiple of 16, the version again, then zeros.
    out.append(16 - out.size() % 16, '\0');
    append(out, static_cast<uint32_t>(0), bigEndian);
    append(out, static_cast<uint32_t>(document.version), bigEndian);
    out.append(120, '\0');
    return out;
}

#ifndef PLATFORM_FBXBINARYREADER_H
#define PLATFORM_FBXBINARYREADER_H

#include <atomic>   // the first damaged array, found on any thread
#include <cstddef>  // size_t
#include <cstdint>  // fixed-width header fields
#include <string>   // the reason of a refusal
#include <vector>   // the compressed arrays to inflate

#include "platform/FbxDocument.h"  // the result
#include "platform/MappedFile.h"   // the pages to give back

namespace platform {

// Reads binary FBX files: a 27-byte header with the byte order and the
// version, then nested records whose headers hold 32-bit fields before
// version 7500 and 64-bit fields from it on; array values may be
// zlib-compressed. Numbers are little-endian unless the header's byte-order
// flag says big-endian. Never reads outside the given bytes: anything
// inconsistent refuses the whole file. An array takes no more memory than
// its bytes in the file hold: a stored one its byte length, a compressed
// one what its stream inflates to, taken piece by piece; all arrays
// together may not take more than 64 times the file's size. Compressed
// arrays are inflated once the whole record tree has been read, large files'
// on several threads at once, since each is a stream of its own.
class FbxBinaryReader {
public:
    // True when the bytes start with the binary FBX magic text.
    static bool hasMagic(const char* data, size_t size);

    // Keeps real arrays as floats (FbxProperty::floats) rather than doubles.
    void setRealArraysAsFloats(bool asFloats);

    // Parses the bytes into document. False, with the reason in getError(),
    // when they are not a well-formed binary FBX file. When the bytes are
    // those of source, the reader gives back the pages it has passed.
    bool read(const char* data, size_t size, FbxDocument& document, MappedFile* source = nullptr);
    const std::string& getError() const;

private:
    enum class RecordResult { Record, EndOfList, Failed };

    // A compressed array read but not yet inflated; which property it fills
    // is known once the record tree no longer moves.
    struct CompressedArray {
        const char* stored = nullptr;
        uint32_t storedBytes = 0;
        uint32_t count = 0;
        // How many arrays the file holds before this one.
        uint64_t arrayIndex = 0;
        FbxProperty* property = nullptr;
        const std::string* recordName = nullptr;
    };

    RecordResult readRecord(FbxRecord& record, uint64_t limit, int depth);
    bool readProperty(FbxProperty& property, uint64_t limit);
    bool readText(FbxProperty& property, char type, uint64_t limit);
    bool readArray(FbxProperty& property, char type, uint64_t limit);
    bool readBytes(void* target, uint64_t count, uint64_t limit);
    void releasePassedBytes();
    bool inflateCompressedArrays(std::vector<FbxRecord>& records);
    void findCompressedArrays(std::vector<FbxRecord>& records, size_t& next, uint64_t& arrayIndex);
    void inflateCompressedArray(size_t index, std::atomic<size_t>& firstDamaged);
    bool fail(const std::string& reason);

    bool realsAsFloats = false;
    MappedFile* source = nullptr;
    uint64_t releasedUpTo = 0;

    const char* data = nullptr;
    uint64_t size = 0;
    uint64_t position = 0;
    // Bytes the arrays not yet read may still take in memory.
    uint64_t decodeBudget = 0;
    uint64_t arraysRead = 0;
    std::vector<CompressedArray> compressedArrays;
    bool wideHeaders = false;
    // The file's numbers are big-endian.
    bool swapBytes = false;
    std::string error;
};

}  // namespace platform

#endif

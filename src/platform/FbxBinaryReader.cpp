#include "platform/FbxBinaryReader.h"

#include <zlib.h>   // inflating compressed arrays

#include <algorithm>     // std::min, std::max, std::reverse, std::sort
#include <atomic>        // the work the inflating threads share
#include <cstdint>       // INT32_MAX, SIZE_MAX
#include <cstring>       // std::memcmp, std::memcpy, std::memmove
#include <functional>    // what an inflating array reports as it goes
#include <system_error>  // a thread that cannot start
#include <thread>        // inflating threads
#include <utility>       // std::move
#include <vector>        // array values

#include "platform/ProcessorCores.h"  // how many threads inflate

namespace platform {
namespace {

// Runs work on threadCount threads, the calling one among them, and returns
// when all are done. Threads that cannot be started leave the work to the
// others.
void runOnThreads(size_t threadCount, const std::function<void()>& work) {
    std::vector<std::thread> helpers;
    try {
        for (size_t i = 1; i < threadCount; ++i) {
            helpers.emplace_back(work);
        }
    } catch (const std::system_error&) {
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

// The magic text with its terminating zero; the byte 0x1A, the byte-order
// flag and the 32-bit version follow it.
const char kMagic[] = "Kaydara FBX Binary  ";
const uint64_t kByteOrderOffset = sizeof kMagic + 1;
const uint64_t kVersionOffset = sizeof kMagic + 2;
const uint64_t kHeaderSize = kVersionOffset + 4;
const char kLittleEndian = 0;
const char kBigEndian = 1;

// Real files nest a handful of levels; the bound keeps crafted files from
// exhausting the stack.
const int kMaxDepth = 256;

// Deflate cannot expand data by more than about 1032 to 1, so a larger
// declared size is a lie, refused before anything is inflated.
const uint64_t kMaxInflateRatio = 1032;

// Real files' arrays compress a few times over at most, so all the arrays of
// a file together may take this many times the file's size in memory. It
// bounds what a small crafted file of highly compressed arrays can demand.
const uint64_t kMaxFileExpansion = 64;

// Real arrays seldom deflate to less than an eighth of their size. Memory
// for more than that many times the stream's length is taken only as the
// stream delivers it, so that a damaged count costs no more than the stream
// holds.
const uint64_t kReservedInflateRatio = 8;

// Compressed arrays inflate through a buffer of this size; a multiple of
// every element size.
const size_t kInflatePiece = 64 * 1024;

// The pages of the file the reader has passed are given back in steps of
// this many bytes.
const uint64_t kReleaseStep = 4 << 20;

// Files whose compressed arrays hold less than this many bytes inflate on
// the reading thread alone: starting threads would cost more than it saves.
const uint64_t kParallelInflateBytes = 1 << 20;

// Inflating threads, the reading one included, at most.
const size_t kMaxInflateThreads = 8;

// Binary files write object names as "name\x00\x01class", ASCII files as
// "class::name"; the ASCII form is kept so that both read alike.
std::string asciiObjectName(std::string text) {
    const size_t separator = text.find(std::string("\0\1", 2));
    if (separator == std::string::npos) {
        return text;
    }
    return text.substr(separator + 2) + "::" + text.substr(0, separator);
}

// A number stored in the file's byte order; the machine is little-endian,
// so big-endian files have their bytes swapped.
template <typename T>
T fileNumber(const char* bytes, bool swapBytes) {
    char ordered[sizeof(T)];
    std::memcpy(ordered, bytes, sizeof ordered);
    if (swapBytes) {
        std::reverse(ordered, ordered + sizeof ordered);
    }
    T value;
    std::memcpy(&value, ordered, sizeof value);
    return value;
}

// Appends count elements stored as Stored in the file's byte order to
// values, converted to Value.
template <typename Stored, typename Value>
void appendElements(const char* bytes, size_t count, bool swapBytes, std::vector<Value>& values) {
    const size_t first = values.size();
    values.resize(first + count);
    Value* target = values.data() + first;
    if (swapBytes) {
        for (size_t i = 0; i < count; ++i) {
            target[i] = static_cast<Value>(fileNumber<Stored>(bytes + i * sizeof(Stored), true));
        }
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        Stored value;
        std::memcpy(&value, bytes + i * sizeof(Stored), sizeof value);
        target[i] = static_cast<Value>(value);
    }
}

// A zlib stream's two bytes before its deflate data: the method deflate, a
// window of at most 32 KB, no preset dictionary, and a check that makes the
// two a multiple of 31. Four bytes of checksum follow the data.
const uint32_t kZlibHeaderSize = 2;
const uint32_t kZlibChecksumSize = 4;

bool isZlibHeader(const char* bytes) {
    const unsigned int method = static_cast<unsigned char>(bytes[0]);
    const unsigned int flags = static_cast<unsigned char>(bytes[1]);
    return (method & 0x0f) == 8 && (method >> 4) <= 7 && (flags & 0x20) == 0 &&
           (method * 256 + flags) % 31 == 0;
}

// Told after each piece how far into its bytes the stream has read; false
// to give the stream up.
using InflateProgress = std::function<bool(const char* readUpTo)>;

// Inflates a complete zlib stream into values, a piece at a time, so that
// memory follows what the stream delivers rather than what its header
// claims. False when the stream is damaged, ends early, or does not
// inflate to exactly count elements, or when progress gives it up. The
// checksum is not verified: damage almost always breaks the deflate data
// itself, and verifying would cost a tenth of the inflating.
template <typename Stored, typename Value>
bool inflateElements(const char* source, uint32_t sourceSize, uint32_t count, bool swapBytes,
                     std::vector<Value>& values, const InflateProgress& progress) {
    if (sourceSize < kZlibHeaderSize + kZlibChecksumSize || !isZlibHeader(source)) {
        return false;
    }
    const uint64_t reserved =
        std::min<uint64_t>(count, kReservedInflateRatio * sourceSize / sizeof(Stored));
    values.reserve(static_cast<size_t>(reserved));
    z_stream stream{};
    // Raw deflate data: the header is checked above, the checksum skipped.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(source + kZlibHeaderSize));
    stream.avail_in = sourceSize - kZlibHeaderSize;
    alignas(8) char piece[kInflatePiece];
    size_t carried = 0;  // bytes of an element cut by the end of the last piece
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece + carried);
        stream.avail_out = static_cast<uInt>(kInflatePiece - carried);
        result = inflate(&stream, Z_NO_FLUSH);
        const size_t filled = kInflatePiece - stream.avail_out;
        const size_t elements = filled / sizeof(Stored);
        if ((result != Z_OK && result != Z_STREAM_END) || elements > count - values.size()) {
            result = Z_DATA_ERROR;
            break;
        }
        // Grows as a vector does, but never past the count.
        if (values.size() + elements > values.capacity()) {
            values.reserve(
                std::min<size_t>(count, std::max(2 * values.capacity(), values.size() + elements)));
        }
        appendElements<Stored>(piece, elements, swapBytes, values);
        carried = filled - elements * sizeof(Stored);
        std::memmove(piece, piece + elements * sizeof(Stored), carried);
        if (!progress(reinterpret_cast<const char*>(stream.next_in))) {
            result = Z_DATA_ERROR;
        }
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END && stream.avail_in >= kZlibChecksumSize && carried == 0 &&
           values.size() == count;
}

// The count values of an array stored as Stored elements, as they stand or
// zlib-compressed; progress is told how an inflating stream goes.
template <typename Stored, typename Value>
bool decodeElements(const char* stored, uint32_t storedBytes, bool compressed, uint32_t count,
                    bool swapBytes, std::vector<Value>& values, const InflateProgress& progress) {
    if (!compressed) {
        appendElements<Stored>(stored, count, swapBytes, values);
        return true;
    }
    return inflateElements<Stored>(stored, storedBytes, count, swapBytes, values, progress);
}

// The values of an array of the given type into property, reals as floats
// or doubles.
bool decodeArray(char type, const char* stored, uint32_t storedBytes, bool compressed,
                 uint32_t count, bool swapBytes, bool realsAsFloats, FbxProperty& property,
                 const InflateProgress& progress) {
    switch (type) {
    case 'b':
    case 'c':
        return decodeElements<uint8_t>(stored, storedBytes, compressed, count, swapBytes,
                                       property.int32s, progress);
    case 'i':
        return decodeElements<int32_t>(stored, storedBytes, compressed, count, swapBytes,
                                       property.int32s, progress);
    case 'l':
        return decodeElements<int64_t>(stored, storedBytes, compressed, count, swapBytes,
                                       property.integers, progress);
    case 'f':
        return realsAsFloats ? decodeElements<float>(stored, storedBytes, compressed, count,
                                                     swapBytes, property.floats, progress)
                             : decodeElements<float>(stored, storedBytes, compressed, count,
                                                     swapBytes, property.reals, progress);
    default:
        return realsAsFloats ? decodeElements<double>(stored, storedBytes, compressed, count,
                                                      swapBytes, property.floats, progress)
                             : decodeElements<double>(stored, storedBytes, compressed, count,
                                                      swapBytes, property.reals, progress);
    }
}

// Size in bytes of a scalar value; 0 for the other types.
uint64_t scalarSize(char type) {
    switch (type) {
    case 'C':
    case 'Z':
        return 1;
    case 'Y':
        return 2;
    case 'I':
    case 'F':
        return 4;
    case 'L':
    case 'D':
        return 8;
    default:
        return 0;
    }
}

FbxProperty decodeScalar(char type, const char* bytes, bool swapBytes) {
    switch (type) {
    case 'C':
    case 'Z':
        return FbxProperty::makeInteger(type, fileNumber<uint8_t>(bytes, swapBytes));
    case 'Y':
        return FbxProperty::makeInteger(type, fileNumber<int16_t>(bytes, swapBytes));
    case 'I':
        return FbxProperty::makeInteger(type, fileNumber<int32_t>(bytes, swapBytes));
    case 'L':
        return FbxProperty::makeInteger(type, fileNumber<int64_t>(bytes, swapBytes));
    case 'F':
        return FbxProperty::makeReal(type, fileNumber<float>(bytes, swapBytes));
    default:
        return FbxProperty::makeReal(type, fileNumber<double>(bytes, swapBytes));
    }
}

// Size in bytes of one element of an array type, as stored.
uint64_t elementSize(char type) {
    switch (type) {
    case 'b':
    case 'c':
        return 1;
    case 'i':
    case 'f':
        return 4;
    default:
        return 8;
    }
}

// Size in bytes of one element of an array type once read: bools and bytes
// widen to int32, reals become floats or doubles.
uint64_t valueSize(char type, bool realsAsFloats) {
    if (type == 'f' || type == 'd') {
        return realsAsFloats ? 4 : 8;
    }
    return type == 'l' ? 8 : 4;
}

}  // namespace

bool FbxBinaryReader::hasMagic(const char* bytes, size_t byteCount) {
    return byteCount >= sizeof kMagic && std::memcmp(bytes, kMagic, sizeof kMagic) == 0;
}

void FbxBinaryReader::setRealArraysAsFloats(bool asFloats) {
    realsAsFloats = asFloats;
}

bool FbxBinaryReader::read(const char* bytes, size_t byteCount, FbxDocument& document,
                           MappedFile* file) {
    data = bytes;
    size = byteCount;
    position = 0;
    source = file;
    releasedUpTo = 0;
    decodeBudget = kMaxFileExpansion * size;
    arraysRead = 0;
    compressedArrays.clear();
    error.clear();
    document = FbxDocument();
    if (!hasMagic(bytes, byteCount)) {
        return fail("not a binary FBX file");
    }
    if (size < kHeaderSize) {
        return fail("truncated header");
    }
    const char byteOrder = data[kByteOrderOffset];
    if (byteOrder != kLittleEndian && byteOrder != kBigEndian) {
        return fail("unknown byte order " + std::to_string(static_cast<uint8_t>(byteOrder)));
    }
    swapBytes = byteOrder == kBigEndian;
    const uint32_t version = fileNumber<uint32_t>(data + kVersionOffset, swapBytes);
    document.version = version > INT32_MAX ? INT32_MAX : static_cast<int>(version);
    wideHeaders = version >= 7500;
    position = kHeaderSize;
    while (position < size) {
        FbxRecord record;
        const RecordResult result = readRecord(record, size, 0);
        if (result == RecordResult::Failed) {
            document.records.clear();
            return false;
        }
        if (result == RecordResult::EndOfList) {
            break;
        }
        document.records.push_back(std::move(record));
    }
    const bool inflated = inflateCompressedArrays(document.records);
    compressedArrays.clear();
    if (!inflated) {
        document.records.clear();
    }
    return inflated;
}

const std::string& FbxBinaryReader::getError() const {
    return error;
}

// A record ends at its absolute end offset, which must lie within the
// enclosing record (limit); its nested list runs up to a record of zeros.
// Some writers leave the end offset 0 for a record without nested records:
// such a record ends after its values.
FbxBinaryReader::RecordResult FbxBinaryReader::readRecord(FbxRecord& record, uint64_t limit,
                                                         int depth) {
    const uint64_t fieldSize = wideHeaders ? 8 : 4;
    char header[25];
    if (!readBytes(header, 3 * fieldSize + 1, limit)) {
        return RecordResult::Failed;
    }
    uint64_t fields[3];
    for (int i = 0; i < 3; ++i) {
        fields[i] = wideHeaders ? fileNumber<uint64_t>(header + 8 * i, swapBytes)
                                : fileNumber<uint32_t>(header + 4 * i, swapBytes);
    }
    uint64_t endOffset = fields[0];
    const uint64_t propertyCount = fields[1];
    const uint64_t propertyBytes = fields[2];
    const uint8_t nameLength = static_cast<uint8_t>(header[3 * fieldSize]);
    if (endOffset == 0 && propertyCount == 0 && propertyBytes == 0 && nameLength == 0) {
        return RecordResult::EndOfList;
    }
    if (depth > kMaxDepth) {
        fail("records nested too deep");
        return RecordResult::Failed;
    }
    if (endOffset == 0 && limit - position >= nameLength &&
        limit - position - nameLength >= propertyBytes) {
        endOffset = position + nameLength + propertyBytes;
    }
    if (endOffset > size) {
        fail("file ends inside a record");
        return RecordResult::Failed;
    }
    if (endOffset > limit || endOffset < position || endOffset - position < nameLength ||
        endOffset - position - nameLength < propertyBytes || propertyCount > propertyBytes) {
        fail("record out of range");
        return RecordResult::Failed;
    }
    record.name.assign(data + position, nameLength);
    position += nameLength;
    const uint64_t propertiesEnd = position + propertyBytes;
    for (uint64_t i = 0; i < propertyCount; ++i) {
        FbxProperty property;
        if (!readProperty(property, propertiesEnd)) {
            error += " in \"" + record.name + "\"";
            return RecordResult::Failed;
        }
        record.properties.push_back(std::move(property));
    }
    if (position != propertiesEnd) {
        fail("property list length mismatch");
        return RecordResult::Failed;
    }
    releasePassedBytes();
    while (position < endOffset) {
        FbxRecord child;
        const RecordResult result = readRecord(child, endOffset, depth + 1);
        if (result == RecordResult::Failed) {
            return result;
        }
        if (result == RecordResult::EndOfList) {
            break;
        }
        record.children.push_back(std::move(child));
    }
    position = endOffset;
    return RecordResult::Record;
}

bool FbxBinaryReader::readProperty(FbxProperty& property, uint64_t limit) {
    char type = 0;
    if (!readBytes(&type, 1, limit)) {
        return false;
    }
    const uint64_t scalarBytes = scalarSize(type);
    if (scalarBytes > 0) {
        char bytes[8];
        if (!readBytes(bytes, scalarBytes, limit)) {
            return false;
        }
        property = decodeScalar(type, bytes, swapBytes);
        return true;
    }
    if (type == 'S' || type == 'R') {
        return readText(property, type, limit);
    }
    if (type == 'b' || type == 'c' || type == 'i' || type == 'l' || type == 'f' || type == 'd') {
        return readArray(property, type, limit);
    }
    return fail("unknown property type");
}

bool FbxBinaryReader::readText(FbxProperty& property, char type, uint64_t limit) {
    char bytes[4];
    if (!readBytes(bytes, sizeof bytes, limit)) {
        return false;
    }
    const uint32_t length = fileNumber<uint32_t>(bytes, swapBytes);
    if (limit - position < length) {
        return fail("truncated text");
    }
    std::string text(data + position, length);
    position += length;
    if (type == 'S') {
        text = asciiObjectName(std::move(text));
    }
    property = FbxProperty::makeText(std::move(text));
    property.type = type;
    return true;
}

// An array: element count, encoding (0 stored, 1 zlib) and stored byte
// count, then the stored bytes.
bool FbxBinaryReader::readArray(FbxProperty& property, char type, uint64_t limit) {
    char header[12];
    if (!readBytes(header, sizeof header, limit)) {
        return false;
    }
    const uint32_t count = fileNumber<uint32_t>(header, swapBytes);
    const uint32_t encoding = fileNumber<uint32_t>(header + 4, swapBytes);
    const uint32_t storedBytes = fileNumber<uint32_t>(header + 8, swapBytes);
    const uint64_t byteCount = count * elementSize(type);
    if (limit - position < storedBytes) {
        return fail("truncated array");
    }
    if (count > INT32_MAX) {
        return fail("array too long");
    }
    const char* stored = data + position;
    position += storedBytes;
    if (encoding > 1) {
        return fail("unknown array encoding");
    }
    const bool compressed = encoding == 1;
    if (compressed ? byteCount > storedBytes * kMaxInflateRatio : storedBytes != byteCount) {
        return fail("array size mismatch");
    }
    // Checked before anything is allocated for the array.
    const uint64_t decodedBytes = count * valueSize(type, realsAsFloats);
    if (decodedBytes > decodeBudget) {
        return fail("arrays larger than " + std::to_string(kMaxFileExpansion) +
                    " times the file");
    }
    decodeBudget -= decodedBytes;
    property.type = type;
    if (compressed) {
        CompressedArray array;
        array.stored = stored;
        array.storedBytes = storedBytes;
        array.count = count;
        array.arrayIndex = arraysRead;
        compressedArrays.push_back(array);
    } else {
        decodeArray(type, stored, storedBytes, false, count, swapBytes, realsAsFloats, property,
                    {});
    }
    ++arraysRead;
    return true;
}

// Pairs the compressed arrays, in the order the file holds them, with the
// properties they fill: the tree's records are visited in the same order,
// each record's values before its nested records.
void FbxBinaryReader::findCompressedArrays(std::vector<FbxRecord>& records, size_t& next,
                                           uint64_t& arrayIndex) {
    for (FbxRecord& record : records) {
        for (FbxProperty& property : record.properties) {
            if (!property.isArray()) {
                continue;
            }
            if (next < compressedArrays.size() &&
                compressedArrays[next].arrayIndex == arrayIndex) {
                compressedArrays[next].property = &property;
                compressedArrays[next].recordName = &record.name;
                ++next;
            }
            ++arrayIndex;
        }
        findCompressedArrays(record.children, next, arrayIndex);
    }
}

// Inflates the compressed arrays once the tree stands, the largest first,
// on several threads when there is enough to inflate. A damaged array
// refuses the file, naming the first such in the file.
bool FbxBinaryReader::inflateCompressedArrays(std::vector<FbxRecord>& records) {
    size_t next = 0;
    uint64_t arrayIndex = 0;
    findCompressedArrays(records, next, arrayIndex);
    std::vector<size_t> largestFirst(compressedArrays.size());
    uint64_t compressedBytes = 0;
    for (size_t i = 0; i < largestFirst.size(); ++i) {
        largestFirst[i] = i;
        compressedBytes += compressedArrays[i].storedBytes;
    }
    std::sort(largestFirst.begin(), largestFirst.end(), [this](size_t a, size_t b) {
        return compressedArrays[a].storedBytes > compressedArrays[b].storedBytes;
    });
    std::atomic<size_t> nextInOrder{0};
    std::atomic<size_t> firstDamaged{SIZE_MAX};
    const size_t threadCount =
        compressedBytes < kParallelInflateBytes
            ? 1
            : std::min({kMaxInflateThreads, compressedArrays.size(), usableCoreCount()});
    runOnThreads(threadCount, [&]() {
        for (size_t k = nextInOrder++; k < largestFirst.size(); k = nextInOrder++) {
            inflateCompressedArray(largestFirst[k], firstDamaged);
        }
    });
    const size_t damaged = firstDamaged.load();
    return damaged == SIZE_MAX ||
           fail("compressed array does not inflate to its size in \"" +
                *compressedArrays[damaged].recordName + "\"");
}

// Inflates one compressed array, unless an array before it in the file is
// known to be damaged, and records it in firstDamaged when it is damaged
// itself. Arrays after a damaged one give up as soon as they learn of it.
// The file's pages are given back as the stream passes them.
void FbxBinaryReader::inflateCompressedArray(size_t index, std::atomic<size_t>& firstDamaged) {
    const CompressedArray& array = compressedArrays[index];
    size_t releasedFrom = static_cast<size_t>(array.stored - data);
    const InflateProgress progress = [&](const char* readUpTo) {
        const size_t readTo = static_cast<size_t>(readUpTo - data);
        if (source != nullptr && readTo - releasedFrom >= kReleaseStep) {
            releasedFrom = source->releaseBetween(releasedFrom, readTo);
        }
        return index < firstDamaged.load(std::memory_order_relaxed);
    };
    if (index > firstDamaged.load(std::memory_order_relaxed) ||
        decodeArray(array.property->type, array.stored, array.storedBytes, true, array.count,
                    swapBytes, realsAsFloats, *array.property, progress)) {
        return;
    }
    size_t first = firstDamaged.load();
    while (index < first && !firstDamaged.compare_exchange_weak(first, index)) {
    }
}

bool FbxBinaryReader::readBytes(void* target, uint64_t count, uint64_t limit) {
    if (limit - position < count) {
        return fail("truncated record");
    }
    std::memcpy(target, data + position, count);
    position += count;
    return true;
}

void FbxBinaryReader::releasePassedBytes() {
    if (source != nullptr && position - releasedUpTo >= kReleaseStep) {
        source->releaseBefore(position);
        releasedUpTo = position;
    }
}

bool FbxBinaryReader::fail(const std::string& reason) {
    if (error.empty()) {
        error = reason;
    }
    return false;
}

}  // namespace platform

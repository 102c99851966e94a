#include "engine/BinaryModelFile.h"

#include <algorithm>  // std::min, std::max
#include <cmath>      // std::isfinite
#include <cstdint>    // fixed-size integers of the format
#include <cstdio>     // FILE, fwrite
#include <cstring>    // std::memcpy
#include <utility>    // std::move
#include <vector>     // arrays to read into

#include "platform/FilePath.h"    // backslash folder names
#include "platform/MappedFile.h"  // the file's bytes

// Arrays are read and written as they lie in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the model format is little-endian");

namespace {

const char kHeader[] = "QTZMODEL01";
const size_t kHeaderSize = 10;
static_assert(sizeof kHeader == kHeaderSize + 1, "the header is 10 bytes");

// Reads bytes front to back and knows how many are left, so that no count
// from the file can make it read or allocate beyond the file's end.
class ByteReader {
public:
    ByteReader(const char* bytes, size_t size) : next(bytes), left(static_cast<int64_t>(size)) {}

    int64_t remaining() const { return left; }

    bool readBytes(void* target, int64_t count) {
        if (count > left) {
            return false;
        }
        if (count > 0) {
            std::memcpy(target, next, static_cast<size_t>(count));
        }
        next += count;
        left -= count;
        return true;
    }

    bool readInt(int32_t& value) { return readBytes(&value, sizeof value); }

    // Allocates only what the rest of the file can fill.
    template <typename Container>
    bool readArray(Container& values, int64_t count) {
        const int64_t bytes = count * static_cast<int64_t>(sizeof values[0]);
        if (bytes > left) {
            return false;
        }
        values.resize(static_cast<size_t>(count));
        return readBytes(values.data(), bytes);
    }

private:
    const char* next;
    int64_t left;
};

std::string describe(const char* format, int first, int second = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

// The largest value, taken in blocks of 16 so that the compiler turns the
// inner loop into vector code: checking costs little beside reading.
unsigned int largestIndex(const IndexList& indices) {
    const size_t kBlock = 16;
    unsigned int largest = 0;
    size_t k = 0;
    for (; k + kBlock <= indices.size(); k += kBlock) {
        unsigned int block = 0;
        for (size_t lane = 0; lane < kBlock; ++lane) {
            block = std::max(block, indices[k + lane]);
        }
        largest = std::max(largest, block);
    }
    for (; k < indices.size(); ++k) {
        largest = std::max(largest, indices[k]);
    }
    return largest;
}

// Whether every value is a finite number: a NaN or infinite vertex draws
// nothing or everything, and spoils the model's bounds and its physics.
bool allFinite(const std::vector<float>& values) {
    bool finite = true;
    for (const float value : values) {
        finite = finite && std::isfinite(value);
    }
    return finite;
}

std::string endsInside(int partNumber) {
    return describe("the file ends inside part %d", partNumber);
}

// Reads one part record into part; the fault, or an empty text.
std::string readPart(ByteReader& in, int partNumber, GeometryBuffer& part) {
    int32_t vertexCount = 0;
    int32_t triangleCount = 0;
    if (!in.readInt(vertexCount) || !in.readInt(triangleCount)) {
        return endsInside(partNumber);
    }
    if (vertexCount < 0 || triangleCount < 0) {
        return describe("part %d has a negative count", partNumber);
    }
    const int64_t arrayBytes = 32 * static_cast<int64_t>(vertexCount) +
                               12 * static_cast<int64_t>(triangleCount);
    if (arrayBytes + 4 > in.remaining()) {
        return endsInside(partNumber);
    }
    part.vertexCount = vertexCount;
    part.triangleCount = triangleCount;
    std::vector<unsigned int> indices;
    const bool whole = in.readArray(part.vertices, 3 * static_cast<int64_t>(vertexCount)) &&
                       in.readArray(part.normals, 3 * static_cast<int64_t>(vertexCount)) &&
                       in.readArray(part.texCoords, 2 * static_cast<int64_t>(vertexCount)) &&
                       in.readArray(indices, 3 * static_cast<int64_t>(triangleCount));
    part.indices = std::move(indices);
    if (!whole) {
        return endsInside(partNumber);
    }
    if (!allFinite(part.vertices) || !allFinite(part.normals) || !allFinite(part.texCoords)) {
        return describe("part %d has a value that is not a finite number", partNumber);
    }
    if (!part.indices.empty() &&
        largestIndex(part.indices) >= static_cast<unsigned int>(vertexCount)) {
        return describe("part %d has an index beyond its %d vertices", partNumber, vertexCount);
    }
    int32_t nameLength = 0;
    if (!in.readInt(nameLength)) {
        return endsInside(partNumber);
    }
    if (nameLength < 0) {
        return describe("part %d has a negative count", partNumber);
    }
    std::string name;
    if (!in.readArray(name, nameLength)) {
        return endsInside(partNumber);
    }
    part.textureName = name.c_str();  // a zero byte ends the name early
    return std::string();
}

void appendBytes(std::string& out, const void* bytes, size_t count) {
    out.append(static_cast<const char*>(bytes), count);
}

void appendInt(std::string& out, int32_t value) {
    appendBytes(out, &value, sizeof value);
}

// Exactly count values: missing ones are written as 0.
template <typename Array>
void appendArray(std::string& out, const Array& values, size_t count) {
    const size_t present = std::min(count, values.size());
    appendBytes(out, values.data(), present * sizeof(values[0]));
    out.append((count - present) * sizeof(values[0]), '\0');
}

}  // namespace

std::string BinaryModelFile::read(const std::string& path, Model& model) {
    // The arrays are copied straight from the mapped file into place.
    const platform::MappedFile file(platform::nativePath(path));
    if (!file.isOpen()) {
        return "the file cannot be opened";
    }
    return decode(file.getData(), file.getSize(), model);
}

std::string BinaryModelFile::decode(const char* bytes, size_t size, Model& model) {
    ByteReader in(bytes, size);
    char header[kHeaderSize];
    int32_t partCount = 0;
    if (!in.readBytes(header, kHeaderSize) || !in.readInt(partCount)) {
        return "the file ends inside its header";
    }
    if (partCount < 0) {
        return "the part count is negative";
    }
    for (int32_t number = 0; number < partCount; ++number) {
        GeometryBuffer part;
        const std::string fault = readPart(in, number, part);
        if (!fault.empty()) {
            return fault;
        }
        model.buffers.push_back(std::move(part));
    }
    return std::string();
}

std::string BinaryModelFile::encode(const Model& model) {
    std::string out(kHeader, kHeaderSize);
    appendInt(out, static_cast<int32_t>(model.buffers.size()));
    for (const GeometryBuffer& part : model.buffers) {
        const size_t vertexCount = static_cast<size_t>(std::max(part.vertexCount, 0));
        const size_t triangleCount = static_cast<size_t>(std::max(part.triangleCount, 0));
        appendInt(out, static_cast<int32_t>(vertexCount));
        appendInt(out, static_cast<int32_t>(triangleCount));
        appendArray(out, part.vertices, 3 * vertexCount);
        appendArray(out, part.normals, 3 * vertexCount);
        appendArray(out, part.texCoords, 2 * vertexCount);
        appendArray(out, part.indices, 3 * triangleCount);
        appendInt(out, static_cast<int32_t>(part.textureName.size()));
        out += part.textureName;
    }
    return out;
}

bool BinaryModelFile::write(const std::string& path, const Model& model) {
    std::FILE* file = std::fopen(platform::nativePath(path).c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const std::string bytes = encode(model);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

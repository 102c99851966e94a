/*
 * Encodes pictures as PNG bytes. For encode, each row of the bitmap is run through all five
 * filters, and the one with the smallest signed byte sum is kept behind its filter byte. The rows
 * are then deflated at level 9 and wrapped as signature, IHDR, IDAT and IEND chunks. encodeRaw
 * skips filtering, marking every row as unfiltered, and places caller-given chunks between IHDR
 * and IDAT.
 */
#include "PngWriter.h"

#include <zlib.h>  // compress2, crc32

#include <cstdint>  // chunk fields
#include <cstdlib>  // std::abs
#include <vector>   // scanlines

namespace {

// Big-endian, most significant byte first, the order of every PNG length, CRC and header size.
void appendUint32(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>((value >> 24) & 0xFF));
    out.push_back(static_cast<char>((value >> 16) & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendUint32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the four type bytes and the data but not the length, so type and data are
    // joined before hashing.
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()),
                            static_cast<uInt>(typed.size()));
    appendUint32(out, static_cast<uint32_t>(crc));
}

int paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    // Ties go to left, then up, then upper-left; a decoder predicts in that same order, so
    // changing it would corrupt the image.
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return left;
    }
    return toUp <= toUpLeft ? up : upLeft;
}

// One scanline under PNG filter type `filter` (0 none ... 4 Paeth).
std::vector<uint8_t> filterRow(const uint8_t* row, const uint8_t* above, size_t length,
                               int stride, int filter) {
    std::vector<uint8_t> out(length);
    for (size_t i = 0; i < length; ++i) {
        // Neighbours before the first pixel or above the first row count as zero; stride is the
        // bytes per pixel, so left is the same channel one pixel back.
        const int left = i >= static_cast<size_t>(stride) ? row[i - stride] : 0;
        const int up = above != nullptr ? above[i] : 0;
        const int upLeft = (above != nullptr && i >= static_cast<size_t>(stride)) ? above[i - stride] : 0;
        int predicted = 0;
        switch (filter) {
            case 1: predicted = left; break;
            case 2: predicted = up; break;
            case 3: predicted = (left + up) / 2; break;
            case 4: predicted = paeth(left, up, upLeft); break;
            default: break;
        }
        // The difference wraps modulo 256: row byte 10 with prediction 250 gives 16.
        out[i] = static_cast<uint8_t>(row[i] - predicted);
    }
    return out;
}

// The usual heuristic: the filter whose bytes, read as signed, sum smallest.
int costOf(const std::vector<uint8_t>& filtered) {
    int cost = 0;
    for (uint8_t value : filtered) {
        // Bytes from 128 up stand for negative differences, so 255 costs 1 and 128 costs 128.
        cost += value < 128 ? value : 256 - value;
    }
    return cost;
}

std::string filteredScanlines(const Bitmap& bitmap) {
    const size_t rowLength = static_cast<size_t>(bitmap.width()) * bitmap.channels();
    const uint8_t* pixels = bitmap.bytes().data();
    std::string out;
    out.reserve((rowLength + 1) * bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y) {
        const uint8_t* row = pixels + y * rowLength;
        // Filters predict from the unfiltered bytes of the row above, which is why this points
        // into the bitmap and not at the previous output.
        const uint8_t* above = y > 0 ? row - rowLength : nullptr;
        int bestFilter = 0;
        std::vector<uint8_t> best = filterRow(row, above, rowLength, bitmap.channels(), 0);
        int bestCost = costOf(best);
        for (int filter = 1; filter <= 4; ++filter) {
            std::vector<uint8_t> candidate = filterRow(row, above, rowLength, bitmap.channels(), filter);
            const int cost = costOf(candidate);
            // Only a strictly smaller cost wins, so ties keep the lower filter number, starting
            // from none.
            if (cost < bestCost) {
                bestCost = cost;
                bestFilter = filter;
                best.swap(candidate);
            }
        }
        // Each scanline starts with its filter byte, which the decoder needs to undo the filter.
        out.push_back(static_cast<char>(bestFilter));
        out.append(best.begin(), best.end());
    }
    return out;
}

uint8_t colourType(int channels) {
    switch (channels) {
        case 1: return 0;
        case 3: return 2;
        default: return 6;
    }
}

// The zlib stream of bytes; empty when zlib cannot compress them.
std::string compressed(const std::string& raw) {
    // compressBound is the worst-case size; compress2 lowers packedSize to the bytes it wrote, and
    // the string is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  9) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    return packed;
}

// The 13 header bytes: width and height big-endian, then bit depth, colour type and three zero
// method bytes.
std::string headerChunk(int width, int height, int bitDepth, int type) {
    std::string header;
    appendUint32(header, static_cast<uint32_t>(width));
    appendUint32(header, static_cast<uint32_t>(height));
    header.push_back(static_cast<char>(bitDepth));
    header.push_back(static_cast<char>(type));
    header.push_back(0);  // deflate
    header.push_back(0);  // adaptive filtering
    header.push_back(0);  // no interlacing
    return header;
}

}  // namespace

std::string PngWriter::encode(const Bitmap& bitmap) {
    const std::string packed = compressed(filteredScanlines(bitmap));
    if (packed.empty()) {
        return {};
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR",
                headerChunk(bitmap.width(), bitmap.height(), 8, colourType(bitmap.channels())));
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", "");
    return png;
}

std::string PngWriter::encodeRaw(int width, int height, int bitDepth, int colourType,
                                 const std::string& rows,
                                 const std::vector<std::pair<std::string, std::string>>& chunks) {
    // Each row is an equal share of rows; bytes left over after height rows are not written, and
    // height 0 writes no rows.
    const size_t rowLength = height > 0 ? rows.size() / static_cast<size_t>(height) : 0;
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        raw.append(rows, static_cast<size_t>(y) * rowLength, rowLength);
    }
    const std::string packed = compressed(raw);
    if (packed.empty()) {
        return {};
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", headerChunk(width, height, bitDepth, colourType));
    // Extra chunks go between the header and the image data, where PLTE and tRNS must stand.
    for (const auto& chunk : chunks) {
        appendChunk(png, chunk.first.c_str(), chunk.second);
    }
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", "");
    return png;
}

/*
 * Serialises a Bitmap into a BMP file: a 14-byte file header, a 40-byte info header, then 24-bit
 * pixel rows. Header fields are written little-endian through appendUint16 and appendUint32.
 * Pixels are read through Bitmap::get and converted with toByte, so grey, RGB and RGBA pictures
 * all pass through the same Color path.
 */
#include "BmpWriter.h"

#include <cstdint>  // header fields

namespace {

const uint32_t kFileHeaderSize = 14;
const uint32_t kInfoHeaderSize = 40;
const uint16_t kBitsPerPixel = 24;

void appendUint16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void appendUint32(std::string& out, uint32_t value) {
    appendUint16(out, static_cast<uint16_t>(value & 0xFFFF));
    // Low half first, giving the little-endian order BMP headers use.
    appendUint16(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace

std::string BmpWriter::encode(const Bitmap& bitmap) {
    if (bitmap.width() <= 0 || bitmap.height() <= 0) {
        return std::string();
    }
    const uint32_t width = static_cast<uint32_t>(bitmap.width());
    const uint32_t height = static_cast<uint32_t>(bitmap.height());
    // Rows are padded up to a multiple of four bytes: width 5 gives 15 bytes, rounded up to 16.
    const uint32_t rowSize = (width * 3 + 3) / 4 * 4;
    const uint32_t pixelsOffset = kFileHeaderSize + kInfoHeaderSize;
    std::string out;
    out.reserve(pixelsOffset + rowSize * height);
    out += "BM";
    // Total file size: the headers plus the padded pixel rows.
    appendUint32(out, pixelsOffset + rowSize * height);
    appendUint32(out, 0);  // reserved
    appendUint32(out, pixelsOffset);
    appendUint32(out, kInfoHeaderSize);
    appendUint32(out, width);
    appendUint32(out, height);  // positive: bottom row first
    appendUint16(out, 1);       // planes
    appendUint16(out, kBitsPerPixel);
    appendUint32(out, 0);  // no compression
    appendUint32(out, rowSize * height);
    appendUint32(out, 0);  // no resolution
    appendUint32(out, 0);
    appendUint32(out, 0);  // no colour table
    appendUint32(out, 0);
    // A positive height in the header means rows are stored bottom to top, so this loop starts at
    // the last picture row.
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int x = 0; x < bitmap.width(); ++x) {
            const Color color = bitmap.get(x, y);
            out.push_back(static_cast<char>(toByte(color.b)));
            out.push_back(static_cast<char>(toByte(color.g)));
            out.push_back(static_cast<char>(toByte(color.r)));
        }
        // Pads the row to rowSize with zeros; for width 5 this adds one byte after the 15 written.
        out.append(rowStart + rowSize - out.size(), '\0');
    }
    return out;
}

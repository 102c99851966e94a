#ifndef TOOLS_PNGWRITER_H
#define TOOLS_PNGWRITER_H

#include <string>   // the encoded bytes
#include <utility>  // extra chunks as type and data
#include <vector>   // extra chunks

#include "Bitmap.h"  // the picture to encode

// A small PNG encoder on zlib: 8 bits per channel, grey, RGB or RGBA, no
// interlacing and no ancillary chunks (no time stamp), so the same picture
// always gives the same bytes.
class PngWriter {
public:
    // The PNG file of the picture; empty when zlib cannot compress it.
    static std::string encode(const Bitmap& bitmap);

    // A PNG of any bit depth and colour type (0 grey, 2 RGB, 3 palette, 4
    // grey and alpha, 6 RGBA) from its rows as the format stores them
    // (big-endian samples, no filter bytes), with the extra chunks
    // (type, data) before the image data: "PLTE", "tRNS". For images the
    // generator does not make, such as test files of every kind.
    static std::string encodeRaw(int width, int height, int bitDepth, int colourType,
                                 const std::string& rows,
                                 const std::vector<std::pair<std::string, std::string>>& chunks);
};

#endif

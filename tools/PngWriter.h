#ifndef TOOLS_PNGWRITER_H
#define TOOLS_PNGWRITER_H

#include <string>  // the encoded bytes

#include "Bitmap.h"  // the picture to encode

// A small PNG encoder on zlib: 8 bits per channel, grey, RGB or RGBA, no
// interlacing and no ancillary chunks (no time stamp), so the same picture
// always gives the same bytes.
class PngWriter {
public:
    // The PNG file of the picture; empty when zlib cannot compress it.
    static std::string encode(const Bitmap& bitmap);
};

#endif

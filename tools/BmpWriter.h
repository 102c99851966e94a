#ifndef TOOLS_BMPWRITER_H
#define TOOLS_BMPWRITER_H

#include <string>  // the encoded bytes

#include "Bitmap.h"  // the picture to encode

// A small BMP encoder: uncompressed 24-bit BGR rows, bottom row first, each
// padded to a multiple of four bytes, with no colour table and no
// resolution, so the same picture always gives the same bytes. Grey
// pictures are written as RGB; an alpha channel is dropped.
class BmpWriter {
public:
    // The BMP file of the picture; empty for a picture without pixels.
    static std::string encode(const Bitmap& bitmap);
};

#endif

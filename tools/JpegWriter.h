#ifndef TOOLS_JPEGWRITER_H
#define TOOLS_JPEGWRITER_H

#include <string>  // the encoded bytes

#include "Bitmap.h"  // the picture to encode

// Baseline JPEG through libjpeg, for the few files whose names the game
// fixes with that ending. The encoder is deterministic for a given library.
class JpegWriter {
public:
    // An RGB picture at the given quality (1 to 100); empty for other kinds.
    static std::string encode(const Bitmap& bitmap, int quality);
};

#endif

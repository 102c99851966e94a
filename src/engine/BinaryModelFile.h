#ifndef ENGINE_BINARYMODELFILE_H
#define ENGINE_BINARYMODELFILE_H

#include <cstddef>  // sizes
#include <string>   // paths, bytes and faults

#include "engine/Model.h"  // what a file holds

// The system's own binary model format (files whose names end in "qtz"):
// little-endian, no gaps. A 10-byte header that readers ignore, the int32
// part count P, then P part records:
//   int32 V, int32 T,
//   float32[3V] positions, float32[3V] normals, float32[2V] texture coordinates,
//   uint32[3T] triangle indices (within the part),
//   int32 N, N bytes of texture name (no terminating zero).
// Nothing after the last part is read.
class BinaryModelFile {
public:
    // Appends the parts of the file at path to model, in file order; the
    // path may name folders with a backslash. Returns an empty text when the
    // file was read whole, otherwise what is wrong with it: a file that
    // cannot be opened or ends early, a negative count, a count larger than
    // the rest of the file, a value that is not a finite number (NaN), an
    // index at or beyond its part's vertex count.
    // The parts read before the fault stay; the faulty part and every part
    // after it are dropped, so no part ever breaks the model's invariants.
    static std::string read(const std::string& path, Model& model);
    // The same over the bytes of a file already in memory.
    static std::string decode(const char* bytes, size_t size, Model& model);

    // The bytes of model in this format. Tangents, shader name and flags are
    // not part of it; each part writes as many values as its counts say.
    static std::string encode(const Model& model);
    // Writes encode(model) to path; false when the file cannot be written.
    static bool write(const std::string& path, const Model& model);
};

#endif

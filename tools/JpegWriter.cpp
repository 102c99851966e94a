/*
 * Compresses an RGB Bitmap into JPEG bytes in memory with libjpeg, one row at a time from the top,
 * and returns them as a string that holds its own copy of the library's output.
 */
#include "JpegWriter.h"

#include <cstdio>    // libjpeg needs FILE declared before its header
#include <cstdlib>   // std::free
#include <jpeglib.h> // libjpeg: compression into memory

std::string JpegWriter::encode(const Bitmap& bitmap, int quality) {
    // Only three-channel pictures with a non-zero width are encoded; any other picture gives empty
    // bytes.
    if (bitmap.channels() != 3 || bitmap.width() == 0) {
        return {};
    }
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates buffer itself and sets size; both hold the finished image only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = static_cast<JDIMENSION>(bitmap.width());
    compressor.image_height = static_cast<JDIMENSION>(bitmap.height());
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    const size_t rowLength = static_cast<size_t>(bitmap.width()) * 3;
    while (compressor.next_scanline < compressor.image_height) {
        // Rows are read as packed back to back, width times 3 bytes each: for a 640-wide picture,
        // scanline 2 starts at byte 3840. libjpeg only reads the row, which is why the const_cast
        // is used.
        JSAMPROW row = const_cast<JSAMPROW>(bitmap.bytes().data() + compressor.next_scanline * rowLength);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    // The bytes are copied out before the buffer that jpeg_mem_dest allocated is released with
    // free.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

/*
 * Writes top-first RGB buffers as PNG through DevIL, flipping the rows into its bottom-first
 * order; writeSolidPng fills such a buffer with one colour and passes it on.
 */
#include "PngWriter.h"

#include <IL/il.h>  // DevIL encoding

#include <algorithm>   // copy_n
#include <filesystem>  // parent folders

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    // Rejects empty sizes and buffers that are not exactly three bytes a pixel, so the row copy
    // stays inside both buffers.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        return false;
    }
    std::error_code ignored;
    // Errors here are not reported; if a folder is still missing, saving fails and false is
    // returned.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);

    ilInit();
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    // The library keeps pixels bottom row first; the caller's rows are top first.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomFirst(rgb.size());
    for (int row = 0; row < height; ++row) {
        // Row r goes to row height - 1 - r: with height 3, row 0 becomes the last and row 1 stays
        // in the middle.
        std::copy_n(rgb.begin() + static_cast<std::ptrdiff_t>(row * rowBytes), rowBytes,
                    bottomFirst.begin() + static_cast<std::ptrdiff_t>((height - 1 - row) * rowBytes));
    }
    bool written = ilTexImage(static_cast<ILuint>(width), static_cast<ILuint>(height), 1, 3, IL_RGB,
                              IL_UNSIGNED_BYTE, bottomFirst.data()) == IL_TRUE;
    if (written) {
        // Without this DevIL refuses to save over an existing file.
        ilEnable(IL_FILE_OVERWRITE);
        written = ilSave(IL_PNG, path.c_str()) == IL_TRUE;
    }
    ilDeleteImages(1, &image);
    return written;
}

bool writeSolidPng(const std::string& path, int width, int height, uint8_t red, uint8_t green,
                   uint8_t blue) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = red;
        rgb[i + 1] = green;
        rgb[i + 2] = blue;
    }
    return writePng(path, width, height, rgb);
}

/*
 * Builds image files in memory: binary PPM assembled directly from RGB bytes, and PNG made by
 * filling a four-channel Bitmap and encoding it.
 */
#include "TestImages.h"

#include "Bitmap.h"     // the picture to encode
#include "PngWriter.h"  // its file

std::string ppmImage(int width, int height, const std::vector<uint8_t>& rgb) {
    // The header is followed by raw bytes. A maxval of 255 means one byte per channel, so rgb
    // holds 3 x width x height bytes.
    return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" +
           std::string(rgb.begin(), rgb.end());
}

std::string solidPpmImage(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb;
    for (int k = 0; k < width * height; ++k) {
        rgb.insert(rgb.end(), {r, g, b});
    }
    return ppmImage(width, height, rgb);
}

std::string rgbaPngImage(int width, int height, const std::vector<uint8_t>& rgba) {
    Bitmap picture(width, height, 4);
    // Bytes are scaled into 0..1 for Bitmap::set: 255 becomes 1.0 and 51 becomes 0.2.
    const auto channel = [&rgba](size_t index) { return rgba[index] / 255.0f; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // p is the first byte of pixel (x, y) in row-major order with four bytes per pixel.
            // For example, (1, 2) in a width of 3 gives 4 x 7 = 28.
            const size_t p = 4 * (static_cast<size_t>(y) * width + x);
            picture.set(x, y, {channel(p), channel(p + 1), channel(p + 2), channel(p + 3)});
        }
    }
    return PngWriter::encode(picture);
}

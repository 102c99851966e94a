#include "TestImages.h"

std::string ppmImage(int width, int height, const std::vector<uint8_t>& rgb) {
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

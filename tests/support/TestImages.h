#ifndef TESTS_TESTIMAGES_H
#define TESTS_TESTIMAGES_H

#include <cstdint>  // pixel bytes
#include <string>   // file contents
#include <vector>   // pixels

// A binary PPM file of width x height pixels from RGB triples, top row
// first: an image format the image library reads that tests can write.
std::string ppmImage(int width, int height, const std::vector<uint8_t>& rgb);

// A PNG file of width x height pixels from RGBA quadruples, top row first:
// the image library loads it with four bytes per pixel.
std::string rgbaPngImage(int width, int height, const std::vector<uint8_t>& rgba);

// The same colour in every pixel.
std::string solidPpmImage(int width, int height, uint8_t r, uint8_t g, uint8_t b);

#endif

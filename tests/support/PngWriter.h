#ifndef TESTS_PNGWRITER_H
#define TESTS_PNGWRITER_H

#include <cstdint>  // pixel bytes
#include <string>   // paths
#include <vector>   // pixel rows

// Writes a PNG file of red, green and blue bytes, top row first, through the
// image library the game itself reads with; folders on the way are made.
// True when the file was written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

// A PNG of one colour.
bool writeSolidPng(const std::string& path, int width, int height, uint8_t red, uint8_t green,
                   uint8_t blue);

#endif

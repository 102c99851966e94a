// Writes the world's height image at another size, for timing the start-up
// on large terrains (bench/terrain-startup.sh).
//   height_image SIZE FILE
#include <cstdio>   // the usage line
#include <cstdlib>  // atoi
#include <fstream>  // the image file

#include "HeightmapGenerator.h"  // the ground
#include "PngWriter.h"           // its file

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 2) {
        std::fprintf(stderr, "usage: height_image SIZE FILE (SIZE at least 2)\n");
        return 2;
    }
    std::ofstream file(argv[2], std::ios::binary);
    file << PngWriter::encode(HeightmapGenerator::make(size));
    return file ? 0 : 1;
}

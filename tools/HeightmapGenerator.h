#ifndef TOOLS_HEIGHTMAPGENERATOR_H
#define TOOLS_HEIGHTMAPGENERATOR_H

#include "Bitmap.h"  // the grey picture

// The ground of the world as an 8-bit grey picture of 257 x 257 pixels
// (16 tiles of 16 cells each way). With the world 800 units wide, pixel
// column j lies at x = 3.125 j and picture row r at z = -3.125 (256 - r):
// the bottom row is z = 0. The picture holds
// - a flat square for the city, x and z from 250 to 550 (z negative), at
//   the value kCityLevel, and flat land south of it for the quay, the
//   river and the park (x 300 to 560, z -550 to -690);
// - the bed of the city map's river at kRiverBed, below the water level,
//   with a path along each bank at kTowpath, one step of the height image
//   above the water: the bank drops from the path's edge straight under
//   the water, so that all of the path above the water is flat;
// - a lake basin in a valley to the north-west around (170, -640), whose
//   floor lies at kLakeFloor, below the water level of the settings;
// - rolling hills between them and a ring of high hills along the border
//   that keeps the ball inside the world.
class HeightmapGenerator {
public:
    static constexpr int kSize = 257;
    static constexpr int kCityLevel = 48;
    static constexpr int kLakeFloor = 10;
    static constexpr int kRiverBed = 12;
    static constexpr int kTowpath = 26;

    static Bitmap make();
    // The same ground at another size (the benchmarks' large images).
    static Bitmap make(int size);
};

#endif

#ifndef TOOLS_CITYATLAS_H
#define TOOLS_CITYATLAS_H

#include "Bitmap.h"  // the picture

// The one texture of every city model, "stadt.png": a 4 x 4 grid of the
// generator's materials, the facades with windows and doors painted on.
// One texture lets each city model be a single part, and every part of
// every instance costs a draw call. The city models are drawn without
// normal and specular maps, which cost the frame more than they show at a
// house's distance.
class CityAtlas {
public:
    static constexpr int kTileSize = 256;
    static constexpr int kTilesPerSide = 4;

    // The tiles, numbered row by row from the top left of the picture.
    enum Tile {
        FrontCream, FrontOchre, FrontRose, FrontBrick,  // two storeys, door in the middle
        SideCream, SideOchre, SideRose, SideBrick,      // two storeys of windows
        RoofRed, RoofSlate, Stone, Wood,
        Asphalt, Crossing, Pavement, Leaves,
    };

    // A rectangle of texture coordinates (v upwards), slightly inside its
    // tile so that filtering does not reach the neighbouring tiles.
    struct Region {
        float u0;
        float v0;
        float u1;
        float v1;
        // The point at (s, t) of the region, s and t from 0 to 1.
        float u(float s) const { return u0 + (u1 - u0) * s; }
        float v(float t) const { return v0 + (v1 - v0) * t; }
    };

    static Region region(Tile tile);
    static Bitmap make();
};

#endif

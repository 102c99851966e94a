// The city texture: its tiles repeat over the city's models without a seam.
#include <gtest/gtest.h>  // GoogleTest

#include <cmath>  // std::fabs, std::lround

#include "Bitmap.h"     // the atlas's pixels
#include "CityAtlas.h"  // the atlas under test

namespace {

// The texel column or row of the atlas at a texture coordinate that lies on
// a texel boundary.
int texel(float coordinate) {
    return static_cast<int>(std::lround(coordinate * CityAtlas::kTileSize * CityAtlas::kTilesPerSide));
}

float difference(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

}  // namespace

// A ground tile, a wall or a roof repeats its region many times: what the
// filter reads past the region's edge must be what the next repeat starts
// with, or every joint between repeats shows as a seam (a missing paving
// joint, a step in tone).
TEST(CityAtlasTest, TheTexelsAroundARegionContinueItAsARepeatDoes) {
    const Bitmap atlas = CityAtlas::make();
    const CityAtlas::Tile repeated[] = {CityAtlas::Pavement, CityAtlas::Asphalt, CityAtlas::Stone,
                                        CityAtlas::Wood,     CityAtlas::RoofRed,  CityAtlas::Leaves};
    const float sameTexel = 3.0f / 255.0f;
    for (const CityAtlas::Tile tile : repeated) {
        SCOPED_TRACE(tile);
        const CityAtlas::Region region = CityAtlas::region(tile);
        // Picture rows run down, v runs up.
        const int left = texel(region.u0);
        const int right = texel(region.u1);
        const int top = CityAtlas::kTileSize * CityAtlas::kTilesPerSide - texel(region.v1);
        const int bottom = CityAtlas::kTileSize * CityAtlas::kTilesPerSide - texel(region.v0);
        const int width = right - left;
        const int height = bottom - top;
        int seams = 0;
        for (int k = 0; k < height; ++k) {
            const int y = top + k;
            seams += difference(atlas.get(right, y), atlas.get(left, y)) > sameTexel;
            seams += difference(atlas.get(left - 1, y), atlas.get(right - 1, y)) > sameTexel;
        }
        for (int k = 0; k < width; ++k) {
            const int x = left + k;
            seams += difference(atlas.get(x, bottom), atlas.get(x, top)) > sameTexel;
            seams += difference(atlas.get(x, top - 1), atlas.get(x, bottom - 1)) > sameTexel;
        }
        EXPECT_EQ(seams, 0);
    }
}

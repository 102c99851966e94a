#ifndef ENGINE_TERRAINBUILDER_H
#define ENGINE_TERRAINBUILDER_H

#include <memory>  // the tile models
#include <string>  // tile names
#include <vector>  // the tiles

#include "engine/Image.h"  // the height image
#include "engine/Model.h"  // one tile

// The ground geometry cut from a grey height image: one grid point per
// pixel, cut into 16 x 16 tiles that share their border points, so that
// neighbouring tiles meet without a seam. Pure geometry; the model manager
// stores, flags and registers the tiles.
class TerrainBuilder {
public:
    static constexpr int kTilesPerSide = 16;
    static constexpr int kTileCount = kTilesPerSide * kTilesPerSide;
    // Below this many pixels in a direction a tile would have no cell.
    static constexpr int kMinimumImageSize = kTilesPerSide + 1;

    // "terrain_%02d_%02d" of the tile's column tx (along +x) and row tz
    // (along -z).
    static std::string tileName(int tx, int tz);

    // The 256 tiles of an image at least kMinimumImageSize pixels in both
    // directions, tile (tx, tz) at position 16 tz + tx. Each is a model of
    // one part with world positions, smooth normals, a texture repeat per
    // grid cell, two upward-facing triangles per cell and its tangents;
    // flags and shader are the caller's. The tiles number their vertices
    // alike and share one triangle list. Pixels are read through their
    // first byte; terrainWidth is the extent along x, maxHeight the height
    // of 255. The tiles are built on several threads.
    static std::vector<std::unique_ptr<Model>> buildTiles(const Image& image, float terrainWidth,
                                                          float maxHeight);
    // 256 models without parts: a terrain that has no ground.
    static std::vector<std::unique_ptr<Model>> emptyTiles();
};

#endif

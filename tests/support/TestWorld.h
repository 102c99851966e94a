#ifndef TESTS_TESTWORLD_H
#define TESTS_TESTWORLD_H

#include <string>  // tile and entity names
#include <vector>  // name lists

#include "TempDataDir.h"       // the data folder of the world
#include "game/TerrainCell.h"  // leaves of the quadtree

// A small world in a temporary data folder: a flat height image of 33 x 33
// pixels at height 2, spread over x 0 to 64 and z -64 to 0 (tiles of 4 x 4
// units, two cells each way), the box model "box.qtz" (half size 0.5) and
// the settings of the ground. The working folder is the data folder's for
// the object's lifetime; the game's terrain, entity manager and player
// start empty.
class TestWorld {
public:
    static constexpr float kExtent = 64.0f;
    static constexpr float kTileSize = 4.0f;
    static constexpr float kGroundHeight = 2.0f;

    TestWorld();

    // Builds the tiles into the engine's model manager and arranges the
    // game's terrain over them, without physics; returns the tile names.
    std::vector<std::string> arrangeTerrain();

    // The leaf of tile (tx, tz) in the game's terrain.
    static TerrainCell& leaf(int tx, int tz);
    // Every leaf whose lists hold the name, as "tx,tz" texts.
    static std::vector<std::string> leavesHolding(const std::string& name);

    TempDataDir dir;

private:
    ScopedWorkingDir inDir;
};

#endif

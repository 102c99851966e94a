#ifndef GAME_TERRAIN_H
#define GAME_TERRAIN_H

#include <string>  // tile and entity names
#include <vector>  // the top cells

#include "game/TerrainCell.h"  // the quadtree's nodes

// The ground of the world and the index through which its entities are
// culled and drawn: 256 tiles with a static physics mesh each, arranged in
// a quadtree four levels deep. Every entity is filed in the leaf it stands
// on and drawn only through it.
class Terrain {
public:
    static constexpr int kLevels = 4;

    std::vector<TerrainCell> cells;  // the four top cells

    // Builds the tiles from the `heightmap` image, their physics meshes and
    // the tree, and loads the terrain shader.
    void init();
    // Places the 256 named tiles in the tree (tile n at column n % 16, row
    // n / 16) and computes the bounds.
    void arrange(const std::vector<std::string>& tileNames);
    // Takes over newly filed entities and re-files those that moved, in the
    // visible cells.
    void update();
    // Queues the visible tiles and renders the entities filed in them,
    // with the vertex and normal arrays enabled around it.
    void render();
    // Merges the fixed scenery of every leaf into its scenery models (see
    // TerrainCell::mergeScenery), with one log line. Runs once, after the
    // last entity and before the shared buffers are built.
    void mergeScenery();
    // Files the entity name in the leaf under (x, z), if there is one.
    void addEntity(std::string name, float x, float z);

    // The child to take at level (1 to 4) on the way from the top to the
    // leaf of tile (tx, tz): 2 x (bit 4 - level of tz) + (that bit of tx),
    // so children go (low tz, low tx), (low tz, high tx), (high tz, low
    // tx), (high tz, high tx).
    static int childIndex(int tx, int tz, int level);
};

#endif

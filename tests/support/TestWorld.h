#ifndef TESTS_TESTWORLD_H
#define TESTS_TESTWORLD_H

#include <cstdint>  // clock values
#include <string>   // tile and entity names
#include <vector>   // name lists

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
    static constexpr int kFramesPerSecond = 60;

    TestWorld();

    // Brings up on this world what frames of play need, as the second
    // start-up phase does: the settings of the ball's models, the window and
    // the view, then the given lines (the ball's start and push force); the
    // timer on an exact clock that only frame() moves; physics, the camera,
    // the terrain with its tile meshes and the ball; the state Running in
    // game mode.
    void startPlay(const std::vector<std::string>& settings);
    // Takes play down again: empty entities, terrain, ball, princess and
    // interaction helper, no physics scene, the steady clock.
    void stopPlay();
    // One frame of the running world, a 60th of a second after the last: the
    // update of every member; the next physics step is then in flight.
    static void frame();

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
    static int64_t clock;
};

#endif

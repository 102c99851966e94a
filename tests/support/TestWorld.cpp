/*
 * Sets up a small game world in a temporary folder and drives it frame by frame. The constructor
 * writes the ground image and the box model and loads the ground's settings. startPlay then
 * initialises the timer, physics, camera, terrain and ball on a counter that only frame()
 * advances, and frame() adds exactly one frame's ticks before updating the game. stopPlay resets
 * the game's members and deletes the physics SDK. leaf and leavesHolding walk the terrain's
 * quadtree.
 */
#include "TestWorld.h"

#include <algorithm>  // std::find

#include "Bitmap.h"                       // the height image
#include "PngWriter.h"                    // its file
#include "TestModels.h"                   // the box model
#include "engine/Engine.h"                // settings, models, the image library, physics, timer
#include "game/Game.h"                    // the game's members
#include "platform/PerformanceCounter.h"  // exact frame times

// clock is static so that the captureless counter lambda in startPlay can read it. It is never
// reset, so time keeps moving forward across worlds and tests.
int64_t TestWorld::clock = 1000;

// Members are built in declaration order, and dir comes before inDir, so the folder exists before
// the working folder changes to it.
TestWorld::TestWorld() : inDir(dir.path()) {
    Bitmap ground(33, 33, 1);
    // The pixel value 20 of a white of 25.5 units: exactly kGroundHeight.
    const float grey = 20.0f / 255.0f;
    ground.fill({grey, grey, grey, 1.0f});
    dir.writeFile("data/ground.png", PngWriter::encode(ground));
    dir.writeFile("data/models/box.qtz", boxModelFile(0.5f, 0.5f, 0.5f));
    engine.settingManager.loadLines(
        {"heightmap\tground.png", "heightmap_width\t64", "heightmap_height\t25.5"});
    engine.ioUtility.init();
    // Fresh terrain, entities and player replace whatever an earlier test left in the global game.
    game.terrain = Terrain();
    game.entityManager = EntityManager();
    game.prince = Prince();
}

void TestWorld::startPlay(const std::vector<std::string>& settings) {
    engine.settingManager.loadLines({"PrinceSphere\tbox.qtz", "PrinceDeko\tbox.qtz",
                                     "savePoint\tbox.qtz", "window_width\t256",
                                     "window_height\t256", "view_angle\t45", "farplane\t500"});
    engine.settingManager.loadLines(settings);
    // The source is set before timer.init so that the timer and everything after it read clock.
    platform::setPerformanceCounterSource([] { return clock; });
    engine.timer.init();
    engine.physicEngine.init();
    game.camera.init();
    game.terrain.init();
    game.prince.init();
    game.stateManager.state = GameState::Running;
    game.stateManager.mode = GameMode::Game;
}

void TestWorld::stopPlay() {
    game.entityManager = EntityManager();
    game.terrain = Terrain();
    game.prince = Prince();
    game.princess = Princess();
    game.interactionHelper = InteractionHelper();
    // Both pointers are cleared so that no later code reaches the deleted SDK or its scene.
    delete engine.physicEngine.sdk;
    engine.physicEngine.sdk = nullptr;
    engine.physicEngine.scene = nullptr;
    platform::setPerformanceCounterSource(nullptr);
}

void TestWorld::frame() {
    // Integer division truncates: a frequency of 1,000,000 gives 16666 ticks per frame.
    clock += platform::queryPerformanceFrequency() / kFramesPerSecond;
    game.update();
}

std::vector<std::string> TestWorld::arrangeTerrain() {
    const std::vector<std::string> names = engine.modelManager.buildTerrain("ground.png");
    game.terrain.arrange(names);
    return names;
}

TerrainCell& TestWorld::leaf(int tx, int tz) {
    // The walk goes down one level per depth, taking the child that childIndex picks for the tile.
    // After kLevels steps, cell is the leaf. level is a pointer so it can be re-seated to each
    // cell's children.
    std::vector<TerrainCell>* level = &game.terrain.cells;
    TerrainCell* cell = nullptr;
    for (int depth = 1; depth <= Terrain::kLevels; ++depth) {
        cell = &(*level)[Terrain::childIndex(tx, tz, depth)];
        level = &cell->children;
    }
    return *cell;
}

std::vector<std::string> TestWorld::leavesHolding(const std::string& name) {
    std::vector<std::string> found;
    // The world has 16 x 16 tiles, an extent of 64 in tiles of 4.
    for (int tz = 0; tz < 16; ++tz) {
        for (int tx = 0; tx < 16; ++tx) {
            const TerrainCell& cell = leaf(tx, tz);
            // A name held in more than one list of the same leaf adds that leaf once per list, so
            // a "tx,tz" entry can repeat.
            for (const auto* list : {&cell.entities, &cell.incomingEven, &cell.incomingOdd}) {
                if (std::find(list->begin(), list->end(), name) != list->end()) {
                    found.push_back(std::to_string(tx) + "," + std::to_string(tz));
                }
            }
        }
    }
    return found;
}

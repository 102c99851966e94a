/*
 * Builds the ground once at start-up and passes each later call to the four top cells of the
 * quadtree, which recurse. init has the model manager build the tiles from the heightmap setting
 * and gives each tile a static triangle-mesh physics actor. arrange then files each tile as a leaf
 * kLevels levels down, by the bits of its column and row, and computes bounds from the bottom up.
 */
#include "game/Terrain.h"

#include <GL/glew.h>  // client arrays and the matrix stack

#include "engine/Engine.h"          // settings, models, physics, shaders
#include "engine/TerrainBuilder.h"  // the tile layout

namespace {

// Each inner node has one child per quadrant.
const int kChildren = 4;

}  // namespace

void Terrain::init() {
    Logger& logger = engine.logger;
    logger.logMessage("Initiating Terrain");
    logger.logMessage("... loading Terrain Model");
    const std::vector<std::string> names =
        engine.modelManager.buildTerrain(engine.settingManager.getString("heightmap"));
    logger.logMessage("... creating Physic Model");
    // The tiles are static ground for the whole run: their actors are not kept.
    for (const std::string& name : names) {
        engine.physicEngine.createTriangleMeshActor(engine.modelManager.getModel(name), Matrix(),
                                                    Matrix());
    }
    arrange(names);
    logger.logMessage("... load Terrain Shader");
    // The returned shader is not kept; the call only loads it ahead of use.
    engine.shaderManager.getShader(engine.settingManager.getString("terrain_shader"));
}

void Terrain::arrange(const std::vector<std::string>& tileNames) {
    const int side = TerrainBuilder::kTilesPerSide;
    // Names beyond side * side are ignored.
    for (int n = 0; n < static_cast<int>(tileNames.size()) && n < side * side; ++n) {
        std::vector<TerrainCell>* level = &cells;
        TerrainCell* cell = nullptr;
        // resize only adds missing children, so a level visited by earlier tiles keeps the
        // children already filled.
        for (int depth = 1; depth <= kLevels; ++depth) {
            level->resize(kChildren);
            cell = &(*level)[childIndex(n % side, n / side, depth)];
            level = &cell->children;
        }
        // Only the deepest cell reached gets the tile, and holding a model is what makes a cell a
        // leaf.
        cell->setModel(tileNames[n]);
        cell->setIndex(n);
    }
    // This runs after every tile is placed, because each inner node's bounds merge its children's.
    for (TerrainCell& cell : cells) {
        cell.computeBounds();
    }
}

void Terrain::update() {
    for (TerrainCell& cell : cells) {
        cell.update();
    }
}

void Terrain::render() {
    // The arrays are enabled once around the whole walk, and the push and pop keep any matrix
    // changes made by cells or entities from leaking out.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glPushMatrix();
    for (TerrainCell& cell : cells) {
        cell.render();
    }
    glPopMatrix();
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void Terrain::mergeScenery() {
    int pieces = 0;
    for (TerrainCell& cell : cells) {
        pieces += cell.mergeScenery();
    }
    engine.logger.logMessage("... %d pieces of scenery merged", pieces);
}

void Terrain::addEntity(std::string name, float x, float z) {
    // Every top cell is offered the name, and only one whose box holds (x, z) passes it down, so a
    // point outside all boxes is filed nowhere.
    for (TerrainCell& cell : cells) {
        cell.insertEntity(name, x, z);
    }
}

int Terrain::childIndex(int tx, int tz, int level) {
    // Level 1 reads bit 3 and level 4 reads bit 0. For example, with tx 5 (0101) and tz 2 (0010),
    // levels 1 to 4 give 0, 1, 2 and 1.
    const int bit = kLevels - level;
    return 2 * ((tz >> bit) & 1) + ((tx >> bit) & 1);
}

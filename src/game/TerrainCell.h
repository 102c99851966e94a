#ifndef GAME_TERRAINCELL_H
#define GAME_TERRAINCELL_H

#include <string>  // entity and model names
#include <vector>  // children and name lists

#include "engine/BoundingVolume.h"  // the cell's box and sphere

class Model;

// A node of the terrain quadtree: an inner node with four children, or a
// leaf with one ground tile and the names of the entities standing on it.
// Entities are filed into an incoming list of the frame's parity and taken
// over into the checked list in a later visible frame of the other parity,
// so that an entity that moves is examined at most once per frame.
class TerrainCell {
public:
    // Cells are tested against the frustum with their radius grown by this.
    static constexpr float kCullMargin = 50.0f;

    int index = -1;          // the tile number of a leaf, -1 for inner nodes
    Model* model = nullptr;  // the tile of a leaf; null makes an inner node
    BoundingVolume bounds;   // all zero until computeBounds
    std::vector<TerrainCell> children;
    std::vector<std::string> entities;  // filed here and checked by update
    std::vector<std::string> incomingEven;
    std::vector<std::string> incomingOdd;
    // A leaf's fixed scenery, merged into one model per way of drawing and
    // queued in place of its pieces; each is culled by its own bounds.
    std::vector<Model*> scenery;

    void setIndex(int tileIndex);
    // The model manager's model of that name becomes the cell's tile.
    void setModel(std::string modelName);
    // A leaf's box is its tile's; an inner node's grows from the all-zero
    // box over its children's, so it always reaches the world origin.
    void computeBounds();
    // Visible leaves queue their tile and their scenery models in view and
    // ask their entities to render.
    void render();
    // Every leaf below merges the fixed scenery filed in it (see
    // BaseEntity::isFixedScenery; transparent models stay apart) into
    // scenery models of the model manager and drops the pieces' names from
    // its lists, so that they are drawn, from the next frame on, by a few
    // draw calls instead of one per piece and part. Their entities stay
    // registered, with their physics. Returns the number of pieces merged.
    int mergeScenery();
    // Visible leaves take over the names filed in the other parity and
    // re-file the entities that have left their box.
    void update();
    // Files the name in the leaf whose box holds (x, z), half-open: a point
    // on an edge shared by two tiles goes to the one with the larger
    // coordinate; a point in no box is filed nowhere.
    void insertEntity(std::string name, float x, float z);

private:
    bool isLeaf() const;
    bool isVisible() const;
};

#endif

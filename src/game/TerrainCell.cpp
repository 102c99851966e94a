/*
 * Carries out the quadtree's work per node: each method recurses into the children and acts only
 * at leaves, the cells that hold a tile model. An entity's name moves through three lists.
 * insertEntity puts it in the incoming list of the current frame parity. At a visible leaf, update
 * moves the other parity's list into entities and sends names whose entity has left the box back
 * through the terrain. render and mergeScenery read all three lists. computeBounds must run first,
 * since both visibility and filing test the bounds.
 */
#include "game/TerrainCell.h"

#include <memory>  // merged models handed to the model manager

#include "engine/Engine.h"       // models, frustum, queue, frame parity
#include "engine/ModelMerger.h"  // scenery pieces into few models
#include "game/Game.h"           // the entities, the terrain and the player

void TerrainCell::setIndex(int tileIndex) {
    index = tileIndex;
}

void TerrainCell::setModel(std::string modelName) {
    model = engine.modelManager.getModel(modelName);
}

// Children are finished first, so each child's bounds are final before they widen this cell's.
void TerrainCell::computeBounds() {
    if (model != nullptr) {
        bounds = *model->getBoundingVolume();
    }
    for (TerrainCell& child : children) {
        child.computeBounds();
        bounds.merge(child.bounds);
    }
}

void TerrainCell::render() {
    // An invisible inner node skips its whole subtree.
    if (!isVisible()) {
        return;
    }
    if (!isLeaf()) {
        for (TerrainCell& child : children) {
            child.render();
        }
        return;
    }
    // Tile vertices are in world coordinates; the distance matters to the
    // queue only for transparent models, so one value serves every tile.
    engine.renderer.addInstance(model, Matrix(), game.prince.getPosition().length());
    // Each merged model is culled by its own sphere, without the margin that isVisible adds for
    // cells.
    for (Model* merged : scenery) {
        const BoundingVolume* extent = merged->getBoundingVolume();
        if (engine.frustum.sphereInFrustum(extent->center, extent->radius) != Frustum::OUTSIDE) {
            engine.renderer.addInstance(merged, Matrix(),
                                        (extent->center - game.camera.getEye()).length());
        }
    }
    // Names still waiting in either incoming list are drawn too, so a newly filed entity shows
    // before update takes it over.
    for (const std::vector<std::string>* names : {&entities, &incomingEven, &incomingOdd}) {
        for (const std::string& name : *names) {
            BaseEntity* entity = game.entityManager.getEntity(name);
            if (entity != nullptr) {
                entity->render();
            }
        }
    }
}

int TerrainCell::mergeScenery() {
    int piecesMerged = 0;
    for (TerrainCell& child : children) {
        piecesMerged += child.mergeScenery();
    }
    if (!isLeaf()) {
        return piecesMerged;
    }
    std::vector<ModelMerger::Piece> pieces;
    // erase returns the next position, so the loop advances either by erasing or by ++name, never
    // both.
    for (std::vector<std::string>* names : {&entities, &incomingEven, &incomingOdd}) {
        auto name = names->begin();
        while (name != names->end()) {
            BaseEntity* entity = game.entityManager.getEntity(*name);
            // Pieces skipped here stay filed and are still drawn one by one by render.
            if (entity == nullptr || !entity->isFixedScenery() ||
                !ModelMerger::merges(*entity->getModel())) {
                ++name;
                continue;
            }
            // Each piece carries its full world-times-local placement, which is why render queues
            // the merged models with a plain Matrix().
            pieces.push_back({entity->getModel(),
                              entity->getWorldMatrix().multiply(entity->getLocalMatrix())});
            name = names->erase(name);
        }
    }
    for (std::unique_ptr<Model>& merged : ModelMerger::merge(pieces)) {
        const std::string name =
            "scenery_" + std::to_string(index) + "_" + std::to_string(scenery.size());
        scenery.push_back(engine.modelManager.addModel(name, std::move(merged)));
    }
    return piecesMerged + static_cast<int>(pieces.size());
}

void TerrainCell::update() {
    if (!isVisible()) {
        return;
    }
    if (!isLeaf()) {
        for (TerrainCell& child : children) {
            child.update();
        }
        return;
    }
    // In a frame of parity 0, insertEntity files into incomingEven, so this takes incomingOdd,
    // whose names were filed in an earlier frame of the other parity.
    std::vector<std::string>& arrived =
        engine.timer.getFrameParity() == 0 ? incomingOdd : incomingEven;
    // Names are moved from the back, so their order is not kept.
    while (!arrived.empty()) {
        entities.push_back(arrived.back());
        arrived.pop_back();
    }
    // A name re-filed here lands in an incoming list of this frame's
    // parity, which no leaf takes over in the same frame.
    auto name = entities.begin();
    while (name != entities.end()) {
        BaseEntity* entity = game.entityManager.getEntity(*name);
        // Names whose entity is no longer registered are dropped.
        if (entity == nullptr) {
            name = entities.erase(name);
            continue;
        }
        const Vector3 position = entity->getPosition();
        if (bounds.containsXZ(position.x, position.z)) {
            ++name;
            continue;
        }
        // Re-filing starts again from the top cells. A position outside every box leaves the name
        // filed nowhere.
        game.terrain.addEntity(*name, position.x, position.z);
        name = entities.erase(name);
    }
}

void TerrainCell::insertEntity(std::string name, float x, float z) {
    if (!bounds.containsXZ(x, z)) {
        return;
    }
    if (isLeaf()) {
        std::vector<std::string>& incoming =
            engine.timer.getFrameParity() == 0 ? incomingEven : incomingOdd;
        incoming.push_back(name);
        return;
    }
    // Each child tests its own box and passes the name on only if the box holds the point.
    for (TerrainCell& child : children) {
        child.insertEntity(name, x, z);
    }
}

bool TerrainCell::isLeaf() const {
    return model != nullptr;
}

bool TerrainCell::isVisible() const {
    // Only OUTSIDE culls; a sphere that is partly inside counts as visible.
    return engine.frustum.sphereInFrustum(bounds.center, bounds.radius + kCullMargin) !=
           Frustum::OUTSIDE;
}

#ifndef ENGINE_MODELMERGER_H
#define ENGINE_MODELMERGER_H

#include <memory>  // the merged models
#include <vector>  // pieces and results

#include "engine/Matrix.h"  // where a piece stands
#include "engine/Model.h"   // what is merged and what comes out

// Scenery that never moves, merged at build time into as few models as the
// render queue can draw alike: pieces whose models share a shader and the
// drawing flags become one model, and within it the parts of one texture
// become one part, its geometry placed in the world. The queue then draws a
// part of many pieces with one call where it drew each piece alone, and
// still sets up each shader once and each texture once. Touches no GL
// state.
class ModelMerger {
public:
    struct Piece {
        Model* model;      // not null
        Matrix placement;  // model space to world space
    };

    // Whether pieces of the model are merged: opaque ones are, transparent
    // ones are drawn one by one, farthest first.
    static bool merges(const Model& model);
    // Whether the queue draws the two models alike: the same shader and
    // the same flags.
    static bool drawnAlike(const Model& a, const Model& b);

    // One model per set of pieces drawn alike, in the order of each set's
    // first piece, with one part per texture in the order of its first
    // part; the parts of the pieces follow each other in the order given.
    // Positions go through the placement, normals through its inverse
    // transpose and tangents through its 3 x 3 block, both then of unit
    // length, so the merged model draws as the pieces drew. The models take
    // the shader and flags of their pieces; their bounds and shared-buffer
    // ranges are still to be made. Pieces whose model is not merged are
    // passed over.
    static std::vector<std::unique_ptr<Model>> merge(const std::vector<Piece>& pieces);

private:
    // Appends the part, placed, to the merged part.
    static void appendPlaced(const GeometryBuffer& part, const Matrix& placement,
                             GeometryBuffer& merged);
};

#endif

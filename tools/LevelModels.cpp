#include "LevelModels.h"

#include "MeshBuilder.h"             // the shapes
#include "ModelRecipes.h"           // the table of model files

namespace {

using Parts = std::vector<MeshBuilder>;

// One wing of the rose garden's gate, hinged at its origin and reaching
// 4.6 along +x: two wings close the gap of 9.3 in the hedge, as high as it.
Parts gateWing() {
    const float width = 4.6f;
    const float high = 1.4f;
    MeshBuilder planks("wood.png");
    planks.box(Vector3(0.05f, 0.05f, -0.075f), Vector3(width - 0.05f, high, 0.075f), 1.0f);
    MeshBuilder iron("metal.png");
    for (const float y : {0.25f, high - 0.4f}) {
        iron.box(Vector3(0.0f, y, -0.09f), Vector3(width, y + 0.12f, 0.09f), 1.0f);
    }
    iron.box(Vector3(0.0f, 0.0f, -0.1f), Vector3(0.12f, high + 0.1f, 0.1f), 1.0f);
    return {planks, iron};
}

// A barrier of planks across the bridge's deck, 8.5 along x between its
// parapets and 1.2 high, with a red board on top.
Parts bridgeBarrier() {
    const float half = 4.25f;
    MeshBuilder planks("wood.png");
    planks.box(Vector3(-half, 0.0f, -0.1f), Vector3(half, 1.0f, 0.1f), 1.0f);
    MeshBuilder board("cloth_red.png");
    board.box(Vector3(-half, 1.0f, -0.15f), Vector3(half, 1.25f, 0.15f), 1.0f);
    return {planks, board};
}

// A football goal that opens towards +z: two posts 5 apart and a crossbar
// 1.8 high, and a frame 1.8 deep behind them.
Parts footballGoal() {
    const float half = 2.5f;
    const float high = 1.8f;
    const float deep = 1.8f;
    const float bar = 0.08f;
    MeshBuilder frame("metal.png");
    for (const float x : {-half - bar, half}) {
        frame.box(Vector3(x, 0.0f, -bar), Vector3(x + bar, high, 0.0f), 1.0f);
        frame.box(Vector3(x, 0.0f, -deep), Vector3(x + bar, high, -deep + bar), 1.0f);
        frame.box(Vector3(x, high - bar, -deep), Vector3(x + bar, high, 0.0f), 1.0f);
        frame.box(Vector3(x, 0.0f, -deep), Vector3(x + bar, bar, 0.0f), 1.0f);
    }
    for (const float z : {-bar, -deep + bar}) {
        frame.box(Vector3(-half, high - bar, z - bar), Vector3(half, high, z), 1.0f);
    }
    frame.box(Vector3(-half, 0.0f, -deep), Vector3(half, bar, -deep + bar), 1.0f);
    MeshBuilder net("cloth_blue.png");
    net.box(Vector3(-half, bar, -deep + 0.02f), Vector3(half, high - bar, -deep + 0.05f), 2.0f);
    return {frame, net};
}

// A signpost's post, 2.6 high, with a cap: its arms are models of their
// own, placed on it.
Parts signpost() {
    MeshBuilder wood("wood.png");
    wood.box(Vector3(-0.07f, 0.0f, -0.07f), Vector3(0.07f, 2.6f, 0.07f), 1.0f);
    MeshBuilder cap("metal.png");
    cap.cylinder(Vector3(0.0f, 2.6f, 0.0f), 0.11f, 0.02f, 0.15f, 8, true, 1.0f);
    return {wood, cap};
}

// An arm of a signpost pointing along +x from the post's middle: a board
// 1.5 long and 0.38 high with its name on both faces, read from the post to
// the point on either side, and a pointed end.
Parts signArm(const char* board) {
    const float from = 0.09f;
    const float to = 1.59f;
    const float half = 0.19f;
    const float thick = 0.025f;
    MeshBuilder name(board);
    name.picture(Vector3(from, -half, thick), Vector3(to, -half, thick), Vector3(to, half, thick),
                 Vector3(from, half, thick));
    name.picture(Vector3(to, -half, -thick), Vector3(from, -half, -thick), Vector3(from, half, -thick),
                 Vector3(to, half, -thick));
    MeshBuilder wood("wood.png");
    wood.face(Vector3(from, half, thick), Vector3(to, half, thick), Vector3(to, half, -thick),
              Vector3(from, half, -thick), 1.0f);
    wood.face(Vector3(from, -half, -thick), Vector3(to, -half, -thick), Vector3(to, -half, thick),
              Vector3(from, -half, thick), 1.0f);
    const Vector3 point(to + 0.25f, 0.0f, 0.0f);
    for (const float z : {thick, -thick}) {
        const Vector3 top(to, half, z);
        const Vector3 bottom(to, -half, z);
        const Vector3 tip(point.x, 0.0f, z);
        if (z > 0.0f) {
            wood.face(bottom, tip, top, top, 1.0f);
        } else {
            wood.face(bottom, top, tip, tip, 1.0f);
        }
    }
    return {name, wood};
}

struct ModelRecipe {
    const char* file;
    Parts (*make)();
};

const ModelRecipe kModels[] = {
    {"rosentor.qtz", gateWing},
    {"absperrung.qtz", bridgeBarrier},
    {"fussballtor.qtz", footballGoal},
    {"wegweiser.qtz", signpost},
    {"schild_schuppen.qtz", [] { return signArm("schilder/schuppen.png"); }},
    {"schild_garten.qtz", [] { return signArm("schilder/garten.png"); }},
    {"schild_hof.qtz", [] { return signArm("schilder/hof.png"); }},
    {"schild_hebel.qtz", [] { return signArm("schilder/hebel.png"); }},
};

}  // namespace

std::vector<std::string> LevelModels::files() {
    return ModelRecipes::files(kModels);
}

std::string LevelModels::make(const std::string& file) {
    return ModelRecipes::make(kModels, file);
}

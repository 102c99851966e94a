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

struct ModelRecipe {
    const char* file;
    Parts (*make)();
};

const ModelRecipe kModels[] = {
    {"rosentor.qtz", gateWing},
    {"absperrung.qtz", bridgeBarrier},
    {"fussballtor.qtz", footballGoal},
};

}  // namespace

std::vector<std::string> LevelModels::files() {
    return ModelRecipes::files(kModels);
}

std::string LevelModels::make(const std::string& file) {
    return ModelRecipes::make(kModels, file);
}

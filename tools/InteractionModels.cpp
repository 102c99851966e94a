#include "InteractionModels.h"

#include "MeshBuilder.h"             // the shapes
#include "ModelRecipes.h"           // the table of model files

namespace {

using Parts = std::vector<MeshBuilder>;

// The garden: 8 x 8 inside, brick walls 2.2 high around its middle, with a
// gap 3 wide in the +x wall (z from -1.5 to 1.5) between two taller posts.
Parts gardenWall() {
    MeshBuilder bricks("bricks.png");
    const float h = 2.2f;
    bricks.box(Vector3(-4.2f, 0, -4.2f), Vector3(-3.8f, h, 4.2f), 0.5f);
    bricks.box(Vector3(-3.8f, 0, -4.2f), Vector3(3.8f, h, -3.8f), 0.5f);
    bricks.box(Vector3(-3.8f, 0, 3.8f), Vector3(3.8f, h, 4.2f), 0.5f);
    bricks.box(Vector3(3.8f, 0, -4.2f), Vector3(4.2f, h, -2.0f), 0.5f);
    bricks.box(Vector3(3.8f, 0, 2.0f), Vector3(4.2f, h, 4.2f), 0.5f);
    bricks.box(Vector3(3.75f, 0, -2.0f), Vector3(4.25f, h + 0.4f, -1.5f), 0.5f);
    bricks.box(Vector3(3.75f, 0, 1.5f), Vector3(4.25f, h + 0.4f, 2.0f), 0.5f);
    return {bricks};
}

// A gate leaf 3 wide and 2 high of planks, held by two iron bands.
Parts gardenGate() {
    MeshBuilder planks("wood.png");
    planks.box(Vector3(0.05f, 0.05f, -0.075f), Vector3(2.95f, 2.0f, 0.075f), 1.0f);
    MeshBuilder iron("metal.png");
    for (const float y : {0.35f, 1.55f}) {
        iron.box(Vector3(0.0f, y, -0.09f), Vector3(3.0f, y + 0.12f, 0.09f), 1.0f);
    }
    return {planks, iron};
}

// A wooden shed, 4 x 4.2 inside and 2.4 high under a flat roof, its front
// wall on z = 0 with a doorway 2 wide (x from -1 to 1) and 2.1 high; the
// shed reaches back to z = -4.5.
Parts shed() {
    MeshBuilder boards("wood.png");
    const float h = 2.4f;
    boards.box(Vector3(-2.3f, 0, -4.5f), Vector3(2.3f, h, -4.3f), 1.0f);
    boards.box(Vector3(-2.3f, 0, -4.3f), Vector3(-2.1f, h, 0.1f), 1.0f);
    boards.box(Vector3(2.1f, 0, -4.3f), Vector3(2.3f, h, 0.1f), 1.0f);
    boards.box(Vector3(-2.1f, 0, -0.1f), Vector3(-1.0f, h, 0.1f), 1.0f);
    boards.box(Vector3(1.0f, 0, -0.1f), Vector3(2.1f, h, 0.1f), 1.0f);
    boards.box(Vector3(-1.0f, 2.1f, -0.1f), Vector3(1.0f, h, 0.1f), 1.0f);
    MeshBuilder roof("roof.png");
    roof.box(Vector3(-2.6f, h, -4.8f), Vector3(2.6f, h + 0.2f, 0.4f), 0.5f);
    return {boards, roof};
}

// The shed's door: a leaf 2 wide and 2.05 high.
Parts shedDoor() {
    MeshBuilder planks("wood.png");
    planks.box(Vector3(0.02f, 0.02f, -0.05f), Vector3(1.98f, 2.05f, 0.05f), 1.0f);
    return {planks};
}

// A stone pedestal 0.9 high: where the key lies, and what stays when the
// key is taken.
MeshBuilder pedestal() {
    MeshBuilder stone("pavement.png");
    stone.cylinder(Vector3(0, 0, 0), 0.35f, 0.28f, 0.9f, 16, true, 1.0f);
    return stone;
}

// A large golden key lying on the pedestal: ring, shaft and two bits.
Parts keyOnPedestal() {
    MeshBuilder gold("marker.png");
    const float top = 0.9f;
    gold.cylinder(Vector3(-0.3f, top, 0), 0.17f, 0.17f, 0.06f, 16, true, 1.0f);
    gold.box(Vector3(-0.15f, top, -0.04f), Vector3(0.42f, top + 0.06f, 0.04f), 1.0f);
    gold.box(Vector3(0.22f, top, 0.04f), Vector3(0.29f, top + 0.06f, 0.16f), 1.0f);
    gold.box(Vector3(0.34f, top, 0.04f), Vector3(0.42f, top + 0.06f, 0.13f), 1.0f);
    return {pedestal(), gold};
}

// A post 2.2 high with an arm reaching along +x; the lantern hangs from
// its end.
MeshBuilder lanternPost() {
    MeshBuilder wood("wood.png");
    wood.box(Vector3(-0.08f, 0, -0.08f), Vector3(0.08f, 2.2f, 0.08f), 1.0f);
    wood.box(Vector3(0.08f, 2.0f, -0.05f), Vector3(0.65f, 2.1f, 0.05f), 1.0f);
    return wood;
}

Parts postWithLantern() {
    MeshBuilder glass("marker.png");
    glass.box(Vector3(0.42f, 1.5f, -0.1f), Vector3(0.62f, 1.8f, 0.1f), 2.0f);
    MeshBuilder iron("metal.png");
    iron.cylinder(Vector3(0.52f, 1.8f, 0), 0.16f, 0.03f, 0.2f, 8, true, 1.0f);
    iron.box(Vector3(0.4f, 1.44f, -0.12f), Vector3(0.64f, 1.5f, 0.12f), 1.0f);
    return {lanternPost(), glass, iron};
}

// A tin bucket: what holds the flowers, and what is left without them.
MeshBuilder bucket() {
    MeshBuilder tin("metal.png");
    tin.cylinder(Vector3(0, 0, 0), 0.18f, 0.24f, 0.35f, 12, true, 1.0f);
    return tin;
}

Parts bucketOfFlowers() {
    MeshBuilder stems("leaves.png");
    MeshBuilder blossoms("cloth_red.png");
    const float spots[5][2] = {
        {0, 0}, {0.09f, 0.05f}, {-0.08f, 0.06f}, {0.04f, -0.09f}, {-0.06f, -0.07f}};
    for (int k = 0; k < 5; ++k) {
        const float x = spots[k][0];
        const float z = spots[k][1];
        const float height = 0.7f + 0.08f * k;
        stems.cylinder(Vector3(x, 0.3f, z), 0.02f, 0.015f, height - 0.3f, 5, false, 1.0f);
        blossoms.sphere(Vector3(x * 1.6f, height, z * 1.6f), 0.09f, 0.07f, 8, 5);
    }
    return {bucket(), stems, blossoms};
}

struct ModelRecipe {
    const char* file;
    Parts (*make)();
};

const ModelRecipe kModels[] = {
    {"gartenmauer.qtz", gardenWall},
    {"gartentor.qtz", gardenGate},
    {"schuppen.qtz", shed},
    {"schuppentuer.qtz", shedDoor},
    {"schluessel.qtz", keyOnPedestal},
    {"schluessel_leer.qtz", [] { return Parts{pedestal()}; }},
    {"laternenpfahl.qtz", postWithLantern},
    {"laternenpfahl_leer.qtz", [] { return Parts{lanternPost()}; }},
    {"blumen.qtz", bucketOfFlowers},
    {"blumen_leer.qtz", [] { return Parts{bucket()}; }},
};

}  // namespace

std::vector<std::string> InteractionModels::files() {
    return ModelRecipes::files(kModels);
}

std::string InteractionModels::make(const std::string& file) {
    return ModelRecipes::make(kModels, file);
}

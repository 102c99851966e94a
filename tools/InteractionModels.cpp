#include "InteractionModels.h"

#include <algorithm>  // std::max, std::clamp
#include <cmath>      // std::fabs

#include "MeshBuilder.h"             // the shapes
#include "ModelRecipes.h"           // the table of model files

namespace {

using Parts = std::vector<MeshBuilder>;

// The walls of the yard and the pen stand a little higher than the ball, so
// that they keep it in or out, and low enough for the camera to look over
// them at a ball a couple of units away; their gateways are 4 wide. The
// walled garden's stand higher above its lawn, which rises towards them.
const float kEnclosureWall = 1.3f;
const float kGardenWall = 1.6f;
const float kEnclosureGap = 2.0f;

// The walled garden's lawn is a shallow bowl: flat in the middle, rising
// ever more steeply towards the walls, so that a football left anywhere on
// it rolls away from the walls and corners towards the middle, where the
// player can get round it; the gate's leaf, which opens inwards, sweeps
// only the slope. West of the middle it is a trough that runs level into
// the goal, which stands in the middle of the west wall between two raised
// beds that fill the rest of that wall: a football rolled that way keeps
// its line and is not sent back. The gateway in the east wall has a sill
// as high as the lawn's rim that reaches out into a landing before the
// gate, where a ball stays, with slopes from there down to the square.
const float kGardenInside = 5.5f;
const float kLawnBase = 0.07f;  // over the paving, which lies 0.04 over the ground
const float kLawnRim = 0.35f;
const float kLawnFlat = 1.5f;      // across, and westwards to the goal
const float kLawnFlatEast = 1.0f;  // clear of the gate's leaf as it swings
const float kGoalMouth = 3.7f;      // from the middle to the goal's mouth
const float kBedGap = 2.6f;         // from the middle line to each bed
const float kBedHigh = 0.75f;
const float kLanding = 1.3f;  // flat before the gate, where a player stops to open it
const float kRampLength = 2.0f;
const float kSideSlope = 1.0f;

// The lawn's height at (x, z) from the garden's middle: the part of the
// way from the flat middle to the walls, squared.
float lawnHeight(float x, float z) {
    const float half = kGardenInside;
    const float east = x > kLawnFlatEast ? (x - kLawnFlatEast) / (half - kLawnFlatEast) : 0.0f;
    const float across = std::fabs(z) > kLawnFlat ? (std::fabs(z) - kLawnFlat) / (half - kLawnFlat) : 0.0f;
    const float t = std::clamp(std::max(east, across), 0.0f, 1.0f);
    return kLawnBase + kLawnRim * t * t;
}

// A square of brick walls of the height around the origin, halfInside from
// it to their inner faces, with the gateway in the +x wall (z from -2 to 2)
// between two taller posts.
Parts enclosure(float halfInside, float wallHeight) {
    MeshBuilder bricks("bricks.png");
    const float h = wallHeight;
    const float in = halfInside;
    const float out = halfInside + 0.4f;
    const float gap = kEnclosureGap;
    bricks.box(Vector3(-out, 0, -out), Vector3(-in, h, out), 0.5f);
    bricks.box(Vector3(-in, 0, -out), Vector3(in, h, -in), 0.5f);
    bricks.box(Vector3(-in, 0, in), Vector3(in, h, out), 0.5f);
    bricks.box(Vector3(in, 0, -out), Vector3(out, h, -gap - 0.5f), 0.5f);
    bricks.box(Vector3(in, 0, gap + 0.5f), Vector3(out, h, out), 0.5f);
    bricks.box(Vector3(in - 0.05f, 0, -gap - 0.5f), Vector3(out + 0.05f, h + 0.4f, -gap), 0.5f);
    bricks.box(Vector3(in - 0.05f, 0, gap), Vector3(out + 0.05f, h + 0.4f, gap + 0.5f), 0.5f);
    return {bricks};
}

// Before the garden's gateway, from the wall's outer face at wallOut: a
// landing at the sill's height, a ramp down to the square ahead, and
// slopes down on either side, so that a ball reaches the landing from any
// side without meeting a step.
void gatewayApproach(MeshBuilder& stone, float wallOut, float sill) {
    const float g = kEnclosureGap;
    const float landing = wallOut + kLanding;
    const float foot = landing + kRampLength;
    const float side = kSideSlope;
    stone.face(Vector3(wallOut, sill, g), Vector3(landing, sill, g), Vector3(landing, sill, -g),
               Vector3(wallOut, sill, -g), 1.0f);
    stone.face(Vector3(landing, sill, g), Vector3(foot, 0, g), Vector3(foot, 0, -g), Vector3(landing, sill, -g), 1.0f);
    stone.face(Vector3(landing, sill, g), Vector3(wallOut, sill, g), Vector3(wallOut, 0, g + side),
               Vector3(landing, 0, g + side), 1.0f);
    stone.face(Vector3(wallOut, sill, -g), Vector3(landing, sill, -g), Vector3(landing, 0, -g - side),
               Vector3(wallOut, 0, -g - side), 1.0f);
    const Vector3 northTop(landing, sill, g);
    const Vector3 southTop(landing, sill, -g);
    stone.face(northTop, Vector3(landing, 0, g + side), Vector3(foot, 0, g), Vector3(foot, 0, g), 1.0f);
    stone.face(southTop, Vector3(foot, 0, -g), Vector3(landing, 0, -g - side), Vector3(landing, 0, -g - side), 1.0f);
}

// The walled garden's floor: the lawn, the sill and ramp of its gateway,
// and the two raised beds beside the goal, hedged on top.
Parts gardenFloor() {
    const float half = kGardenInside;
    const float sill = kLawnBase + kLawnRim;
    const float wallOut = half + 0.4f;
    MeshBuilder lawn("grass.png");
    const int cells = 22;
    lawn.surface(-half, -half, half, half, cells, cells, lawnHeight, 0.5f);
    MeshBuilder stone("pavement.png");
    stone.box(Vector3(half - 0.05f, 0, -kEnclosureGap), Vector3(wallOut, sill, kEnclosureGap), 1.0f);
    gatewayApproach(stone, wallOut, sill);
    MeshBuilder beds("bricks.png");
    MeshBuilder hedge("leaves.png");
    for (const float side : {-1.0f, 1.0f}) {
        const float zNear = side * kBedGap;
        const float zFar = side * half;
        const Vector3 low(-half, 0, std::min(zNear, zFar));
        const Vector3 high(-kGoalMouth, kBedHigh, std::max(zNear, zFar));
        beds.box(low, high, 1.0f);
        hedge.box(Vector3(low.x + 0.1f, kBedHigh, low.z + 0.1f), Vector3(high.x - 0.1f, kBedHigh + 0.15f, high.z - 0.1f),
                  1.0f);
    }
    return {lawn, stone, beds, hedge};
}

// The walled garden's gate: a leaf 4 wide, standing on the gateway's sill
// as high as the walls beside it, of planks held by two iron bands.
Parts gardenGate() {
    const float width = 2.0f * kEnclosureGap;
    const float high = kGardenWall - kLawnBase - kLawnRim - 0.05f;
    MeshBuilder planks("wood.png");
    planks.box(Vector3(0.05f, 0.05f, -0.075f), Vector3(width - 0.05f, high, 0.075f), 1.0f);
    MeshBuilder iron("metal.png");
    for (const float y : {0.25f, high - 0.35f}) {
        iron.box(Vector3(0.0f, y, -0.09f), Vector3(width, y + 0.12f, 0.09f), 1.0f);
    }
    return {planks, iron};
}

// The yard's gate: a leaf 4 wide of iron bars between two rails, with a
// stile at each end and a point on every bar, that shows the yard behind
// it; the bars stand closer than the ball is wide.
Parts yardGate() {
    const float width = 2.0f * kEnclosureGap;
    const float high = 1.5f;
    MeshBuilder iron("metal.png");
    for (const float y : {0.1f, high - 0.2f}) {
        iron.box(Vector3(0.0f, y, -0.05f), Vector3(width, y + 0.1f, 0.05f), 2.0f);
    }
    for (const float x : {0.0f, width - 0.12f}) {
        iron.box(Vector3(x, 0.0f, -0.07f), Vector3(x + 0.12f, high + 0.1f, 0.07f), 2.0f);
    }
    const int bars = 13;
    for (int k = 1; k < bars; ++k) {
        const float x = width * k / bars;
        iron.cylinder(Vector3(x, 0.1f, 0), 0.025f, 0.025f, high - 0.1f, 6, false, 2.0f);
        iron.cylinder(Vector3(x, high, 0), 0.05f, 0.0f, 0.15f, 6, false, 2.0f);
    }
    return {iron};
}

// A wooden shed, 2.5 x 2.7 inside and 2.4 high under a flat roof, its front
// wall on z = 0 with a doorway 2 wide (x from -1 to 1) and 2.1 high in a
// pale frame; the shed reaches back to z = -3.
Parts shed() {
    MeshBuilder boards("wood.png");
    const float h = 2.4f;
    const float half = 1.45f;
    boards.box(Vector3(-half, 0, -3.0f), Vector3(half, h, -2.8f), 1.0f);
    boards.box(Vector3(-half, 0, -2.8f), Vector3(-half + 0.2f, h, 0.1f), 1.0f);
    boards.box(Vector3(half - 0.2f, 0, -2.8f), Vector3(half, h, 0.1f), 1.0f);
    boards.box(Vector3(-half + 0.2f, 0, -0.1f), Vector3(-1.0f, h, 0.1f), 1.0f);
    boards.box(Vector3(1.0f, 0, -0.1f), Vector3(half - 0.2f, h, 0.1f), 1.0f);
    boards.box(Vector3(-1.0f, 2.1f, -0.1f), Vector3(1.0f, h, 0.1f), 1.0f);
    MeshBuilder frame("plaster.png");
    for (const float x : {-1.15f, 1.0f}) {
        frame.box(Vector3(x, 0, 0.1f), Vector3(x + 0.15f, 2.25f, 0.16f), 1.0f);
    }
    frame.box(Vector3(-1.0f, 2.1f, 0.1f), Vector3(1.0f, 2.25f, 0.16f), 1.0f);
    MeshBuilder roof("roof.png");
    roof.box(Vector3(-half - 0.3f, h, -3.3f), Vector3(half + 0.3f, h + 0.2f, 0.4f), 0.5f);
    return {boards, frame, roof};
}

// The shed's door: a leaf 2 wide and 2.05 high of painted boards, with two
// rails and a brace of plain wood in a Z on its outer (+z) face and an iron
// handle at its free edge, so that it reads as a door among the shed's
// plain boards.
Parts shedDoor() {
    const float width = 2.0f;
    const float high = 2.05f;
    MeshBuilder paint("tuer.png");
    paint.box(Vector3(0.02f, 0.02f, -0.05f), Vector3(width - 0.02f, high, 0.05f), 1.0f);
    MeshBuilder brace("wood.png");
    for (const float y : {0.25f, high - 0.45f}) {
        brace.box(Vector3(0.12f, y, 0.05f), Vector3(width - 0.12f, y + 0.2f, 0.09f), 1.0f);
    }
    const float rise = high - 0.45f - 0.45f;
    const float run = width - 0.24f - 0.2f;
    brace.face(Vector3(0.12f, 0.45f, 0.09f), Vector3(0.32f, 0.45f, 0.09f),
               Vector3(0.32f + run, 0.45f + rise, 0.09f), Vector3(0.12f + run, 0.45f + rise, 0.09f), 1.0f);
    MeshBuilder handle("metal.png");
    handle.box(Vector3(width - 0.35f, 1.0f, 0.05f), Vector3(width - 0.25f, 1.15f, 0.12f), 2.0f);
    handle.sphere(Vector3(width - 0.3f, 1.075f, 0.16f), 0.06f, 0.06f, 8, 6);
    return {paint, brace, handle};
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
    {"gartenmauer.qtz", [] { return enclosure(kGardenInside, kGardenWall); }},
    {"gartenboden.qtz", gardenFloor},
    {"hofmauer.qtz", [] { return enclosure(4.0f, kEnclosureWall); }},
    {"gartentor.qtz", gardenGate},
    {"hoftor.qtz", yardGate},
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

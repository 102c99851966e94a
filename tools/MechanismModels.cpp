#include "MechanismModels.h"

#include "MeshBuilder.h"             // the shapes
#include "ModelRecipes.h"           // the table of model files
#include "engine/Matrix.h"           // turned shapes

namespace {

using Parts = std::vector<GeometryBuffer>;

// The ferry: a square wooden tray, 6 units across, whose flat floor lies
// kFerryDepth below its rim. The ball rolls over the rim into the floor and
// stays there while the ferry starts and stops under it; pushed, it climbs
// out again.
const float kFerryHalf = 3.0f;
const float kFerryRimInside = 2.6f;
const float kFerryFloorHalf = 1.6f;
const float kFerryDepth = 0.4f;
const float kFerryHull = 1.2f;

// p turned about y by quarter turns, which keeps a face's winding.
Vector3 quarterTurn(const Vector3& p, int quarters) {
    Vector3 turned = p;
    for (int i = 0; i < quarters; ++i) {
        turned = Vector3(turned.z, turned.y, -turned.x);
    }
    return turned;
}

// The part with its positions moved and its normals turned by placement.
GeometryBuffer placed(GeometryBuffer part, const Matrix& placement) {
    const Vector3 origin = placement.transformPoint(Vector3(0, 0, 0));
    for (int i = 0; i < part.vertexCount; ++i) {
        float* p = &part.vertices[3 * i];
        float* n = &part.normals[3 * i];
        const Vector3 position = placement.transformPoint(Vector3(p[0], p[1], p[2]));
        const Vector3 normal = placement.transformPoint(Vector3(n[0], n[1], n[2])) - origin;
        p[0] = position.x;
        p[1] = position.y;
        p[2] = position.z;
        n[0] = normal.x;
        n[1] = normal.y;
        n[2] = normal.z;
    }
    return part;
}

// Adds the triangles of from to into, which keeps its texture: one part,
// one draw call.
void append(GeometryBuffer& into, const GeometryBuffer& from) {
    const unsigned int offset = static_cast<unsigned int>(into.vertexCount);
    into.vertices.insert(into.vertices.end(), from.vertices.begin(), from.vertices.end());
    into.normals.insert(into.normals.end(), from.normals.begin(), from.normals.end());
    into.texCoords.insert(into.texCoords.end(), from.texCoords.begin(), from.texCoords.end());
    for (const unsigned int index : from.indices) {
        into.indices.push_back(index + offset);
    }
    into.vertexCount += from.vertexCount;
    into.triangleCount += from.triangleCount;
}

Matrix placement(const Vector3& at, float rx, float ry, float rz) {
    Matrix turnX;
    turnX.setRotationX(rx);
    Matrix turnY;
    turnY.setRotationY(ry);
    Matrix turnZ;
    turnZ.setRotationZ(rz);
    Matrix moved;
    moved.setTranslation(at.x, at.y, at.z);
    return moved.multiply(turnY).multiply(turnX).multiply(turnZ);
}

Parts ferry() {
    MeshBuilder wood("wood.png");
    const float f = kFerryFloorHalf;
    const float d = -kFerryDepth;
    const float in = kFerryRimInside;
    const float out = kFerryHalf;
    const float h = -kFerryHull;
    wood.face(Vector3(-f, d, f), Vector3(f, d, f), Vector3(f, d, -f), Vector3(-f, d, -f), 0.5f);
    for (int side = 0; side < 4; ++side) {
        const auto at = [side](float x, float y, float z) { return quarterTurn(Vector3(x, y, z), side); };
        // The slope up from the floor, the rim, and the hull's side.
        wood.face(at(f, d, f), at(-f, d, f), at(-in, 0, in), at(in, 0, in), 0.5f);
        wood.face(at(in, 0, in), at(-in, 0, in), at(-out, 0, out), at(out, 0, out), 0.5f);
        wood.face(at(-out, h, out), at(out, h, out), at(out, 0, out), at(-out, 0, out), 0.5f);
    }
    wood.face(Vector3(-out, h, -out), Vector3(out, h, -out), Vector3(out, h, out), Vector3(-out, h, out),
              0.5f);
    return {wood.part()};
}

// The landing stages at both ends of the ferry's way: a wooden deck whose
// end towards the ferry points along +z and lies at stageEnd, where the
// side of the ferry standing there lies. The deck's top is at the origin.
const float kDeckThickness = 0.25f;
const float kBoardHeight = 0.3f;
const float kBoardThickness = 0.2f;
// Before that end a sill, kSillHeight high between two ramps: a ball needs
// some speed to cross it, so that one left at rest on the deck, or rolled
// back slowly from its far end, stays on it; low enough that a ball rolled
// up out of the ferry's floor at a walking pace still gets over it.
const float kSillHeight = 0.12f;
const float kSillRamp = 0.35f;
const float kSillTop = 0.15f;
// Beyond that end a thin plank reaches over the rim of the ferry, so that
// no water shows between the two; it lies 0.02 above the rim, which glides
// under it.
const float kPlankLength = 0.4f;
const float kPlankThickness = 0.08f;

// A deck from z = back to stageEnd, halfWidth either side of x = 0, with
// low boards along both sides and across the back, the sill and the plank.
void landingStage(MeshBuilder& wood, float halfWidth, float back, float stageEnd) {
    const float w = halfWidth;
    const float sillStart = stageEnd - 2 * kSillRamp - kSillTop;
    wood.box(Vector3(-w, -kDeckThickness, back), Vector3(w, 0.0f, stageEnd), 0.5f);
    wood.box(Vector3(-w, -kPlankThickness, stageEnd), Vector3(w, 0.0f, stageEnd + kPlankLength), 0.5f);
    for (const float x : {-w, w - kBoardThickness}) {
        wood.box(Vector3(x, 0.0f, back), Vector3(x + kBoardThickness, kBoardHeight, sillStart), 0.5f);
    }
    wood.box(Vector3(-w + kBoardThickness, 0.0f, back),
             Vector3(w - kBoardThickness, kBoardHeight, back + kBoardThickness), 0.5f);
    const float z0 = sillStart;
    const float z1 = z0 + kSillRamp;
    const float z2 = z1 + kSillTop;
    const float z3 = stageEnd;
    const float h = kSillHeight;
    wood.face(Vector3(w, 0, z0), Vector3(-w, 0, z0), Vector3(-w, h, z1), Vector3(w, h, z1), 0.5f);
    wood.face(Vector3(w, h, z1), Vector3(-w, h, z1), Vector3(-w, h, z2), Vector3(w, h, z2), 0.5f);
    wood.face(Vector3(w, h, z2), Vector3(-w, h, z2), Vector3(-w, 0, z3), Vector3(w, 0, z3), 0.5f);
    wood.face(Vector3(w, 0, z3), Vector3(w, 0, z0), Vector3(w, h, z1), Vector3(w, h, z2), 0.5f);
    wood.face(Vector3(-w, 0, z0), Vector3(-w, 0, z3), Vector3(-w, h, z2), Vector3(-w, h, z1), 0.5f);
}

// The pontoon on the north side, 3 wide and 6 long, on two floats that
// reach 1.3 below its deck into the water; placed turned towards the ferry.
Parts pontoon() {
    MeshBuilder deck("wood.png");
    landingStage(deck, 1.5f, -kFerryHalf, kFerryHalf);
    MeshBuilder floats("metal.png");
    for (const float x : {-1.4f, 0.6f}) {
        floats.box(Vector3(x, -1.3f, -2.8f), Vector3(x + 0.8f, -kDeckThickness, 2.8f), 0.5f);
    }
    return {deck.part(), floats.part()};
}

// The jetty on the south side, 4 wide and 6.6 long, on posts down into the
// river bed.
Parts jetty() {
    MeshBuilder wood("wood.png");
    landingStage(wood, 2.0f, -3.5f, 3.1f);
    for (const float x : {-1.6f, 1.6f}) {
        for (const float z : {-3.0f, 2.6f}) {
            wood.cylinder(Vector3(x, -6.0f, z), 0.2f, 0.2f, 5.75f, 8, false, 1.0f);
        }
    }
    return {wood.part()};
}

// A lever on a post: an iron box on a wooden post, a slot along z in its
// top, and a long handle through the slot that leans towards -z when off
// and towards +z when on, with a large red or green knob; a yellow plate
// on the box's sides marks it from afar.
Parts lever(float lean, const char* knobTexture) {
    const float post = 0.7f;
    const float boxTop = 1.1f;
    MeshBuilder wood("wood.png");
    wood.box(Vector3(-0.12f, 0.0f, -0.12f), Vector3(0.12f, post, 0.12f), 1.0f);
    MeshBuilder iron("metal.png");
    for (const float x : {-0.25f, 0.05f}) {
        iron.box(Vector3(x, post, -0.35f), Vector3(x + 0.2f, boxTop, 0.35f), 1.0f);
    }
    for (const float z : {-0.35f, 0.25f}) {
        iron.box(Vector3(-0.05f, post, z), Vector3(0.05f, boxTop - 0.1f, z + 0.1f), 1.0f);
    }
    MeshBuilder handle("metal.png");
    handle.cylinder(Vector3(0, 0, 0), 0.05f, 0.04f, 1.2f, 8, false, 1.0f);
    GeometryBuffer metal = iron.part();
    const Matrix tilt = placement(Vector3(0, post + 0.1f, 0), lean, 0, 0);
    append(metal, placed(handle.part(), tilt));
    MeshBuilder plate("marker.png");
    for (const float x : {-0.26f, 0.25f}) {
        plate.box(Vector3(x, post + 0.08f, -0.25f), Vector3(x + 0.01f, boxTop - 0.08f, 0.25f), 2.0f);
    }
    MeshBuilder knob(knobTexture);
    knob.sphere(tilt.transformPoint(Vector3(0, 1.25f, 0)), 0.2f, 0.2f, 12, 8);
    return {wood.part(), metal, plate.part(), knob.part()};
}

// The teleporter: a thin round metal pad with a glowing inner disc under
// an arch. The disc lies flush in the pad, so that the ball rolls onto the
// pad without a bump and rests anywhere on it.
Parts teleporterPad() {
    const float pad = 0.04f;
    const float top = 1.25f;
    const float glowing = 0.9f;
    const int slices = 24;
    MeshBuilder iron("metal.png");
    iron.cylinder(Vector3(0, 0, 0), 1.3f, top, pad, slices, false, 1.0f);
    iron.ring(Vector3(0, pad, 0), glowing, top, slices);
    for (const float x : {-1.1f, 1.1f}) {
        iron.cylinder(Vector3(x, pad, 0), 0.1f, 0.08f, 2.41f, 8, false, 1.0f);
    }
    iron.box(Vector3(-1.25f, 2.45f, -0.12f), Vector3(1.25f, 2.65f, 0.12f), 1.0f);
    MeshBuilder glow("marker.png");
    glow.ring(Vector3(0, pad, 0), 0.0f, glowing, slices);
    return {iron.part(), glow.part()};
}

// A fan on a stand that blows along +z: a square frame around four blades,
// its middle 1.0 above the ground.
Parts fan() {
    const float middle = 1.0f;
    const float half = 0.7f;
    const float bar = 0.1f;
    const float depth = 0.2f;
    MeshBuilder metal("metal.png");
    metal.box(Vector3(-0.5f, 0.0f, -0.4f), Vector3(0.5f, 0.1f, 0.4f), 1.0f);
    metal.box(Vector3(-0.08f, 0.1f, -0.08f), Vector3(0.08f, middle - half, 0.08f), 1.0f);
    for (const float y : {middle - half, middle + half - bar}) {
        metal.box(Vector3(-half, y, -depth), Vector3(half, y + bar, depth), 1.0f);
    }
    for (const float x : {-half, half - bar}) {
        metal.box(Vector3(x, middle - half + bar, -depth), Vector3(x + bar, middle + half - bar, depth),
                  1.0f);
    }
    MeshBuilder blade("marker.png");
    blade.box(Vector3(-0.1f, 0.0f, -0.02f), Vector3(0.1f, half - bar - 0.05f, 0.02f), 1.0f);
    GeometryBuffer blades;
    blades.textureName = blade.part().textureName;
    for (int k = 0; k < 4; ++k) {
        append(blades, placed(blade.part(), placement(Vector3(0, middle, 0), 0, 0, 45.0f + 90.0f * k)));
    }
    return {metal.part(), blades};
}

struct ModelRecipe {
    const char* file;
    Parts (*make)();
};

const ModelRecipe kModels[] = {
    {"faehre.qtz", ferry},
    {"ponton.qtz", pontoon},
    {"steg.qtz", jetty},
    {"hebel_aus.qtz", [] { return lever(-35.0f, "cloth_red.png"); }},
    {"hebel_an.qtz", [] { return lever(35.0f, "cloth_green.png"); }},
    {"teleporter.qtz", teleporterPad},
    {"ventilator.qtz", fan},
};

}  // namespace

std::vector<std::string> MechanismModels::files() {
    return ModelRecipes::files(kModels);
}

std::string MechanismModels::make(const std::string& file) {
    return ModelRecipes::make(kModels, file);
}

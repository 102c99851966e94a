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

// A jetty 4 wide and 12 long along z: a deck with low boards along both
// sides and four posts down into the lake bed.
Parts jetty() {
    MeshBuilder wood("wood.png");
    wood.box(Vector3(-2.0f, -0.25f, -6.0f), Vector3(2.0f, 0.0f, 6.0f), 0.5f);
    for (const float x : {-2.0f, 1.8f}) {
        wood.box(Vector3(x, 0.0f, -6.0f), Vector3(x + 0.2f, 0.35f, 6.0f), 0.5f);
    }
    for (const float x : {-1.6f, 1.6f}) {
        for (const float z : {-5.5f, 5.5f}) {
            wood.cylinder(Vector3(x, -6.0f, z), 0.2f, 0.2f, 5.75f, 8, false, 1.0f);
        }
    }
    return {wood.part()};
}

// A lever on a post: the handle leans towards -z when off and towards +z
// when on, with a red or a green knob.
Parts lever(float lean, const char* knobTexture) {
    MeshBuilder iron("metal.png");
    iron.box(Vector3(-0.3f, 0.0f, -0.3f), Vector3(0.3f, 1.0f, 0.3f), 1.0f);
    MeshBuilder handle("metal.png");
    handle.cylinder(Vector3(0, 0, 0), 0.06f, 0.05f, 0.9f, 8, false, 1.0f);
    GeometryBuffer metal = iron.part();
    const Matrix tilt = placement(Vector3(0, 1.0f, 0), lean, 0, 0);
    append(metal, placed(handle.part(), tilt));
    MeshBuilder knob(knobTexture);
    knob.sphere(tilt.transformPoint(Vector3(0, 0.95f, 0)), 0.15f, 0.15f, 12, 8);
    return {metal, knob.part()};
}

// The teleporter: a round metal pad with a glowing inner disc under an arch.
Parts teleporterPad() {
    MeshBuilder iron("metal.png");
    iron.cylinder(Vector3(0, 0, 0), 1.3f, 1.2f, 0.15f, 24, true, 1.0f);
    for (const float x : {-1.1f, 1.1f}) {
        iron.cylinder(Vector3(x, 0.15f, 0), 0.1f, 0.08f, 2.3f, 8, false, 1.0f);
    }
    iron.box(Vector3(-1.25f, 2.45f, -0.12f), Vector3(1.25f, 2.65f, 0.12f), 1.0f);
    MeshBuilder glow("marker.png");
    glow.cylinder(Vector3(0, 0.15f, 0), 0.9f, 0.9f, 0.02f, 24, true, 1.0f);
    return {iron.part(), glow.part()};
}

// A fan on a stand that blows along +z: a square frame around four blades,
// its middle 1.2 above the ground.
Parts fan() {
    const float middle = 1.2f;
    const float half = 0.8f;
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

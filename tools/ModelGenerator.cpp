#include "ModelGenerator.h"

#include "MeshBuilder.h"             // the shapes
#include "ModelRecipes.h"           // the table of model files

namespace {

using Parts = std::vector<MeshBuilder>;

// A ball of radius 0.5 around the origin: what rolls.
Parts ball(const char* texture) {
    MeshBuilder shell(texture);
    shell.sphere(Vector3(0, 0, 0), 0.5f, 0.5f, 32, 16);
    return {shell};
}

// A small figure standing on top of its ball: legs and body in the cloth,
// head and arms in skin, at the ball's centre plus 0.5 and upwards.
Parts figure(const char* cloth, float scale) {
    MeshBuilder clothes(cloth);
    clothes.cylinder(Vector3(0, 0.45f, 0), 0.16f * scale, 0.20f * scale, 0.30f * scale, 16, true, 1.0f);
    clothes.cylinder(Vector3(0, 0.45f + 0.30f * scale, 0), 0.20f * scale, 0.14f * scale, 0.32f * scale, 16, true, 1.0f);
    MeshBuilder skin("skin.png");
    skin.sphere(Vector3(0, 0.45f + 0.77f * scale, 0), 0.15f * scale, 0.16f * scale, 16, 10);
    for (float side : {-1.0f, 1.0f}) {
        skin.sphere(Vector3(side * 0.25f * scale, 0.45f + 0.52f * scale, 0), 0.06f * scale, 0.16f * scale, 8, 6);
    }
    return {clothes, skin};
}

// The princess: a wide dress over her ball, a slim body, head and crown.
Parts princess() {
    MeshBuilder dress("cloth_purple.png");
    dress.cylinder(Vector3(0, 0.2f, 0), 0.55f, 0.22f, 0.6f, 24, true, 2.0f);
    dress.cylinder(Vector3(0, 0.8f, 0), 0.22f, 0.15f, 0.35f, 16, true, 1.0f);
    MeshBuilder skin("skin.png");
    skin.sphere(Vector3(0, 1.32f, 0), 0.16f, 0.17f, 16, 10);
    MeshBuilder crown("marker.png");
    crown.cylinder(Vector3(0, 1.44f, 0), 0.10f, 0.13f, 0.10f, 12, false, 1.0f);
    return {dress, skin, crown};
}

// The save point: a golden diamond over a low plinth, standing on the ground.
Parts savePointMarker() {
    MeshBuilder plinth("pavement.png");
    plinth.cylinder(Vector3(0, 0, 0), 0.5f, 0.45f, 0.1f, 24, true, 1.0f);
    MeshBuilder diamond("marker.png");
    diamond.cylinder(Vector3(0, 0.6f, 0), 0.0f, 0.3f, 0.35f, 4, false, 1.0f);
    diamond.cylinder(Vector3(0, 0.95f, 0), 0.3f, 0.0f, 0.45f, 4, false, 1.0f);
    return {plinth, diamond};
}

// The indicator over the nearest usable thing: an arrow pointing down.
Parts indicatorArrow() {
    MeshBuilder arrow("indicator.png");
    arrow.cylinder(Vector3(0, 0, 0), 0.0f, 0.22f, 0.3f, 12, true, 1.0f);
    arrow.cylinder(Vector3(0, 0.3f, 0), 0.08f, 0.08f, 0.25f, 12, true, 1.0f);
    return {arrow};
}

// A broad-leaved tree: trunk and a crown of three overlapping balls.
Parts tree(float height) {
    MeshBuilder trunk("bark.png");
    trunk.cylinder(Vector3(0, 0, 0), 0.35f, 0.22f, height * 0.55f, 12, false, 2.0f);
    MeshBuilder crown("leaves.png");
    crown.sphere(Vector3(0, height * 0.7f, 0), height * 0.28f, height * 0.25f, 16, 10);
    crown.sphere(Vector3(height * 0.15f, height * 0.58f, height * 0.1f), height * 0.2f, height * 0.18f, 12, 8);
    crown.sphere(Vector3(-height * 0.12f, height * 0.6f, -height * 0.12f), height * 0.2f, height * 0.18f, 12, 8);
    return {trunk, crown};
}

// A fir: trunk and three stacked cones.
Parts fir(float height) {
    MeshBuilder trunk("bark.png");
    trunk.cylinder(Vector3(0, 0, 0), 0.25f, 0.18f, height * 0.3f, 10, false, 2.0f);
    MeshBuilder needles("leaves.png");
    for (int layer = 0; layer < 3; ++layer) {
        const float base = height * (0.2f + 0.25f * layer);
        const float radius = height * (0.32f - 0.08f * layer);
        needles.cylinder(Vector3(0, base, 0), radius, 0.0f, height * 0.4f, 16, true, 2.0f);
    }
    return {trunk, needles};
}

Parts bench() {
    MeshBuilder wood("wood.png");
    wood.box(Vector3(-0.9f, 0.45f, -0.25f), Vector3(0.9f, 0.52f, 0.25f), 1.0f);
    wood.box(Vector3(-0.9f, 0.6f, 0.22f), Vector3(0.9f, 1.0f, 0.28f), 1.0f);
    MeshBuilder iron("metal.png");
    for (float x : {-0.75f, 0.75f}) {
        iron.box(Vector3(x - 0.04f, 0.0f, -0.22f), Vector3(x + 0.04f, 0.45f, 0.22f), 1.0f);
        iron.box(Vector3(x - 0.04f, 0.45f, 0.2f), Vector3(x + 0.04f, 1.0f, 0.24f), 1.0f);
    }
    return {wood, iron};
}

Parts streetLamp() {
    MeshBuilder post("metal.png");
    post.cylinder(Vector3(0, 0, 0), 0.14f, 0.08f, 3.6f, 12, true, 1.0f);
    post.cylinder(Vector3(0, 3.6f, 0), 0.3f, 0.05f, 0.25f, 12, true, 1.0f);
    MeshBuilder glass("marker.png");
    glass.sphere(Vector3(0, 3.45f, 0), 0.2f, 0.2f, 12, 8);
    return {post, glass};
}

Parts crate() {
    MeshBuilder wood("wood.png");
    wood.box(Vector3(-0.5f, 0.0f, -0.5f), Vector3(0.5f, 1.0f, 0.5f), 1.0f);
    return {wood};
}

// A round basin of rough stone full of water, with a column in its middle.
// Stone and water differ from the square's paving, so that the fountain
// stands out from it also at dusk, when the light falls on every face alike.
Parts fountain() {
    MeshBuilder stone("rock.png");
    stone.cylinder(Vector3(0, 0, 0), 2.5f, 2.4f, 0.6f, 32, true, 3.0f);
    stone.cylinder(Vector3(0, 0.6f, 0), 0.35f, 0.25f, 1.4f, 16, true, 1.0f);
    MeshBuilder water("water.png");
    water.cylinder(Vector3(0, 0.6f, 0), 2.1f, 2.1f, 0.02f, 32, true, 1.0f);
    return {stone, water};
}

Parts boulder() {
    MeshBuilder stone("rock.png");
    stone.sphere(Vector3(0, 0.5f, 0), 1.1f, 0.8f, 16, 10);
    return {stone};
}

struct ModelRecipe {
    const char* file;
    Parts (*make)();
};

const ModelRecipe kModels[] = {
    {"kugel.qtz", [] { return ball("ball.png"); }},
    {"prinz.qtz", [] { return figure("cloth_blue.png", 1.0f); }},
    {"kugel_prinzessin.qtz", [] { return ball("cloth_purple.png"); }},
    {"prinzessin.qtz", princess},
    {"kugel_rot.qtz", [] { return ball("cloth_red.png"); }},
    {"figur_rot.qtz", [] { return figure("cloth_red.png", 0.9f); }},
    {"kugel_gruen.qtz", [] { return ball("cloth_green.png"); }},
    {"figur_gruen.qtz", [] { return figure("cloth_green.png", 0.8f); }},
    {"fussball.qtz", [] { return ball("football.png"); }},
    {"speicherpunkt.qtz", savePointMarker},
    {"hinweis.qtz", indicatorArrow},
    {"baum.qtz", [] { return tree(6.0f); }},
    {"baum_gross.qtz", [] { return tree(9.0f); }},
    {"tanne.qtz", [] { return fir(8.0f); }},
    {"bank.qtz", bench},
    {"laterne.qtz", streetLamp},
    {"kiste.qtz", crate},
    {"brunnen.qtz", fountain},
    {"fels.qtz", boulder},
};

}  // namespace

std::vector<std::string> ModelGenerator::files() {
    return ModelRecipes::files(kModels);
}

std::string ModelGenerator::make(const std::string& file) {
    return ModelRecipes::make(kModels, file);
}

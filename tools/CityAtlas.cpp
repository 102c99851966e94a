#include "CityAtlas.h"

#include <algorithm>  // std::min
#include <cmath>      // std::fabs, std::fmod, std::cos

#include "TextureGenerator.h"  // the materials

namespace {

const int kSize = CityAtlas::kTileSize * CityAtlas::kTilesPerSide;
// Texels kept free at each tile's edge, so that the smaller mipmaps blend
// little of the neighbouring tile into a model's faces. They carry the
// tile's material on across its edges, so that a repeated tile joins itself
// without a seam.
const int kInset = 4;

Color rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

Color tinted(const Color& color, const Color& tint) {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a};
}

// What a painted detail puts on the surface at one point: its colour, and
// whether it covers the material there at all.
struct Paint {
    bool covers;
    Color color;
};

const Paint kBare = {false, {0, 0, 0, 0}};

bool inside(float s, float t, float s0, float t0, float s1, float t1) {
    return s >= s0 && s < s1 && t >= t0 && t < t1;
}

// A window of a facade tile: light frame, sill, dark glass lighter towards
// the top.
Paint window(float s, float t, float s0, float t0, float s1, float t1) {
    const float frame = 0.014f;
    if (inside(s, t, s0 - 0.01f, t0 - 0.025f, s1 + 0.01f, t0)) {
        return {true, rgb(0.80f, 0.78f, 0.72f)};  // the sill
    }
    if (!inside(s, t, s0, t0, s1, t1)) {
        return kBare;
    }
    const bool isFrame = s < s0 + frame || s > s1 - frame || t < t0 + frame || t > t1 - frame ||
                         std::fabs(s - (s0 + s1) * 0.5f) < frame * 0.4f ||
                         std::fabs(t - (t0 + t1) * 0.62f) < frame * 0.4f;
    if (isFrame) {
        return {true, rgb(0.92f, 0.90f, 0.85f)};
    }
    const float height = (t - t0) / (t1 - t0);
    return {true, mix(rgb(0.12f, 0.15f, 0.21f), rgb(0.36f, 0.44f, 0.52f), height * 0.7f)};
}

// Two storeys of three windows; a front has its door instead of the middle
// window below.
Paint facade(float s, float t, bool front) {
    if (front && inside(s, t, 0.43f, 0.0f, 0.57f, 0.36f)) {
        const float edge = std::min({s - 0.43f, 0.57f - s, 0.36f - t});
        // Vertical planks, darker at the frame.
        const float planks = 0.5f + 0.5f * std::cos(s * 180.0f);
        const Color wood = scaled(rgb(0.45f, 0.28f, 0.15f), 0.85f + 0.15f * planks);
        return {true, edge < 0.012f ? rgb(0.30f, 0.20f, 0.12f) : wood};
    }
    for (float centre : {1.0f / 6.0f, 0.5f, 5.0f / 6.0f}) {
        for (float bottom : {0.10f, 0.58f}) {
            const Paint paint = window(s, t, centre - 0.065f, bottom, centre + 0.065f, bottom + 0.26f);
            if (paint.covers) {
                return paint;
            }
        }
    }
    return kBare;
}

// White lines along both edges of a street and a dashed line in its
// middle; u runs across the street, v along it.
Paint streetMarks(float s, float t) {
    const Color white = rgb(0.85f, 0.85f, 0.82f);
    if (std::fabs(s - 0.07f) < 0.008f || std::fabs(s - 0.93f) < 0.008f) {
        return {true, white};
    }
    if (std::fabs(s - 0.5f) < 0.007f && std::fabs(t - 0.5f) < 0.25f) {
        return {true, white};
    }
    return kBare;
}

// Crossing stripes along all four edges of a crossing.
Paint crossingMarks(float s, float t) {
    const Color white = rgb(0.86f, 0.86f, 0.83f);
    const auto stripes = [](float along) { return std::fmod(along * 12.0f, 1.0f) < 0.5f; };
    const bool nearSide = std::min(s, 1.0f - s) < 0.1f && std::min(t, 1.0f - t) > 0.12f;
    const bool nearEnd = std::min(t, 1.0f - t) < 0.1f && std::min(s, 1.0f - s) > 0.12f;
    if ((nearSide && stripes(t)) || (nearEnd && stripes(s))) {
        return {true, white};
    }
    return kBare;
}

struct TileRecipe {
    const char* material;
    Color tint;
    Paint (*paint)(float s, float t);
};

Paint none(float, float) {
    return kBare;
}

const TileRecipe kRecipes[] = {
    {"plaster", rgb(1.0f, 1.0f, 1.0f), [](float s, float t) { return facade(s, t, true); }},
    {"plaster", rgb(1.05f, 0.86f, 0.56f), [](float s, float t) { return facade(s, t, true); }},
    {"plaster", rgb(1.02f, 0.76f, 0.70f), [](float s, float t) { return facade(s, t, true); }},
    {"bricks", rgb(1.0f, 1.0f, 1.0f), [](float s, float t) { return facade(s, t, true); }},
    {"plaster", rgb(1.0f, 1.0f, 1.0f), [](float s, float t) { return facade(s, t, false); }},
    {"plaster", rgb(1.05f, 0.86f, 0.56f), [](float s, float t) { return facade(s, t, false); }},
    {"plaster", rgb(1.02f, 0.76f, 0.70f), [](float s, float t) { return facade(s, t, false); }},
    {"bricks", rgb(1.0f, 1.0f, 1.0f), [](float s, float t) { return facade(s, t, false); }},
    {"roof", rgb(1.0f, 1.0f, 1.0f), none},
    {"roof", rgb(0.62f, 0.82f, 1.15f), none},
    {"rock", rgb(1.0f, 0.97f, 0.92f), none},
    {"wood", rgb(1.0f, 1.0f, 1.0f), none},
    {"asphalt", rgb(1.0f, 1.0f, 1.0f), streetMarks},
    {"asphalt", rgb(1.0f, 1.0f, 1.0f), crossingMarks},
    {"pavement", rgb(1.0f, 1.0f, 1.0f), none},
    {"leaves", rgb(1.0f, 1.0f, 1.0f), none},
};

}  // namespace

CityAtlas::Region CityAtlas::region(Tile tile) {
    const int column = tile % kTilesPerSide;
    const int row = tile / kTilesPerSide;
    const float size = static_cast<float>(kSize);
    const float left = static_cast<float>(column * kTileSize);
    const float top = static_cast<float>(row * kTileSize);
    // Picture rows run down, v runs up.
    return {(left + kInset) / size, 1.0f - (top + kTileSize - kInset) / size,
            (left + kTileSize - kInset) / size, 1.0f - (top + kInset) / size};
}

Bitmap CityAtlas::make() {
    Bitmap atlas(kSize, kSize, 3);
    for (int tile = 0; tile < kTilesPerSide * kTilesPerSide; ++tile) {
        const TileRecipe& recipe = kRecipes[tile];
        const Bitmap material =
            TextureGenerator::colorWithMargin(recipe.material, kTileSize, kInset);
        const int left = (tile % kTilesPerSide) * kTileSize;
        const int top = (tile / kTilesPerSide) * kTileSize;
        for (int y = 0; y < kTileSize; ++y) {
            for (int x = 0; x < kTileSize; ++x) {
                const float s = (x + 0.5f) / kTileSize;
                const float t = 1.0f - (y + 0.5f) / kTileSize;
                const Paint paint = recipe.paint(s, t);
                atlas.set(left + x, top + y,
                          paint.covers ? paint.color : tinted(material.get(x, y), recipe.tint));
            }
        }
    }
    return atlas;
}

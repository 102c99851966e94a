/*
 * Builds the game's surface textures from a fixed table of materials, each pairing a name and a
 * noise seed with a function that turns one texture coordinate into a colour, a height and a
 * gloss. make looks a material up by name and samples its function once per texel centre, filling
 * the colour and specular pictures and a height field. It then turns the heights into a normal map
 * through normalMap. colorWithMargin samples the same function over a shifted, wrapped range, so
 * an atlas tile carries a border, and waves feeds a height field of its own into normalMap. Every
 * value comes from the seed and the coordinates alone, so repeated runs give the same pictures.
 */
#include "TextureGenerator.h"

#include <algorithm>   // std::min, std::max
#include <cmath>       // std::sin, std::fabs, std::floor, std::sqrt
#include <cstdint>     // seeds
#include <functional>  // the surface functions

#include "Noise.h"  // tileable noise and smoothstep

namespace {

// 2π: sin(kTau * k * u) with a whole number k completes k cycles as u runs from 0 to 1, which is
// what lets the sine patterns below meet across tile edges.
const float kTau = 6.2831853f;

// What a material is at one point of its texture: colour, relative height
// (for the normal map) and glossiness (for the specular map).
struct Surface {
    Color color;
    float height;
    float gloss;
};

using SurfaceFunction = std::function<Surface(const Noise&, float u, float v)>;

// One row of the material table: seed picks the Noise instance, size is the square picture's side
// in texels, bumpiness scales the slopes in normalMap, and surface is sampled once per texel.
struct Material {
    const char* name;
    uint32_t seed;
    int size;
    float bumpiness;
    SurfaceFunction surface;
};

Color rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// Distance of t from the nearest whole number, 0 to 0.5.
float fromWhole(float t) {
    // Worked: t = 2.7 gives |2.7 - floor(3.2)| = 0.3, and t = 2.3 gives |2.3 - floor(2.8)| = 0.3;
    // the joint and seam masks below compare this distance with small thresholds.
    return std::fabs(t - std::floor(t + 0.5f));
}

Surface grass(const Noise& noise, float u, float v) {
    const float clumps = noise.fractal(u, v, 8, 5);
    const float blades = noise.value(u * 128.0f, v * 32.0f, 128, 32);
    // The 0.37 shift reads the same noise somewhere else, so the dry patches don't line up with
    // the clumps.
    const float dry = smoothstep(0.55f, 0.75f, noise.fractal(u + 0.37f, v, 2, 3));
    Color color = mix(rgb(0.16f, 0.33f, 0.09f), rgb(0.36f, 0.55f, 0.17f), clumps * 0.7f + blades * 0.3f);
    color = mix(color, rgb(0.52f, 0.50f, 0.24f), dry * 0.6f);
    // Height mixes blades and clumps, so the normal map shows both; gloss stays between 0.06 and
    // 0.16.
    return {color, blades * 0.6f + clumps * 0.4f, 0.06f + 0.1f * blades};
}

Surface rock(const Noise& noise, float u, float v) {
    const float body = noise.fractal(u, v, 4, 6);
    // Folding the noise around its middle, 1 - |2n - 1|, peaks where n is 0.5, so the 0.93 to 0.99
    // step below keeps only thin lines along those peaks as cracks.
    const float ridge = 1.0f - std::fabs(2.0f * noise.fractal(u, v + 0.5f, 6, 4) - 1.0f);
    const float crack = smoothstep(0.93f, 0.99f, ridge);
    Color color = mix(rgb(0.33f, 0.31f, 0.28f), rgb(0.60f, 0.57f, 0.52f), body);
    color = mix(color, rgb(0.18f, 0.17f, 0.16f), crack * 0.8f);
    return {color, body * 0.8f - crack * 0.3f, 0.12f + 0.2f * body};
}

Surface sand(const Noise& noise, float u, float v) {
    // One lattice value per cell of a 256 by 256 grid, so each grain covers exactly one texel of
    // the 256-texel picture.
    const float grain = noise.lattice(static_cast<int>(u * 256.0f), static_cast<int>(v * 256.0f), 256, 256);
    const float drift = noise.fractal(u, v, 4, 3);
    // The whole multipliers 12 and 2 make the sine term repeat when u or v shifts by 1, while
    // drift bends the ripples.
    const float ripple = 0.5f + 0.5f * std::sin(kTau * (12.0f * v + 2.0f * u + 1.5f * drift));
    const Color color = scaled(rgb(0.80f, 0.71f, 0.52f), 0.88f + 0.08f * grain + 0.06f * drift);
    return {color, ripple * 0.5f + grain * 0.2f, 0.08f + 0.12f * grain};
}

Surface asphalt(const Noise& noise, float u, float v) {
    const float grain = noise.lattice(static_cast<int>(u * 256.0f), static_cast<int>(v * 256.0f), 256, 256);
    const float stains = noise.fractal(u, v, 4, 4);
    // Grain values near the top of the range become light stones, and values near the bottom
    // become dark pits on the next line; everything between stays plain asphalt.
    const float stone = smoothstep(0.90f, 0.97f, grain);
    const float pit = 1.0f - smoothstep(0.02f, 0.06f, grain);
    Color color = scaled(rgb(0.22f, 0.22f, 0.23f), 0.8f + 0.35f * stains);
    color = mix(color, rgb(0.48f, 0.47f, 0.45f), stone);
    color = mix(color, rgb(0.10f, 0.10f, 0.11f), pit);
    return {color, 0.5f + 0.4f * stone - 0.4f * pit, 0.12f + 0.3f * stone};
}

// Rows of bricks in running bond: 4 bricks across and 8 rows per tile.
Surface bricks(const Noise& noise, float u, float v) {
    const float row = v * 8.0f;
    const int rowIndex = static_cast<int>(std::floor(row));
    // Odd rows shift by half a brick. Worked: v = 0.2 gives row 1.6 and rowIndex 1, so with the
    // shift u = 0.1 gives column 0.9.
    const float column = u * 4.0f + (rowIndex % 2 == 0 ? 0.0f : 0.5f);
    const int columnIndex = static_cast<int>(std::floor(column));
    // Distance to the nearest joint in row heights; bricks are twice as long as high.
    const float joint = std::min(fromWhole(row), fromWhole(column) * 2.0f);
    // Continuing the example: fromWhole(1.6) = 0.4 and fromWhole(0.9) * 2 = 0.2, so joint is 0.2,
    // well past 0.10, and the texel is brick rather than mortar.
    const float brick = smoothstep(0.05f, 0.10f, joint);
    // 8 rows of 4 columns give 32 ids per tile. On odd rows, u above 0.875 reaches column 4, and &
    // 3 maps it to 0, so both halves of the brick cut by the tile edge get one tone.
    const uint32_t id = static_cast<uint32_t>((rowIndex & 7) * 8 + (columnIndex & 3));
    const float tone = noise.random(id);
    const float speck = noise.fractal(u, v, 16, 3);
    Color brickColor = mix(rgb(0.52f, 0.21f, 0.14f), rgb(0.72f, 0.36f, 0.24f), tone);
    brickColor = scaled(brickColor, 0.85f + 0.3f * speck);
    const Color mortar = scaled(rgb(0.74f, 0.71f, 0.66f), 0.9f + 0.15f * speck);
    // The brick mask blends mortar into brick colour; mortar also sits lower, at a height near 0.2
    // against up to 1.0 for brick.
    return {mix(mortar, brickColor, brick), 0.2f + 0.7f * brick + 0.1f * speck, 0.03f + 0.1f * brick};
}

Surface plaster(const Noise& noise, float u, float v) {
    const float body = noise.fractal(u, v, 8, 5);
    const float fine = noise.value(u * 64.0f, v * 64.0f, 64);
    const Color color = scaled(rgb(0.86f, 0.81f, 0.70f), 0.88f + 0.12f * body + 0.05f * fine);
    return {color, body * 0.5f + fine * 0.5f, 0.05f};
}

// Overlapping clay tiles: 8 rows of 8, each with a rounded lower edge.
Surface roof(const Noise& noise, float u, float v) {
    const float row = v * 8.0f;
    const int rowIndex = static_cast<int>(std::floor(row));
    const float column = u * 8.0f + (rowIndex % 2 == 0 ? 0.0f : 0.5f);
    const int columnIndex = static_cast<int>(std::floor(column));
    // Worked: column 3.5, the middle of tile 3, gives fromWhole(3.0) * 2 = 0, and column 3.0, its
    // side, gives fromWhole(2.5) * 2 = 1.
    const float across = fromWhole(column - 0.5f) * 2.0f;  // 1 at a tile's middle
    const float within = row - rowIndex;                   // 0 at the lower edge
    // Subtracts 0 where across is 0 and 0.25 where across is 1, so the dark band along the lower
    // edge reaches higher at a tile's sides, giving the rounded edge.
    const float rounded = within - 0.25f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - across * across)));
    const float shade = smoothstep(0.0f, 0.15f, rounded);
    // On odd rows, u above 15/16 reaches column 8, and & 7 folds it back to 0, so the tile cut by
    // the edge keeps one tone.
    const float tone = noise.random(static_cast<uint32_t>((rowIndex & 7) * 8 + (columnIndex & 7)));
    Color color = mix(rgb(0.42f, 0.14f, 0.10f), rgb(0.60f, 0.24f, 0.16f), tone);
    color = scaled(color, 0.55f + 0.45f * shade);
    // Height is scaled by within, so each tile rises from 0 at its lower edge toward 0.8 under the
    // row above.
    return {color, within * 0.8f * shade, 0.18f + 0.1f * tone};
}

// Square slabs, 4 by 4, with narrow joints.
Surface pavement(const Noise& noise, float u, float v) {
    const float column = u * 4.0f;
    const float row = v * 4.0f;
    // Doubling maps the joint distance, which peaks at 0.5 in a slab's centre, onto 0 to 1.
    const float joint = std::min(fromWhole(column), fromWhole(row)) * 2.0f;
    const float slab = smoothstep(0.03f, 0.06f, joint);
    // For u and v inside 0 to 1, row and column each run from 0 to 3, giving ids 0 to 15, one per
    // slab.
    const uint32_t id = static_cast<uint32_t>(static_cast<int>(row) * 4 + static_cast<int>(column));
    const float tone = noise.random(id + 100);
    const float speck = noise.fractal(u, v, 16, 3);
    const Color stone = scaled(rgb(0.63f, 0.62f, 0.59f), 0.85f + 0.12f * tone + 0.1f * speck);
    return {mix(rgb(0.30f, 0.29f, 0.27f), stone, slab), 0.3f + 0.6f * slab + 0.1f * speck, 0.05f + 0.1f * slab};
}

// Still water seen from above: dark green-blue under soft ripples.
Surface water(const Noise& noise, float u, float v) {
    // The whole multipliers 6 and 4 keep the ripple bands repeating across tile edges.
    const float ripple = 0.5f + 0.5f * std::sin(kTau * (6.0f * u + 4.0f * v + 2.0f * noise.fractal(u, v, 4, 3)));
    const float depth = noise.fractal(u, v, 3, 3);
    const Color color = mix(rgb(0.06f, 0.18f, 0.22f), rgb(0.15f, 0.32f, 0.36f), 0.6f * depth + 0.4f * ripple);
    return {color, 0.5f * ripple, 0.9f};
}

// Four vertical planks with wavy grain.
Surface wood(const Noise& noise, float u, float v) {
    const float column = u * 4.0f;
    const int plank = static_cast<int>(std::floor(column));
    const float gap = smoothstep(0.02f, 0.05f, fromWhole(column));
    const float warp = noise.fractal(u, v, 4, 3);
    // plank * 0.37 shifts each plank's grain phase, so neighbouring planks don't line up.
    const float grain = 0.5f + 0.5f * std::sin(kTau * (column * 6.0f + warp * 3.0f + plank * 0.37f));
    const float tone = noise.random(static_cast<uint32_t>(plank & 3) + 200);
    Color color = mix(rgb(0.42f, 0.26f, 0.13f), rgb(0.64f, 0.44f, 0.24f), grain * 0.6f + tone * 0.4f);
    color = mix(rgb(0.12f, 0.08f, 0.05f), color, gap);
    return {color, 0.3f * grain + 0.7f * gap, 0.15f + 0.1f * grain};
}

// Boards painted dark green, worn down to the wood in places: a door that
// stands out from the plain boards around it.
Surface paintedBoards(const Noise& noise, float u, float v) {
    // Taking the height from wood keeps the door's relief identical to the plain boards; only the
    // colour and gloss differ.
    const Surface boards = wood(noise, u, v);
    const float wear = smoothstep(0.62f, 0.72f, noise.fractal(u + 0.21f, v, 6, 4));
    const float column = u * 4.0f;
    const float gap = smoothstep(0.02f, 0.05f, fromWhole(column));
    Color paint = scaled(rgb(0.13f, 0.36f, 0.22f), 0.85f + 0.25f * noise.fractal(u, v, 16, 3));
    paint = mix(rgb(0.05f, 0.10f, 0.06f), paint, gap);
    // Worn spots show the wood colour beneath, and gloss falls from 0.25 on paint to 0.15 on bare
    // wood.
    return {mix(paint, boards.color, wear), boards.height, 0.25f - 0.1f * wear};
}

// Brushed steel: two plates with a seam and a rivet in each corner.
Surface metal(const Noise& noise, float u, float v) {
    const float brushed = noise.value(u * 4.0f, v * 256.0f, 4, 256);
    // fromWhole(v * 2) is 0 at v = 0, 0.5 and 1, and fromWhole(u) is 0 at u = 0 and 1, so dark
    // seams run across the middle and along the tile edges, splitting it into two plates.
    const float seam = smoothstep(0.005f, 0.015f, std::min(fromWhole(v * 2.0f), fromWhole(u)));
    float rivet = 0.0f;
    // Rivet centres sit 0.06 in from each corner of both plates (v 0.06 and 0.44 below the seam,
    // 0.56 and 0.94 above); max keeps the strongest disc.
    for (float cu : {0.06f, 0.94f}) {
        for (float cv : {0.06f, 0.44f, 0.56f, 0.94f}) {
            const float d = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
            rivet = std::max(rivet, 1.0f - smoothstep(0.015f, 0.022f, d));
        }
    }
    Color color = scaled(rgb(0.60f, 0.62f, 0.65f), 0.85f + 0.2f * brushed);
    color = mix(rgb(0.25f, 0.26f, 0.28f), color, seam);
    color = mix(color, rgb(0.75f, 0.76f, 0.78f), rivet);
    return {color, 0.2f * brushed + 0.5f * seam + 0.3f * rivet, 0.35f + 0.5f * seam};
}

// A beach ball for a sphere mapped with u around and v from pole to pole:
// six coloured segments and white caps, so that rolling shows.
Surface beachBall(const Noise& noise, float u, float v) {
    static const Color kSegments[6] = {rgb(0.90f, 0.15f, 0.12f), rgb(0.98f, 0.85f, 0.15f),
                                       rgb(0.15f, 0.40f, 0.90f), rgb(0.96f, 0.96f, 0.94f),
                                       rgb(0.20f, 0.70f, 0.25f), rgb(0.98f, 0.55f, 0.10f)};
    const float segment = u * 6.0f;
    // For u below 1 the floor runs from 0 to 5; % 6 also folds segment 6 back to 0 if u reaches 1.
    const int index = static_cast<int>(std::floor(segment)) % 6;
    const float seam = smoothstep(0.0f, 0.03f, fromWhole(segment));
    // Within 0.075 of either pole (v near 0 or 1) the cap mask is low, and the colour stays white.
    const float cap = smoothstep(0.075f, 0.085f, std::min(v, 1.0f - v));
    Color color = mix(rgb(0.97f, 0.97f, 0.95f), kSegments[index], cap);
    color = scaled(color, 0.75f + 0.25f * seam + 0.03f * noise.value(u * 32.0f, v * 32.0f, 32));
    return {color, 0.5f + 0.5f * seam, 0.55f};
}

// A football: white leather with black patches on a staggered grid.
Surface football(const Noise& noise, float u, float v) {
    const float row = v * 5.0f;
    const int rowIndex = static_cast<int>(std::floor(row));
    const float column = u * 8.0f + (rowIndex % 2 == 0 ? 0.0f : 0.5f);
    const float du = fromWhole(column - 0.5f);
    const float dv = fromWhole(row - 0.5f);
    // du and dv are the texel's distance from the centre of its grid cell, so a patch is a disc of
    // radius about a quarter of a cell.
    const float patch = 1.0f - smoothstep(0.22f, 0.26f, std::sqrt(du * du + dv * dv));
    // Dark when row and column parity agree, which gives a checkerboard: half the cells carry a
    // black patch.
    const bool dark = (rowIndex % 2 == 0) == (static_cast<int>(std::floor(column)) % 2 == 0);
    const float seam = smoothstep(0.0f, 0.025f, std::min(fromWhole(column), fromWhole(row)));
    Color color = dark ? mix(rgb(0.95f, 0.95f, 0.93f), rgb(0.08f, 0.08f, 0.09f), patch)
                       : rgb(0.95f, 0.95f, 0.93f);
    color = scaled(color, 0.8f + 0.2f * seam + 0.02f * noise.value(u * 32.0f, v * 32.0f, 32));
    return {color, 0.5f + 0.5f * seam, 0.45f};
}

Surface bark(const Noise& noise, float u, float v) {
    const float grooves = noise.value(u * 16.0f, v * 2.0f, 16, 2);
    // The same fold as in rock: the furrow peaks where grooves is 0.5.
    const float furrow = 1.0f - std::fabs(2.0f * grooves - 1.0f);
    const float fine = noise.fractal(u, v, 8, 4);
    const Color color = scaled(mix(rgb(0.20f, 0.14f, 0.09f), rgb(0.42f, 0.31f, 0.20f), furrow), 0.85f + 0.3f * fine);
    return {color, furrow * 0.8f + fine * 0.2f, 0.06f};
}

// Foliage: clumps of leaves, lighter at their centres.
Surface leaves(const Noise& noise, float u, float v) {
    const float clump = noise.cellDistance(u * 12.0f, v * 12.0f, 12);
    const float light = 1.0f - smoothstep(0.1f, 0.7f, clump);
    const float fine = noise.value(u * 96.0f, v * 96.0f, 96);
    const Color color = mix(rgb(0.09f, 0.24f, 0.07f), rgb(0.32f, 0.58f, 0.20f), light * 0.8f + fine * 0.2f);
    return {color, light * 0.7f + fine * 0.3f, 0.1f + 0.15f * light};
}

// Woven fabric in the given colour.
SurfaceFunction cloth(Color base) {
    // base is captured by value, so each cloth entry in the table keeps its own colour.
    return [base](const Noise& noise, float u, float v) {
        const float warp = 0.5f + 0.5f * std::sin(kTau * u * 64.0f);
        const float weft = 0.5f + 0.5f * std::sin(kTau * v * 64.0f);
        // Alternate cells of a 64 by 64 grid take the warp or the weft sine, so the threads appear
        // to run in two directions.
        const float weave = (static_cast<int>(std::floor(u * 64.0f)) + static_cast<int>(std::floor(v * 64.0f))) % 2 == 0
                                ? warp : weft;
        const float folds = noise.fractal(u, v, 4, 3);
        // Naming Surface is needed here, because a lambda cannot deduce its return type from a
        // bare braced list.
        return Surface{scaled(base, 0.75f + 0.15f * weave + 0.2f * folds), weave * 0.6f + folds * 0.4f, 0.08f};
    };
}

Surface skin(const Noise& noise, float u, float v) {
    const float tone = noise.fractal(u, v, 8, 3);
    return {scaled(rgb(0.93f, 0.75f, 0.61f), 0.92f + 0.1f * tone), tone, 0.2f};
}

// Diagonal gold and cream bands: the save-point marker.
Surface marker(const Noise& noise, float u, float v) {
    // The sine has 4 cycles along each axis, so the diagonal bands meet across tile edges.
    const float band = 0.5f + 0.5f * std::sin(kTau * 4.0f * (u + v));
    const Color color = mix(rgb(0.95f, 0.68f, 0.12f), rgb(1.0f, 0.93f, 0.62f), smoothstep(0.4f, 0.6f, band));
    return {scaled(color, 0.97f + 0.03f * noise.value(u * 16.0f, v * 16.0f, 16)), band, 0.85f};
}

// A bright green that stands out from the city: the interaction indicator.
Surface indicator(const Noise& noise, float u, float v) {
    const float glow = noise.fractal(u, v, 4, 2);
    return {mix(rgb(0.35f, 0.92f, 0.25f), rgb(0.75f, 1.0f, 0.45f), glow), 0.5f, 0.6f};
}

const std::vector<Material>& materials() {
    // Built once on the first call. names, make and findMaterial all walk this one table, so names
    // lists the materials in this order, and lookups take the first entry whose name matches.
    static const std::vector<Material> kMaterials = {
        {"grass", 11, 256, 3.0f, grass},
        {"rock", 12, 256, 6.0f, rock},
        {"sand", 13, 256, 2.0f, sand},
        {"asphalt", 14, 256, 3.0f, asphalt},
        {"bricks", 15, 256, 5.0f, bricks},
        {"plaster", 16, 256, 2.0f, plaster},
        {"roof", 17, 256, 6.0f, roof},
        {"pavement", 18, 256, 4.0f, pavement},
        {"wood", 19, 256, 3.0f, wood},
        {"water", 32, 256, 0.5f, water},
        {"tuer", 33, 256, 3.0f, paintedBoards},
        {"metal", 20, 256, 3.0f, metal},
        {"ball", 21, 256, 1.5f, beachBall},
        {"football", 22, 256, 1.5f, football},
        {"bark", 23, 256, 6.0f, bark},
        {"leaves", 24, 256, 4.0f, leaves},
        {"cloth_red", 25, 256, 2.0f, cloth(rgb(0.72f, 0.16f, 0.14f))},
        {"cloth_blue", 26, 256, 2.0f, cloth(rgb(0.16f, 0.30f, 0.70f))},
        {"cloth_purple", 27, 256, 2.0f, cloth(rgb(0.55f, 0.22f, 0.62f))},
        {"cloth_green", 28, 256, 2.0f, cloth(rgb(0.20f, 0.52f, 0.24f))},
        {"skin", 29, 256, 1.0f, skin},
        {"marker", 30, 128, 1.0f, marker},
        {"indicator", 31, 128, 1.0f, indicator},
    };
    return kMaterials;
}

// Linear search over the table: returns a pointer into the static table, valid for the whole run,
// or nullptr when no name matches.
const Material* findMaterial(const std::string& name) {
    for (const Material& material : materials()) {
        if (name == material.name) {
            return &material;
        }
    }
    return nullptr;
}

// The fractional part: where t lies within its period.
float wrapped(float t) {
    // Worked: wrapped(-0.25) = -0.25 - (-1) = 0.75, so negative coordinates land on the far side
    // of the tile.
    return t - std::floor(t);
}

}  // namespace

std::vector<std::string> TextureGenerator::names() {
    std::vector<std::string> result;
    for (const Material& material : materials()) {
        result.emplace_back(material.name);
    }
    return result;
}

TextureSet TextureGenerator::make(const std::string& name) {
    for (const Material& material : materials()) {
        if (name != material.name) {
            continue;
        }
        const int size = material.size;
        const Noise noise(material.seed);
        // normals starts empty and is replaced after the loop, because each normal needs the
        // neighbouring heights, and those exist only once the whole field is filled.
        TextureSet set{Bitmap(size, size, 3), Bitmap(0, 0, 3), Bitmap(size, size, 1)};
        std::vector<float> height(static_cast<size_t>(size * size));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // v runs upwards: the picture's top row is the texture's v = 1.
                const float u = (x + 0.5f) / size;
                // Texel centres: with size 256, u runs from 0.5/256 at x = 0 to 255.5/256 at x =
                // 255, and the top row gets v = 255.5/256.
                const float v = 1.0f - (y + 0.5f) / size;
                const Surface surface = material.surface(noise, u, v);
                set.color.set(x, y, surface.color);
                set.specular.set(x, y, rgb(surface.gloss, surface.gloss, surface.gloss));
                // Heights are stored row by row, top row first, which is the layout normalMap
                // reads.
                height[static_cast<size_t>(y * size + x)] = surface.height;
            }
        }
        set.normals = normalMap(height, size, material.bumpiness);
        return set;
    }
    // An unknown name falls out of the loop and gets three size-0 pictures.
    return {Bitmap(0, 0, 3), Bitmap(0, 0, 3), Bitmap(0, 0, 1)};
}

Bitmap TextureGenerator::colorWithMargin(const std::string& name, int size, int margin) {
    const Material* material = findMaterial(name);
    if (material == nullptr) {
        return Bitmap(0, 0, 3);
    }
    const Noise noise(material->seed);
    // Worked: size 64 and margin 8 give period 48. x = 8 samples u = 0.5/48, the start of the
    // period, and x = 0 gives wrapped(-7.5/48) = 0.84375, the same u as x = 48, so the margin
    // repeats the far side.
    const float period = static_cast<float>(size - 2 * margin);
    Bitmap color(size, size, 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // v runs upwards, as in make.
            const float u = wrapped((x - margin + 0.5f) / period);
            const float v = wrapped(1.0f - (y - margin + 0.5f) / period);
            color.set(x, y, material->surface(noise, u, v).color);
        }
    }
    return color;
}

Bitmap TextureGenerator::waves() {
    const int size = 256;
    const Noise noise(40);
    std::vector<float> height(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size;
            const float v = (y + 0.5f) / size;
            // Whole numbers of waves per tile keep the pattern seamless.
            const float swell = std::sin(kTau * (3.0f * u + 2.0f * v + noise.fractal(u, v, 4, 3)));
            // -5 and 7 are whole numbers too, so the chop also tiles, crossing the swell at
            // another angle.
            const float chop = std::sin(kTau * (-5.0f * u + 7.0f * v + 2.0f * noise.fractal(u, v, 8, 2)));
            // The weights 0.5, 0.3 and 0.2 keep every height within 0 to 1.
            height[static_cast<size_t>(y * size + x)] = 0.5f + 0.3f * swell + 0.2f * chop;
        }
    }
    return normalMap(height, size, 0.4f);
}

Bitmap TextureGenerator::normalMap(const std::vector<float>& height, int size, float bumpiness) {
    Bitmap normals(size, size, 3);
    auto at = [&](int x, int y) {
        // Adding size before % wraps -1 to size - 1 and size to 0, so edge texels take their
        // slopes from the opposite edge, and the normal map tiles.
        return height[static_cast<size_t>(((y + size) % size) * size + (x + size) % size)];
    };
    // Heights span 0 to 1 over a sixteenth of the tile at bumpiness 1, so a
    // material looks equally rough at every texture size.
    const float scale = 0.5f * bumpiness * static_cast<float>(size) / 16.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Picture rows run downwards while v runs upwards, hence the signs.
            const float slopeU = (at(x + 1, y) - at(x - 1, y)) * scale;
            const float slopeV = (at(x, y - 1) - at(x, y + 1)) * scale;
            // The surface normal leans against the slope: (-slopeU, -slopeV, 1), then normalised
            // to length 1.
            float nx = -slopeU;
            float ny = -slopeV;
            float nz = 1.0f;
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= length;
            ny /= length;
            nz /= length;
            // * 0.5 + 0.5 maps each component from -1..1 to 0..1 for storage, so flat ground
            // encodes as (0.5, 0.5, 1).
            normals.set(x, y, rgb(nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, nz * 0.5f + 0.5f));
        }
    }
    return normals;
}

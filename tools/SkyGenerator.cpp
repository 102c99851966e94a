#include "SkyGenerator.h"

#include <algorithm>  // std::clamp, std::max, std::min
#include <cmath>      // the dome's circles and the pictures' falloffs
#include <cstdint>    // seeds

#include "BmpWriter.h"             // the glare images
#include "Noise.h"                 // clouds, stars and craters
#include "PngWriter.h"             // the other pictures
#include "fbx/FbxRecordWriter.h"   // the two FBX encodings
#include "fbx/FbxSceneWriter.h"    // the dome's scene

namespace {

const float kPi = 3.14159265f;
const int kDomeSlices = 32;
const int kDomeStacks = 8;
const int kDaySize = 512;
// Stars need the finer grain.
const int kNightSize = 1024;
const int kBodySize = 128;
const int kShineSize = 256;
// FBX versions of the two domes: one of each generation and encoding.
const int kBinaryVersion = 7400;
const int kAsciiVersion = 6100;

const char kDayDome[] = "models/skydome_day.fbx";
const char kNightDome[] = "models/skydome_night.fbx";
const char kDayTexture[] = "skydome_day.png";
const char kNightTexture[] = "skydome_night.png";
const char kTextures[] = "textures/";

Color rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// A pixel's place in a square picture: -1 to 1 from edge to edge.
float centred(int pixel, int size) {
    return (pixel + 0.5f) / size * 2.0f - 1.0f;
}

// The height of a point of the sky texture above the horizon, 0 at the rim
// (and outside it) to 1 at the zenith: the distance from the middle grows
// evenly with the angle from the zenith.
float elevationAt(float x, float y) {
    return 1.0f - std::min(std::sqrt(x * x + y * y), 1.0f);
}

// Paints every pixel of a square picture from its centred coordinates.
template <typename Paint>
Bitmap painted(int size, int channels, Paint paint) {
    Bitmap picture(size, size, channels);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            picture.set(x, y, paint(centred(x, size), centred(y, size)));
        }
    }
    return picture;
}

// A soft disc of radius 1 at the picture's middle: 1 inside, 0 outside,
// antialiased over about one pixel.
float disc(float x, float y, float radius, int size) {
    const float distance = std::sqrt(x * x + y * y);
    return std::clamp((radius - distance) * size / 2.0f + 0.5f, 0.0f, 1.0f);
}

std::string encodedDome(const char* textureFile, int version) {
    FbxSceneWriter scene;
    scene.addMesh(SkyGenerator::dome(textureFile));
    const platform::FbxDocument document = scene.toDocument(version);
    return version >= 7000 ? FbxRecordWriter::toBinary(document, true)
                           : FbxRecordWriter::toAscii(document);
}

}  // namespace

std::vector<std::string> SkyGenerator::files() {
    const std::string textures = kTextures;
    return {kDayDome,
            kNightDome,
            textures + kDayTexture,
            textures + kNightTexture,
            textures + "skybox/sun.png",
            textures + "skybox/moon.png",
            textures + "shine_s2.bmp",
            textures + "shine.bmp"};
}

std::string SkyGenerator::make(const std::string& file) {
    const std::vector<std::string> names = files();
    if (file == names[0]) {
        return encodedDome(kDayTexture, kBinaryVersion);
    }
    if (file == names[1]) {
        return encodedDome(kNightTexture, kAsciiVersion);
    }
    if (file == names[2]) {
        return PngWriter::encode(daySky());
    }
    if (file == names[3]) {
        return PngWriter::encode(nightSky());
    }
    if (file == names[4]) {
        return PngWriter::encode(sun());
    }
    if (file == names[5]) {
        return PngWriter::encode(moon());
    }
    if (file == names[6]) {
        return BmpWriter::encode(shineRays());
    }
    if (file == names[7]) {
        return BmpWriter::encode(shine());
    }
    return std::string();
}

FbxSceneMesh SkyGenerator::dome(const std::string& textureFile) {
    FbxSceneMesh mesh;
    mesh.name = "SkyDome";
    mesh.textureFileName = textureFile;
    // A point at an elevation (0 to 1 of the right angle) and an angle
    // around the vertical.
    const auto addPoint = [&mesh](float elevation, float around) {
        const float up = elevation * kPi / 2.0f;
        const float x = std::cos(up) * std::cos(around);
        const float y = std::sin(up);
        const float z = std::cos(up) * std::sin(around);
        mesh.controlPoints.insert(mesh.controlPoints.end(),
                                  {kDomeRadius * x, kDomeRadius * y - kDomeDrop, kDomeRadius * z});
        mesh.normals.insert(mesh.normals.end(), {-x, -y, -z});
        const float fromMiddle = 0.5f * (1.0f - elevation);
        mesh.texCoords.insert(mesh.texCoords.end(), {0.5f + fromMiddle * std::cos(around),
                                                     0.5f + fromMiddle * std::sin(around)});
    };
    // Rings from the horizon upwards, each from +x towards +z, then the pole.
    for (int stack = 0; stack < kDomeStacks; ++stack) {
        for (int slice = 0; slice < kDomeSlices; ++slice) {
            addPoint(static_cast<float>(stack) / kDomeStacks, slice * 2.0f * kPi / kDomeSlices);
        }
    }
    addPoint(1.0f, 0.0f);
    const int pole = kDomeStacks * kDomeSlices;
    const auto point = [](int stack, int slice) { return stack * kDomeSlices + slice % kDomeSlices; };
    // Seen from inside, a ring's next slice lies to the right and the next
    // ring above: these corner orders are counter-clockwise from there.
    for (int stack = 0; stack < kDomeStacks; ++stack) {
        for (int slice = 0; slice < kDomeSlices; ++slice) {
            const int lowLeft = point(stack, slice);
            const int lowRight = point(stack, slice + 1);
            if (stack + 1 == kDomeStacks) {
                mesh.polygons.push_back({lowLeft, lowRight, pole});
                continue;
            }
            const int highRight = point(stack + 1, slice + 1);
            const int highLeft = point(stack + 1, slice);
            mesh.polygons.push_back({lowLeft, lowRight, highRight});
            mesh.polygons.push_back({lowLeft, highRight, highLeft});
        }
    }
    // One texture coordinate per control point.
    mesh.texCoordIndices = mesh.polygons;
    return mesh;
}

Bitmap SkyGenerator::daySky() {
    const Noise noise(uint32_t{0x5C1D});
    const Color horizon = rgb(0.80f, 0.87f, 0.95f);
    const Color zenith = rgb(0.20f, 0.43f, 0.84f);
    const Color cloud = rgb(0.98f, 0.98f, 0.99f);
    const Color cloudShade = rgb(0.72f, 0.75f, 0.80f);
    return painted(kDaySize, 3, [&](float x, float y) {
        const float height = elevationAt(x, y);
        Color color = mix(horizon, zenith, std::sqrt(height));
        const float u = 0.5f + 0.5f * x;
        const float v = 0.5f + 0.5f * y;
        const float density = noise.fractal(u, v, 5, 5);
        const float cover = smoothstep(0.46f, 0.68f, density);
        const float shade = smoothstep(0.6f, 0.85f, noise.fractal(u + 0.013f, v + 0.011f, 5, 5));
        return mix(color, mix(cloud, cloudShade, shade * 0.6f), cover * 0.85f);
    });
}

Bitmap SkyGenerator::nightSky() {
    const Noise noise(uint32_t{0x4E17});
    const Color horizon = rgb(0.07f, 0.09f, 0.19f);
    const Color zenith = rgb(0.01f, 0.015f, 0.05f);
    const Color haze = rgb(0.16f, 0.16f, 0.24f);
    Bitmap sky = painted(kNightSize, 3, [&](float x, float y) {
        const Color color = mix(horizon, zenith, std::sqrt(elevationAt(x, y)));
        // A faint band of distant stars across the sky.
        const float band = std::exp(-(x - 0.4f * y) * (x - 0.4f * y) * 6.0f);
        const float grain = noise.fractal(0.5f + 0.5f * x, 0.5f + 0.5f * y, 16, 3);
        return mix(color, haze, band * grain * 0.35f);
    });
    const int stars = 1500;
    for (int star = 0; star < stars; ++star) {
        const float x = noise.random(3 * star) * 2.0f - 1.0f;
        const float y = noise.random(3 * star + 1) * 2.0f - 1.0f;
        // Fewer stars towards the horizon, where the haze swallows them.
        if (x * x + y * y > 0.97f) {
            continue;
        }
        const float brightness = noise.random(3 * star + 2);
        const float size = 0.5f + 0.8f * brightness * brightness;
        const float px = (x + 1.0f) * 0.5f * kNightSize;
        const float py = (y + 1.0f) * 0.5f * kNightSize;
        const Color light = rgb(0.85f + 0.15f * brightness, 0.88f, 1.0f);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int sx = static_cast<int>(px) + dx;
                const int sy = static_cast<int>(py) + dy;
                const float ox = sx + 0.5f - px;
                const float oy = sy + 0.5f - py;
                const float glow = std::exp(-(ox * ox + oy * oy) / (size * size));
                sky.blend(sx, sy, light, glow * (0.35f + 0.65f * brightness));
            }
        }
    }
    return sky;
}

Bitmap SkyGenerator::sun() {
    const float core = 0.18f;
    return painted(kBodySize, 4, [&](float x, float y) {
        const float distance = std::sqrt(x * x + y * y);
        const float body = disc(x, y, core, kBodySize);
        // The glow fades to nothing at the picture's edge.
        const float edge = std::clamp(1.0f - distance, 0.0f, 1.0f);
        const float glow = 0.85f * std::exp(-(distance * distance) / 0.08f) * edge;
        Color color = mix(rgb(1.0f, 0.86f, 0.55f), rgb(1.0f, 0.98f, 0.90f), body);
        color.a = std::max(body, glow);
        return color;
    });
}

Bitmap SkyGenerator::moon() {
    const Noise noise(uint32_t{0x300E});
    const float radius = 0.78f;
    return painted(kBodySize, 4, [&](float x, float y) {
        const float body = disc(x, y, radius, kBodySize);
        const float u = 0.5f + 0.5f * x;
        const float v = 0.5f + 0.5f * y;
        const float seas = smoothstep(0.42f, 0.62f, noise.fractal(u, v, 3, 4));
        const float craters = smoothstep(0.3f, 0.1f, noise.cellDistance(u * 5.0f, v * 5.0f, 5));
        Color color = rgb(0.93f, 0.93f, 0.90f);
        color = mix(color, rgb(0.58f, 0.60f, 0.63f), seas * 0.8f);
        color = mix(color, rgb(0.72f, 0.72f, 0.71f), craters * 0.35f);
        const float distance = std::sqrt(x * x + y * y);
        const float edge = std::clamp(1.0f - distance, 0.0f, 1.0f);
        const float halo = 0.3f * edge * edge;
        color.a = std::max(body, halo);
        return color;
    });
}

Bitmap SkyGenerator::shine() {
    return painted(kShineSize, 3, [](float x, float y) {
        const float distance = std::sqrt(x * x + y * y);
        const float edge = std::clamp(1.0f - distance, 0.0f, 1.0f);
        const float glow = std::exp(-(distance * distance) / 0.12f) * edge;
        return scaled(rgb(1.0f, 0.93f, 0.78f), glow);
    });
}

Bitmap SkyGenerator::shineRays() {
    const int rays = 6;
    return painted(kShineSize, 3, [](float x, float y) {
        const float distance = std::sqrt(x * x + y * y);
        const float edge = std::clamp(1.0f - distance, 0.0f, 1.0f);
        const float angle = std::atan2(y, x);
        // Narrow peaks of |cos| make the rays.
        const float streak = std::pow(std::fabs(std::cos(angle * rays / 2.0f)), 24.0f);
        const float glow = std::exp(-(distance * distance) / 0.04f);
        const float light = std::min(1.0f, glow + streak * edge * edge * 0.8f);
        return scaled(rgb(1.0f, 0.95f, 0.82f), light);
    });
}

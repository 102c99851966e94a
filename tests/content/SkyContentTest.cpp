// The sky's files as the content generator makes them, read back through
// the game's own FBX reader and image loading; and the BMP encoder.

#include <gtest/gtest.h>  // GoogleTest

#include <IL/il.h>  // pixel formats of decoded images

#include <cmath>   // distances and angles
#include <string>  // names and bytes

#include "BmpWriter.h"               // the encoder under test
#include "SkyGenerator.h"            // the sky under test
#include "TempDataDir.h"             // a folder for the files
#include "engine/FbxPartBuilder.h"   // FBX meshes into model parts, as the game loads them
#include "engine/IoUtility.h"        // the game's own image decoding
#include "engine/Model.h"            // tangents of the domes
#include "engine/Vector3.h"          // positions and facings
#include "platform/FbxScene.h"       // the game's FBX reader

namespace {

// Writes a generated file into a fresh folder and decodes it as the game
// does; check sees the image (bottom row first).
template <typename Check>
void withGenerated(const std::string& file, Check check) {
    SCOPED_TRACE(file);
    TempDataDir folder;
    folder.writeFile(file, SkyGenerator::make(file));
    IoUtility io;
    io.init();
    Image* image = io.loadImage(folder.path() + "/" + file);
    ASSERT_NE(image, nullptr);
    check(*image);
    io.freeImage(image);
}

const unsigned char* pixelAt(const Image& image, int x, int y) {
    return image.data + (static_cast<size_t>(y) * image.width + x) * image.bytesPerPixel;
}

Vector3 vertexOf(const GeometryBuffer& part, unsigned int v) {
    return Vector3(part.vertices[v * 3], part.vertices[v * 3 + 1], part.vertices[v * 3 + 2]);
}

}  // namespace

TEST(BmpWriterTest, TheGameReadsBackEveryPixelOfPaddedRows) {
    // Five RGB pixels a row need one byte of padding; a grey picture is
    // written as RGB.
    Bitmap colours(5, 3, 3);
    Bitmap grey(3, 2, 1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            colours.set(x, y, {x / 4.0f, y / 2.0f, (x + y) / 6.0f, 1.0f});
        }
    }
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const float level = (x + 3 * y) / 5.0f;
            grey.set(x, y, {level, level, level, 1.0f});
        }
    }
    for (const Bitmap* picture : {&colours, &grey}) {
        const std::string bytes = BmpWriter::encode(*picture);
        const size_t rowSize = (picture->width() * 3 + 3) / 4 * 4;
        EXPECT_EQ(bytes.size(), 54 + rowSize * picture->height());
        TempDataDir folder;
        folder.writeFile("picture.bmp", bytes);
        IoUtility io;
        io.init();
        Image* image = io.loadImage(folder.path() + "/picture.bmp");
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->width, picture->width());
        ASSERT_EQ(image->height, picture->height());
        ASSERT_EQ(image->bytesPerPixel, 3);
        const bool bgr = image->format == IL_BGR;
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                // Decoded rows come bottom row first.
                const Color expected = picture->get(x, picture->height() - 1 - y);
                const unsigned char* p = pixelAt(*image, x, y);
                EXPECT_EQ(p[bgr ? 2 : 0], toByte(expected.r)) << x << ", " << y;
                EXPECT_EQ(p[1], toByte(expected.g)) << x << ", " << y;
                EXPECT_EQ(p[bgr ? 0 : 2], toByte(expected.b)) << x << ", " << y;
            }
        }
        io.freeImage(image);
    }
    EXPECT_EQ(BmpWriter::encode(Bitmap(0, 0, 3)), "");
}

TEST(SkyContentTest, TheDomesAreInwardHemispheresInBothKindsOfFbx) {
    const struct {
        const char* file;
        bool binary;
        const char* texture;
    } domes[] = {
        {"models/skydome_day.fbx", true, "skydome_day.png"},
        {"models/skydome_night.fbx", false, "skydome_night.png"},
    };
    const Vector3 centre(0, -SkyGenerator::kDomeDrop, 0);
    const float radius = SkyGenerator::kDomeRadius;
    for (const auto& dome : domes) {
        SCOPED_TRACE(dome.file);
        const std::string bytes = SkyGenerator::make(dome.file);
        EXPECT_EQ(bytes.rfind("Kaydara FBX Binary", 0) == 0, dome.binary);
        EXPECT_EQ(bytes.find("FBXVersion: 6100") != std::string::npos, !dome.binary);
        platform::FbxScene scene;
        ASSERT_TRUE(scene.importFromMemory(bytes.data(), bytes.size())) << scene.getError();
        ASSERT_EQ(scene.getRootChildCount(), 1);
        const platform::FbxMesh& mesh = scene.getRootChild(0).mesh;
        EXPECT_EQ(mesh.getTextureFileName(), dome.texture);

        Model model;
        model.buffers.emplace_back();
        GeometryBuffer& part = model.buffers.back();
        ASSERT_EQ(FbxPartBuilder::build(mesh, part).skippedPolygons, 0);
        ASSERT_GT(part.triangleCount, 100);
        for (int v = 0; v < part.vertexCount; ++v) {
            const Vector3 p = vertexOf(part, v);
            EXPECT_NEAR((p - centre).length(), radius, 1e-3f);
            EXPECT_GE(p.y, centre.y - 1e-4f);
            // Distance from the texture's middle: even in the angle from the zenith.
            const float du = part.texCoords[v * 2] - 0.5f;
            const float dv = part.texCoords[v * 2 + 1] - 0.5f;
            const float fromZenith = std::acos(std::fmin((p.y - centre.y) / radius, 1.0f));
            EXPECT_NEAR(std::sqrt(du * du + dv * dv), 0.5f * fromZenith / (3.14159265f / 2), 1e-3f);
        }
        // Every triangle faces the viewer inside, counter-clockwise from there.
        for (int t = 0; t < part.triangleCount; ++t) {
            const unsigned int* corner = &part.indices[t * 3];
            const Vector3 a = vertexOf(part, corner[0]);
            const Vector3 facing = (vertexOf(part, corner[1]) - a).cross(vertexOf(part, corner[2]) - a);
            EXPECT_LT(facing.dot(a - centre), 0.0f) << "triangle " << t;
        }
        EXPECT_EQ(model.computeTangents(), 0) << "triangles without a tangent";
    }
}

TEST(SkyContentTest, TheSkyPicturesHaveTheirFormatsAndTransparentEdges) {
    withGenerated("textures/skydome_day.png", [](const Image& image) {
        EXPECT_EQ(image.format, IL_RGB);
        // A blue sky at the zenith.
        const unsigned char* zenith = pixelAt(image, image.width / 2, image.height / 2);
        EXPECT_GT(zenith[2], zenith[0] + 80);
    });
    withGenerated("textures/skydome_night.png", [](const Image& image) {
        EXPECT_EQ(image.format, IL_RGB);
        long sum = 0;
        for (int k = 0; k < image.width * image.height * 3; ++k) {
            sum += image.data[k];
        }
        EXPECT_LT(sum / (image.width * image.height * 3), 40) << "a dark sky";
    });
    for (const char* body : {"textures/skybox/sun.png", "textures/skybox/moon.png"}) {
        withGenerated(body, [](const Image& image) {
            EXPECT_EQ(image.format, IL_RGBA);
            EXPECT_EQ(image.width, image.height);
            EXPECT_EQ(pixelAt(image, 0, 0)[3], 0);
            EXPECT_EQ(pixelAt(image, image.width - 1, image.height - 1)[3], 0);
            const unsigned char* middle = pixelAt(image, image.width / 2, image.height / 2);
            EXPECT_EQ(middle[3], 255);
            EXPECT_GT(middle[0], 200);
        });
    }
    for (const char* shine : {"textures/shine.bmp", "textures/shine_s2.bmp"}) {
        withGenerated(shine, [](const Image& image) {
            EXPECT_EQ(image.bytesPerPixel, 3);
            EXPECT_EQ(pixelAt(image, 0, 0)[1], 0) << "black at the corner";
            EXPECT_GT(pixelAt(image, image.width / 2, image.height / 2)[1], 200) << "bright in the middle";
        });
    }
}

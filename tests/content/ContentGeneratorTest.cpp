#include <gtest/gtest.h>  // GoogleTest

#include <IL/il.h>      // pixel formats of decoded images
#include <sndfile.h>    // reading the sounds back

#include <algorithm>   // std::min, std::max
#include <chrono>      // file times in the past
#include <cmath>       // std::fabs, std::sqrt
#include <filesystem>  // file times and removal
#include <fstream>     // file contents
#include <iterator>    // std::istreambuf_iterator
#include <memory>      // the shared generated folder
#include <string>      // names and bytes
#include <vector>      // lists of files

#include "ContentGenerator.h"   // the generator under test
#include "FontRenderer.h"       // glyph coverage
#include "HeightmapGenerator.h" // the levels of the ground
#include "ModelGenerator.h"     // the model names
#include "ScreenGenerator.h"    // the texts of the screens
#include "SoundGenerator.h"     // the sample rate
#include "TempDataDir.h"        // a folder for the files
#include "TextureGenerator.h"   // the material names
#include "engine/BinaryModelFile.h"  // reading the models back
#include "engine/IoUtility.h"   // the game's own image decoding
#include "engine/Model.h"       // tangents of the models
#include "engine/Vector3.h"     // normals

namespace fs = std::filesystem;

namespace {

const char kFonts[] = "/usr/share/fonts/truetype/dejavu";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One full run of the generator into a temporary folder, shared by the
// tests of this file: making everything takes seconds.
class ContentGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TempDataDir>();
        generator = std::make_unique<ContentGenerator>(data(), kFonts);
        std::vector<std::string> errors;
        firstRun = generator->update(fs::file_time_type::clock::now(), errors);
        firstErrors = errors;
        io.init();
    }
    static void TearDownTestSuite() {
        generator.reset();
        folder.reset();
    }
    static fs::path data() { return fs::path(folder->path()) / "data"; }

    // Decodes a generated picture and hands it to check; fails when the
    // game's image loading cannot read it.
    template <typename Check>
    static void withImage(const std::string& file, Check check) {
        SCOPED_TRACE(file);
        Image* image = io.loadImage((data() / file).string());
        ASSERT_NE(image, nullptr);
        check(*image);
        io.freeImage(image);
    }

    static std::unique_ptr<TempDataDir> folder;
    static std::unique_ptr<ContentGenerator> generator;
    static int firstRun;
    static std::vector<std::string> firstErrors;
    static IoUtility io;
};

std::unique_ptr<TempDataDir> ContentGeneratorTest::folder;
std::unique_ptr<ContentGenerator> ContentGeneratorTest::generator;
int ContentGeneratorTest::firstRun = 0;
std::vector<std::string> ContentGeneratorTest::firstErrors;
IoUtility ContentGeneratorTest::io;

}  // namespace

TEST_F(ContentGeneratorTest, MakesEveryFileItNames) {
    EXPECT_TRUE(firstErrors.empty());
    EXPECT_EQ(firstRun, static_cast<int>(generator->files().size()));
    for (const std::string& file : generator->files()) {
        EXPECT_TRUE(fs::is_regular_file(data() / file)) << file;
    }
}

// The build ran the generator as a program of its own into the checkout's
// data/; this process made the same files again. Equal bytes show that
// nothing depends on the run: time, addresses, uninitialised memory.
TEST_F(ContentGeneratorTest, TwoRunsGiveByteIdenticalFiles) {
    const fs::path built = fs::path(ROLLCITY_SOURCE_DIR) / "data";
    for (const std::string& file : generator->files()) {
        EXPECT_TRUE(readFile(data() / file) == readFile(built / file)) << file;
    }
}

TEST_F(ContentGeneratorTest, MakesAgainOnlyWhatIsMissingOrOlderThanItsSources) {
    std::vector<std::string> errors;
    const fs::file_time_type past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    EXPECT_EQ(generator->update(past, errors), 0);

    fs::remove(data() / "sounds/schalter.wav");
    fs::remove(data() / "textures/bricks_NRM.png");
    // The sound is one file; the texture comes with its two maps.
    EXPECT_EQ(generator->update(past, errors), 1 + 3);
    EXPECT_TRUE(fs::is_regular_file(data() / "textures/bricks_NRM.png"));

    const fs::file_time_type stamped = fs::last_write_time(data() / "heightmap.png");
    fs::last_write_time(data() / "heightmap.png", past - std::chrono::hours(1));
    EXPECT_EQ(generator->update(past, errors), 1);
    EXPECT_GE(fs::last_write_time(data() / "heightmap.png"), stamped - std::chrono::seconds(1));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ContentGeneratorTest, EveryTextureHasItsMapsAtItsSize) {
    for (const std::string& name : TextureGenerator::names()) {
        int width = 0;
        withImage("textures/" + name + ".png", [&](const Image& image) {
            width = image.width;
            EXPECT_EQ(image.format, IL_RGB);
            EXPECT_EQ(image.width, image.height);
            EXPECT_EQ(image.width & (image.width - 1), 0) << "a power of two";
        });
        withImage("textures/" + name + "_NRM.png", [&](const Image& image) {
            EXPECT_EQ(image.width, width);
            EXPECT_EQ(image.format, IL_RGB);
            // Unit normals that point out of the surface.
            for (int i = 0; i < image.width * image.height; i += 97) {
                const float x = image.data[i * 3] / 127.5f - 1.0f;
                const float y = image.data[i * 3 + 1] / 127.5f - 1.0f;
                const float z = image.data[i * 3 + 2] / 127.5f - 1.0f;
                EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0f, 0.03f);
                EXPECT_GT(z, 0.0f);
            }
        });
        withImage("textures/" + name + "_SPEC.png", [&](const Image& image) {
            EXPECT_EQ(image.width, width);
            EXPECT_EQ(image.format, IL_LUMINANCE);
        });
    }
}

TEST_F(ContentGeneratorTest, TheWaveMapIsANormalMapThatTilesWithoutASeam) {
    // The water repeats it many times over the lake: across its edges it
    // changes no more than between any two neighbouring pixels.
    const Bitmap waves = TextureGenerator::waves();
    const int size = waves.width();
    ASSERT_EQ(waves.height(), size);
    const auto difference = [&waves](int x0, int y0, int x1, int y1) {
        const Color a = waves.get(x0, y0);
        const Color b = waves.get(x1, y1);
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
    };
    // Steps between neighbours, in the middle and around the edges (where a
    // seam would bend the normals on both sides of it).
    const auto step = [&](int a, int b) {
        float largest = 0.0f;
        for (int k = 0; k < size; ++k) {
            largest = std::max({largest, difference(a, k, b, k), difference(k, a, k, b)});
        }
        return largest;
    };
    float inside = 0.0f;
    for (int a = 2; a + 3 < size; ++a) {
        inside = std::max(inside, step(a, a + 1));
    }
    for (const int a : {size - 2, size - 1, 0}) {
        EXPECT_LE(step(a, (a + 1) % size), 1.2f * inside) << "between " << a << " and the next";
    }
    // Normals that point out of the water, tilted this way and that.
    float tiltX = 0.0f;
    for (int k = 0; k < size * size; k += 7) {
        const Color c = waves.get(k % size, k / size);
        EXPECT_GT(c.b, 0.6f);
        tiltX = std::max(tiltX, std::fabs(c.r - 0.5f));
    }
    EXPECT_GT(tiltX, 0.1f) << "waves, not a flat surface";
    withImage("textures/waves.jpg", [size](const Image& image) {
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(image.format, IL_RGB);
    });
}

TEST_F(ContentGeneratorTest, ScreensAndMessagesAreTransparentAroundTheirPanels) {
    struct Case {
        const char* file;
        int width;
        int height;
        int alphaAtCorner;  // the top left pixel
    };
    const Case cases[] = {
        {"textures/states/wirdgeladen.png", 1024, 1024, 255}, {"textures/states/start_text.png", 1024, 1024, 0},
        {"textures/states/pause.png", 1024, 1024, 115},       {"textures/states/hilfetext.png", 1024, 1024, 0},
        {"textures/states/beenden_ja.png", 1024, 1024, 115},  {"textures/states/beenden_nein.png", 1024, 1024, 115},
        {"textures/states/gewonnen.png", 1024, 1024, 0},      {"textures/messages/speicherpunkt.png", 1024, 512, 0},
        {"textures/messages/prinzessin.png", 1024, 512, 0},
    };
    for (const Case& c : cases) {
        withImage(c.file, [&](const Image& image) {
            EXPECT_EQ(image.width, c.width);
            EXPECT_EQ(image.height, c.height);
            EXPECT_EQ(image.format, IL_RGBA);
            // Rows come bottom row first: the top left pixel is in the last row.
            const uint8_t* topLeft = image.data + static_cast<size_t>(image.height - 1) * image.width * 4;
            EXPECT_EQ(topLeft[3], c.alphaAtCorner);
        });
    }
}

TEST_F(ContentGeneratorTest, TheTwoQuitScreensShowDifferentAnswers) {
    const std::string yes = readFile(data() / "textures/states/beenden_ja.png");
    const std::string no = readFile(data() / "textures/states/beenden_nein.png");
    EXPECT_NE(yes, no);
}

TEST_F(ContentGeneratorTest, TheGroundHasAFlatCityALakeAndARim) {
    withImage("heightmap.png", [](const Image& image) {
        ASSERT_EQ(image.width, 257);
        ASSERT_EQ(image.height, 257);
        EXPECT_EQ(image.bytesPerPixel, 1);
        EXPECT_EQ(image.format, IL_LUMINANCE);
        // Row i of the decoded image is z = -3.125 i; column j is x = 3.125 j.
        auto at = [&](float x, float z) {
            const int column = static_cast<int>(x / 3.125f + 0.5f);
            const int row = static_cast<int>(-z / 3.125f + 0.5f);
            return static_cast<int>(image.data[row * image.width + column]);
        };
        for (float x = 250.0f; x <= 550.0f; x += 25.0f) {
            for (float z = -250.0f; z >= -550.0f; z -= 25.0f) {
                EXPECT_EQ(at(x, z), HeightmapGenerator::kCityLevel) << x << ", " << z;
            }
        }
        EXPECT_EQ(at(170.0f, -640.0f), HeightmapGenerator::kLakeFloor);
        // From the city's south-west corner the ground falls steadily into
        // the lake, below the water height of the settings (6 of 60 units),
        // never steeper than a ball rolls down and back up.
        const int water = 255 * 6 / 60;
        int previous = at(250.0f, -550.0f);
        for (float t = 0.05f; t <= 1.0f; t += 0.05f) {
            const int height = at(250.0f - 80.0f * t, -550.0f - 90.0f * t);
            EXPECT_LE(height, previous) << t;
            const float step = 0.05f * std::sqrt(80.0f * 80.0f + 90.0f * 90.0f);
            EXPECT_LT((previous - height) * 60.0f / 255.0f / step, 0.3f) << t;
            previous = height;
        }
        EXPECT_LT(at(210.0f, -595.0f), water) << "the water's edge, half way from the city";
        EXPECT_GT(at(0.0f, 0.0f), 200);
        EXPECT_GT(at(800.0f, -800.0f), 200);
    });
}

TEST_F(ContentGeneratorTest, SoundsAreMonoWavesThatLoopWithoutAClick) {
    for (const std::string& name : SoundGenerator::files()) {
        SCOPED_TRACE(name);
        SF_INFO info = {};
        SNDFILE* sound = sf_open((data() / "sounds" / name).c_str(), SFM_READ, &info);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.samplerate, SoundGenerator::kSampleRate);
        EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
        std::vector<float> samples(static_cast<size_t>(info.frames));
        EXPECT_EQ(sf_read_float(sound, samples.data(), info.frames), info.frames);
        sf_close(sound);
        ASSERT_GT(samples.size(), 1000u);
        float peak = 0.0f;
        for (float value : samples) {
            peak = std::max(peak, std::fabs(value));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 0.9f);
        if (name == "hintergrund.wav" || name == "tuer.wav") {
            EXPECT_LT(std::fabs(samples.front() - samples.back()), 0.05f);
        }
    }
}

// Every model reads back whole, faces outwards (each triangle's winding
// agrees with its vertex normals), has unit normals, names textures that
// exist and has a texture mapping from which every tangent can be found.
TEST_F(ContentGeneratorTest, ModelsReadBackWholeAndFaceOutwards) {
    auto position = [](const GeometryBuffer& part, unsigned int v) {
        return Vector3(part.vertices[v * 3], part.vertices[v * 3 + 1], part.vertices[v * 3 + 2]);
    };
    for (const std::string& name : ModelGenerator::files()) {
        SCOPED_TRACE(name);
        Model model;
        EXPECT_EQ(BinaryModelFile::read((data() / "models" / name).string(), model), "");
        ASSERT_FALSE(model.buffers.empty());
        for (const GeometryBuffer& part : model.buffers) {
            EXPECT_TRUE(fs::is_regular_file(data() / "textures" / part.textureName)) << part.textureName;
            for (int v = 0; v < part.vertexCount; ++v) {
                const Vector3 normal(part.normals[v * 3], part.normals[v * 3 + 1], part.normals[v * 3 + 2]);
                EXPECT_NEAR(normal.length(), 1.0f, 1e-4f);
            }
            for (int t = 0; t < part.triangleCount; ++t) {
                const unsigned int* corner = &part.indices[t * 3];
                const Vector3 facing = (position(part, corner[1]) - position(part, corner[0]))
                                           .cross(position(part, corner[2]) - position(part, corner[0]));
                for (int k = 0; k < 3; ++k) {
                    const unsigned int v = corner[k];
                    const Vector3 normal(part.normals[v * 3], part.normals[v * 3 + 1], part.normals[v * 3 + 2]);
                    EXPECT_GE(facing.dot(normal), 0.0f) << "triangle " << t;
                }
            }
        }
        EXPECT_EQ(model.computeTangents(), 0);
    }
}

// At dusk the light falls on every face alike, and a model is told from
// the ground around it by its colours alone: the fountain on the square
// must not be made of the square's paving.
TEST_F(ContentGeneratorTest, TheFountainDiffersFromTheSquaresPavingInColour) {
    // The mean colour of a texture over the rectangle its texture
    // coordinates span (wrapped into the picture).
    const auto meanColour = [](const Image& image, float u0, float v0, float u1, float v1) {
        Vector3 sum(0, 0, 0);
        int texels = 0;
        const int channels = image.bytesPerPixel;
        for (int y = static_cast<int>(v0 * image.height); y < static_cast<int>(v1 * image.height); ++y) {
            for (int x = static_cast<int>(u0 * image.width); x < static_cast<int>(u1 * image.width); ++x) {
                const int wrappedX = ((x % image.width) + image.width) % image.width;
                const int wrappedY = ((y % image.height) + image.height) % image.height;
                const unsigned char* texel = image.data + (wrappedY * image.width + wrappedX) * channels;
                sum += Vector3(texel[0], texel[1], texel[2]) * (1.0f / 255.0f);
                ++texels;
            }
        }
        return sum * (1.0f / static_cast<float>(texels));
    };
    const auto partColours = [&](const std::string& modelFile) {
        Model model;
        EXPECT_EQ(BinaryModelFile::read((data() / "models" / modelFile).string(), model), "");
        std::vector<Vector3> colours;
        for (const GeometryBuffer& part : model.buffers) {
            float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
            for (int v = 0; v < part.vertexCount; ++v) {
                u0 = std::min(u0, part.texCoords[v * 2]);
                u1 = std::max(u1, part.texCoords[v * 2]);
                v0 = std::min(v0, part.texCoords[v * 2 + 1]);
                v1 = std::max(v1, part.texCoords[v * 2 + 1]);
            }
            withImage("textures/" + part.textureName, [&](const Image& image) {
                colours.push_back(meanColour(image, u0, v0, u1, v1));
            });
        }
        return colours;
    };
    const std::vector<Vector3> paving = partColours("platz.qtz");
    ASSERT_EQ(paving.size(), 1u);
    for (const Vector3& colour : partColours("brunnen.qtz")) {
        const Vector3 apart = colour - paving[0];
        EXPECT_GT(std::fabs(apart.x) + std::fabs(apart.y) + std::fabs(apart.z), 0.15f)
            << "mean colour " << colour.x << ", " << colour.y << ", " << colour.z << " against the paving's "
            << paving[0].x << ", " << paving[0].y << ", " << paving[0].z;
    }
}

TEST(FontRendererTest, TheFontsHaveEveryCharacterTheScreensUse) {
    const ScreenGenerator screens(kFonts);
    std::vector<std::string> texts;
    screens.makeScreens(&texts);
    screens.makeMessages(&texts);
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        FontRenderer renderer(std::string(kFonts) + "/" + font);
        ASSERT_TRUE(renderer.ok()) << font;
        for (const std::string& text : texts) {
            EXPECT_TRUE(renderer.covers(text)) << font << ": " << text;
        }
        EXPECT_FALSE(renderer.covers("\xE4\xB8\xAD")) << font;  // a Chinese character
    }
}

TEST(FontRendererTest, DecodesUtf8AndPassesOverBrokenBytes) {
    EXPECT_EQ(FontRenderer::decode("aß→"), std::u32string({U'a', U'ß', U'→'}));
    // A lead byte whose sequence is cut short by the end stands for itself.
    EXPECT_EQ(FontRenderer::decode("a\xE2\x86"), std::u32string({U'a', 0xE2, 0x86}));
}

TEST(FontRendererTest, TextIsDrawnWhereItIsPlaced) {
    FontRenderer renderer(std::string(kFonts) + "/DejaVuSans.ttf");
    Bitmap picture(200, 60, 4);
    renderer.setSize(30.0f);
    const float width = renderer.measure("Hallo");
    EXPECT_GT(width, 60.0f);
    EXPECT_LT(width, 100.0f);
    renderer.draw(picture, "Hallo", 10.0f, 40.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    int inked = 0;
    int outside = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.get(x, y).a > 0.5f) {
                ++inked;
                if (x < 10 || x > 10 + width || y > 40) {
                    ++outside;
                }
            }
        }
    }
    EXPECT_GT(inked, 200);
    EXPECT_EQ(outside, 0);
}

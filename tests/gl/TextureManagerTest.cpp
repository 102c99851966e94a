/*
 * Runs the engine's texture manager against image files written into a temporary data folder,
 * checking what GL holds after each load. Covers loading with and without mipmaps, the placeholder
 * for images that fail, palette and 16-bit PNGs, the empty name, render targets, order by index,
 * the static bind cache and the normal and specular maps of a model. The fixture switches the
 * working directory to the folder for each test. Its destructor clears Texture::lastBoundId so a
 * test never starts with the cache naming a texture from an earlier test.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // texture state queries
#include <unistd.h>   // symlink: a link that leads to itself

#include <cstdint>  // pixel bytes
#include <string>   // names and file contents
#include <utility>  // names with the causes of their failures
#include <vector>   // pixels

#include "LogCapture.h"     // the loading lines
#include "PngWriter.h"      // images of every kind
#include "TempDataDir.h"    // a data folder with images
#include "TestImages.h"     // image files
#include "engine/Engine.h"  // the engine's texture manager
#include "engine/Model.h"   // special textures of a model

namespace {

// Leaves the texture bound on the active unit, so later glGetTexLevelParameteriv calls read this
// texture.
GLint textureParameter(const Texture* texture, GLenum parameter) {
    glBindTexture(GL_TEXTURE_2D, texture->id);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

// Level 0 of the texture as RGB bytes, bottom row first.
std::vector<uint8_t> levelZero(const Texture* texture, int width, int height) {
    // width * height * 3 bytes with no row padding: a 3 x 2 image needs 18 bytes, where the
    // default pack alignment of 4 would pad each 9-byte row to 12 and write 24.
    std::vector<uint8_t> rgb(static_cast<size_t>(width * height * 3));
    glBindTexture(GL_TEXTURE_2D, texture->id);
    // Pack alignment 1 stays set after the call; only unpack alignment is checked by the tests.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// Reports the binding of the active texture unit only, which is what the bind cache test compares
// per unit.
GLuint boundTexture() {
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return static_cast<GLuint>(name);
}

// The engine's texture manager on a temporary data folder. Names are unique
// per test: the manager keeps every texture for the whole program.
class TextureManagerTest : public ::testing::Test {
protected:
    // inDir is built from dir.path(), so dir must stay declared before inDir; members are built in
    // declaration order and destroyed in reverse, so the old directory is restored before the
    // folder goes.
    TextureManagerTest() : inDir(dir.path()) {}
    ~TextureManagerTest() override { Texture::lastBoundId = 0; }

    TextureManager& textures = engine.textureManager;
    TempDataDir dir;
    ScopedWorkingDir inDir;
};

}  // namespace

TEST_F(TextureManagerTest, LoadsAnImageOnceWithItsMipmaps) {
    // 3 x 3 pixels: rows of 9 bytes, no multiple of 4. Top row red with a
    // yellow last pixel, then green, bottom row blue with a white last pixel.
    const std::vector<uint8_t> red = {255, 0, 0}, green = {0, 255, 0}, blue = {0, 0, 255};
    const std::vector<uint8_t> yellow = {255, 255, 0}, white = {255, 255, 255};
    std::vector<uint8_t> rgb;
    // Listed top row first. GL stores level 0 bottom row first, so pixel(0, 0) below is the blue
    // one.
    for (const auto* colour : {&red, &red, &yellow, &green, &green, &green, &blue, &blue, &white}) {
        rgb.insert(rgb.end(), colour->begin(), colour->end());
    }
    dir.writeFile("data/textures/load_once.ppm", ppmImage(3, 3, rgb));

    LogCapture log;
    Texture* first = textures.getTexture("load_once.ppm");
    Texture* second = textures.getTexture("load_once.ppm");
    // Only one load line for two calls: the second getTexture returns the registered texture
    // without reading the file.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"...... Loading Texture: load_once.ppm"});
    EXPECT_EQ(first, second);
    EXPECT_TRUE(textures.exists("load_once.ppm"));
    ASSERT_NE(first->id, 0u);
    EXPECT_TRUE(first->mipmapped);

    EXPECT_EQ(textureParameter(first, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(textureParameter(first, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(first, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(first, GL_TEXTURE_WRAP_T), GL_REPEAT);
    // The mipmap builder scales 3 x 3 to a power of two; the corners keep
    // their colours.
    GLint size = 0;
    // Reads the texture that textureParameter left bound, which is first.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size);
    ASSERT_GE(size, 2);
    const std::vector<uint8_t> level = levelZero(first, size, size);
    const auto pixel = [&](int x, int y) {
        // Three bytes a pixel with no padding: for size 4, pixel(3, 3) starts at byte 3 * (3 * 4 +
        // 3) = 45.
        const auto at = level.begin() + 3 * (y * size + x);
        return std::vector<uint8_t>(at, at + 3);
    };
    EXPECT_EQ(pixel(0, 0), blue);
    EXPECT_EQ(pixel(size - 1, 0), white);
    EXPECT_EQ(pixel(0, size - 1), red);
    EXPECT_EQ(pixel(size - 1, size - 1), yellow);
    GLint unpackAlignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    // Loading the 9-byte rows must leave unpack alignment back at GL's default of 4.
    EXPECT_EQ(unpackAlignment, 4);
}

TEST_F(TextureManagerTest, AScreenPictureLoadsAtItsSizeWithoutMipmapsOnceUnderItsName) {
    // 3 x 2 pixels, rows of 9 bytes: kept at that size, not scaled.
    const std::vector<uint8_t> red = {255, 0, 0}, blue = {0, 0, 255};
    std::vector<uint8_t> rgb;
    for (const auto* colour : {&red, &red, &red, &blue, &blue, &blue}) {
        rgb.insert(rgb.end(), colour->begin(), colour->end());
    }
    dir.writeFile("data/textures/screen_picture.ppm", ppmImage(3, 2, rgb));

    LogCapture log;
    Texture* screen = textures.getScreenTexture("screen_picture.ppm");
    // The mipmapped and screen lookups share one registry: a screen texture is returned by
    // getTexture under the same name.
    EXPECT_EQ(textures.getTexture("screen_picture.ppm"), screen) << "one texture per name";
    EXPECT_EQ(textures.getScreenTexture("screen_picture.ppm"), screen);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"...... Loading Texture: screen_picture.ppm"});
    ASSERT_NE(screen->id, 0u);
    EXPECT_FALSE(screen->mipmapped) << "the mipmap switch passes it over";
    EXPECT_EQ(textureParameter(screen, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    const std::vector<uint8_t> level = levelZero(screen, 3, 2);
    EXPECT_EQ(std::vector<uint8_t>(level.begin(), level.begin() + 3), blue) << "bottom row first";
    EXPECT_EQ(std::vector<uint8_t>(level.end() - 3, level.end()), red);
    GLint unpackAlignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    EXPECT_EQ(unpackAlignment, 4);

    // A name already loaded with its mipmaps stays as it is.
    dir.writeFile("data/textures/mipmapped_first.ppm", ppmImage(2, 2, std::vector<uint8_t>(12, 9)));
    // Loaded first with mipmaps, so the later screen request returns this texture unchanged.
    Texture* mipmapped = textures.getTexture("mipmapped_first.ppm");
    EXPECT_EQ(textures.getScreenTexture("mipmapped_first.ppm"), mipmapped);
    EXPECT_TRUE(mipmapped->mipmapped);
    // Twelve bytes of value 9 make a 2 x 2 RGB image; the empty name gives a texture with id 0, as
    // getTexture does.
    EXPECT_EQ(textures.getScreenTexture("")->id, 0u);
}

TEST_F(TextureManagerTest, MissingOrBrokenImagesGiveARegisteredPlaceholder) {
    dir.writeFile("data/textures/broken.png", "not a png at all");
    // Writing a file inside folder.png makes folder.png a directory.
    dir.writeFile("data/textures/folder.png/inside.png", "");
    // The link names itself, so resolving it fails with the system's too-many-links error.
    ASSERT_EQ(symlink("loop.png", (dir.path() + "/data/textures/loop.png").c_str()), 0);
    const std::pair<std::string, std::string> images[] = {
        {"no_such_file.png", "No such file or directory"},
        {"broken.png", "it is no image the game can decode"},
        {"folder.png", "it is a folder"},
        {"loop.png", "Too many levels of symbolic links"}};
    // Each cause appears in parentheses at the end of the second log line.
    for (const auto& [name, cause] : images) {
        LogCapture log;
        Texture* texture = textures.getTexture(name);
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0], "...... Loading Texture: " + name);
        EXPECT_EQ(log.lines()[1], "... Could not load texture, showing a placeholder: " + name +
                                      " (" + cause + ")");
        ASSERT_NE(texture->id, 0u);
        // The placeholder is registered under the failed name: a second request returns the same
        // texture.
        EXPECT_EQ(textures.getTexture(name), texture);
        // A checker: neighbouring pixels differ, the bright ones are magenta.
        const std::vector<uint8_t> level = levelZero(texture, 8, 8);
        EXPECT_EQ(level[0], 255);
        EXPECT_EQ(level[1], 0);
        EXPECT_EQ(level[2], 255);
        EXPECT_LT(level[3], 100);
    }
}

TEST_F(TextureManagerTest, PaletteAndSixteenBitImagesKeepTheirColours) {
    // One row of two pixels, red then green, stored three ways.
    const std::string palette("\xff\x00\x00\x00\xff\x00", 6);
    // Colour types 3, 2 and 6 of the PNG standard: palette, 16-bit RGB and 16-bit RGBA. Each
    // 16-bit sample starts with high byte 0xff or 0x00, so read back as bytes it is 255 or 0.
    const struct {
        const char* name;
        std::string png;
    } cases[] = {
        {"palette.png", PngWriter::encodeRaw(2, 1, 8, 3, std::string("\x00\x01", 2),
                                             {{"PLTE", palette}})},
        {"deep.png", PngWriter::encodeRaw(2, 1, 16, 2, std::string("\xff\x10\0\0\0\0\0\0"
                                                                   "\xff\x10\0\0", 12),
                                          {})},
        {"deep_alpha.png",
         PngWriter::encodeRaw(2, 1, 16, 6, std::string("\xff\x10\0\0\0\0\xff\xff"
                                                       "\0\0\xff\x10\0\0\xff\xff", 16),
                              {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.writeFile(std::string("data/textures/") + c.name, c.png);
        LogCapture log;
        Texture* texture = textures.getTexture(c.name);
        EXPECT_EQ(log.lines().size(), 1u) << "loaded, no placeholder";
        // Read as RGB, so the alpha of the third image is not compared.
        EXPECT_EQ(levelZero(texture, 2, 1), (std::vector<uint8_t>{255, 0, 0, 0, 255, 0}));
    }
}

TEST_F(TextureManagerTest, EmptyNameGivesTextureZeroUnregistered) {
    // Taken before the calls so the test can show that the empty name adds no entry.
    const size_t count = textures.textures.size();
    LogCapture log;
    Texture* texture = textures.getTexture("");
    EXPECT_EQ(texture->id, 0u);
    // createEmptyTexture follows getTexture on the empty name: id 0 and no registration.
    EXPECT_EQ(textures.createEmptyTexture("")->id, 0u);
    EXPECT_FALSE(textures.exists(""));
    EXPECT_EQ(textures.textures.size(), count);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextureManagerTest, RenderTargetsAreClampedAndKeepLoadedTextures) {
    // A render target gets clamped wrapping but the same mipmapped minification filter as a loaded
    // image.
    Texture* target = textures.createEmptyTexture("TargetMap");
    ASSERT_NE(target->id, 0u);
    EXPECT_TRUE(textures.exists("TargetMap"));
    EXPECT_EQ(textures.getTexture("TargetMap"), target);
    EXPECT_EQ(textureParameter(target, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(target, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(target, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    // Creating the same name again returns the existing texture.
    EXPECT_EQ(textures.createEmptyTexture("TargetMap"), target);

    dir.writeFile("data/textures/loaded_first.ppm", ppmImage(1, 1, {9, 9, 9}));
    Texture* loaded = textures.getTexture("loaded_first.ppm");
    // An empty texture requested under a loaded name returns the loaded one, still wrapping with
    // GL_REPEAT.
    EXPECT_EQ(textures.createEmptyTexture("loaded_first.ppm"), loaded);
    EXPECT_EQ(textureParameter(loaded, GL_TEXTURE_WRAP_S), GL_REPEAT);
}

TEST_F(TextureManagerTest, TexturesByIndexFollowByteOrder) {
    // Created out of order. Index order is byte order, so 'A' (65) sorts before 'a' (97) and 'z'
    // sorts after both.
    textures.createEmptyTexture("zz_last");
    textures.createEmptyTexture("AAA_upper_first");
    textures.createEmptyTexture("aaa_lower");
    EXPECT_EQ(textures.getTextureAt(0), textures.getTexture("AAA_upper_first"));
    const int count = static_cast<int>(textures.textures.size());
    EXPECT_EQ(textures.getTextureAt(count - 1), textures.getTexture("zz_last"));
    // Indices outside 0 to count - 1 on either side give null.
    EXPECT_EQ(textures.getTextureAt(count), nullptr);
    EXPECT_EQ(textures.getTextureAt(-1), nullptr);
}

// Texture::lastBoundId is one static value, not one per texture unit.
TEST_F(TextureManagerTest, BindCacheIsOneNameForAllUnits) {
    Texture* a = textures.createEmptyTexture("CacheA");
    Texture* b = textures.createEmptyTexture("CacheB");

    // Unit 1 holds B; A goes on unit 0 through the cache; on unit 1 the
    // cache thinks A is bound already, so unit 1 keeps B.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, b->id);
    glActiveTexture(GL_TEXTURE0);
    // Binds on unit 0 and records A's id in the cache.
    a->bind();
    EXPECT_EQ(Texture::lastBoundId, a->id);
    EXPECT_EQ(boundTexture(), a->id);
    glActiveTexture(GL_TEXTURE1);
    // Skipped because the cache already names A, so unit 1 still holds B.
    a->bind();
    EXPECT_EQ(boundTexture(), b->id);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    // A texture made after A was bound is left bound by GL while the cache
    // still names A, so binding A again does nothing.
    Texture* later = textures.createEmptyTexture("CacheLater");
    EXPECT_EQ(boundTexture(), later->id);
    EXPECT_EQ(Texture::lastBoundId, a->id);
    a->bind();
    EXPECT_EQ(boundTexture(), later->id);
    b->bind();
    EXPECT_EQ(boundTexture(), b->id);
    EXPECT_EQ(Texture::lastBoundId, b->id);
}

TEST_F(TextureManagerTest, SpecialTexturesLoadNormalThenSpecularMaps) {
    Model model;
    model.buffers.resize(3);
    model.buffers[0].textureName = "special.wall.png";
    model.buffers[2].textureName = "special_roof.jpg";
    LogCapture log;
    // Map names come from the texture name cut at its first dot, always with .png:
    // "special.wall.png" gives "special_NRM.png". The buffer with no texture name gets no maps.
    model.loadSpecialTextures();
    EXPECT_EQ(log.count("...... Loading Texture: "), 4);
    // Each load line is followed by one other line, so the four loads sit at even positions.
    const std::vector<std::string> loads = {log.lines()[0], log.lines()[2], log.lines()[4],
                                            log.lines()[6]};
    const std::vector<std::string> expected = {
        "...... Loading Texture: special_NRM.png", "...... Loading Texture: special_SPEC.png",
        "...... Loading Texture: special_roof_NRM.png",
        "...... Loading Texture: special_roof_SPEC.png"};
    EXPECT_EQ(loads, expected);
    EXPECT_EQ(model.buffers[0].normalMapName, "special_NRM.png");
    EXPECT_EQ(model.buffers[0].specularMapName, "special_SPEC.png");
    EXPECT_EQ(model.buffers[1].normalMapName, "");
    EXPECT_EQ(model.buffers[1].specularMapName, "");
    EXPECT_TRUE(textures.exists("special_roof_SPEC.png"));
}

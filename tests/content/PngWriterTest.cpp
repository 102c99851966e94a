#include <gtest/gtest.h>  // GoogleTest

#include <IL/il.h>  // pixel formats of decoded images

#include <cstdio>  // std::remove
#include <fstream> // writing the encoded file
#include <string>  // paths and bytes

#include "PngWriter.h"        // the encoder under test
#include "TempDataDir.h"      // a folder for the files
#include "engine/IoUtility.h" // the game's own image decoding

namespace {

// A picture whose every byte differs from its neighbours', so that a wrong
// filter, row length or row order shows in the decoded bytes.
Bitmap pattern(int width, int height, int channels) {
    Bitmap bitmap(width, height, channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float r = static_cast<float>((x * 37 + y * 11) % 256) / 255.0f;
            const float g = static_cast<float>((x * 5 + y * 71 + 40) % 256) / 255.0f;
            const float b = static_cast<float>((x * x + y * 3) % 256) / 255.0f;
            bitmap.set(x, y, {r, g, b, static_cast<float>((x + y * 7) % 256) / 255.0f});
        }
    }
    return bitmap;
}

}  // namespace

TEST(PngWriterTest, TheGameDecodesEveryKindBottomRowFirst) {
    struct Case {
        int width;
        int height;
        int channels;
        int format;
    };
    // Odd widths leave rows that are no multiple of four bytes long.
    const Case cases[] = {{5, 3, 1, IL_LUMINANCE}, {7, 4, 3, IL_RGB}, {9, 6, 4, IL_RGBA}, {64, 64, 3, IL_RGB}};
    TempDataDir dir;
    IoUtility io;
    io.init();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " x " + std::to_string(c.channels));
        const Bitmap bitmap = pattern(c.width, c.height, c.channels);
        const std::string path = dir.path() + "/picture.png";
        std::ofstream(path, std::ios::binary) << PngWriter::encode(bitmap);
        Image* image = io.loadImage(path);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->bytesPerPixel, c.channels);
        EXPECT_EQ(image->format, c.format);
        const size_t rowLength = static_cast<size_t>(c.width * c.channels);
        for (int row = 0; row < c.height; ++row) {
            const uint8_t* decoded = image->data + row * rowLength;
            const uint8_t* written = bitmap.bytes().data() + (c.height - 1 - row) * rowLength;
            EXPECT_TRUE(std::equal(decoded, decoded + rowLength, written)) << "row " << row;
        }
        io.freeImage(image);
        std::remove(path.c_str());
    }
}

TEST(PngWriterTest, TheSamePictureGivesTheSameBytes) {
    EXPECT_EQ(PngWriter::encode(pattern(33, 17, 4)), PngWriter::encode(pattern(33, 17, 4)));
    EXPECT_NE(PngWriter::encode(pattern(33, 17, 4)), PngWriter::encode(pattern(33, 17, 3)));
}

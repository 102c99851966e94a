#ifndef TOOLS_BITMAP_H
#define TOOLS_BITMAP_H

#include <cstddef>  // size_t
#include <cstdint>  // pixel bytes
#include <vector>   // the pixel store

// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
struct Color {
    float r;
    float g;
    float b;
    float a;
};

// An 8-bit picture of 1 (grey), 3 (RGB) or 4 (RGBA) channels, top row first
// as image files store it. Coordinates outside the picture are ignored by
// every drawing call, so shapes may reach past the edges.
class Bitmap {
public:
    Bitmap(int width, int height, int channels);

    int width() const { return w; }
    int height() const { return h; }
    int channels() const { return c; }
    const std::vector<uint8_t>& bytes() const { return pixels; }

    // Overwrites one pixel; a grey picture takes the mean of r, g and b.
    void set(int x, int y, const Color& color);
    // Draws color over the pixel with the given coverage times the colour's
    // own alpha ("over" compositing; the alpha channel accumulates too).
    void blend(int x, int y, const Color& color, float coverage);
    // The colour of a pixel inside the picture; grey and RGB read alpha 1.
    Color get(int x, int y) const;

    void fill(const Color& color);
    // Blends an axis-aligned rectangle whose corners are rounded by radius;
    // edges are antialiased over one pixel.
    void fillRoundedRect(float left, float top, float right, float bottom, float radius,
                         const Color& color);

private:
    // Index of the first byte of pixel (x, y) in pixels.
    size_t offset(int x, int y) const;
    bool inside(int x, int y) const;

    int w;
    int h;
    int c;
    std::vector<uint8_t> pixels;
};

// Channel value 0..1 to a byte, clamped and rounded.
uint8_t toByte(float value);
// Linear interpolation between two colours, t from 0 to 1.
Color mix(const Color& a, const Color& b, float t);
Color scaled(const Color& color, float factor);

#endif

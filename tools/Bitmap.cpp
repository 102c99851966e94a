/*
 * Keeps an 8-bit picture in one flat byte vector, row by row from the top, and converts between
 * those bytes and float Color values. set writes through toByte; get reads bytes back as 0..1.
 * blend reads a pixel with get, composites with mix and writes with set. fill and fillRoundedRect
 * run set and blend over ranges of pixels; the rounded rectangle gets each pixel's coverage from a
 * signed distance.
 */
#include "Bitmap.h"

#include <algorithm>  // std::clamp, std::min, std::max
#include <cmath>      // std::floor, std::ceil, std::fabs, std::sqrt, std::lround

uint8_t toByte(float value) {
    // Rounds to the nearest byte, halves away from zero: 0.5 gives 127.5, which becomes 128.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color scaled(const Color& color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

Bitmap::Bitmap(int width, int height, int channels)
    : w(width), h(height), c(channels),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height) *
             static_cast<size_t>(channels), 0) {}

bool Bitmap::inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < w && y < h;
}

size_t Bitmap::offset(int x, int y) const {
    // Row-major with c bytes per pixel: for w 4 and c 3, pixel (1, 2) starts at (2 * 4 + 1) * 3 =
    // 27.
    return (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * static_cast<size_t>(c);
}

void Bitmap::set(int x, int y, const Color& color) {
    if (!inside(x, y)) {
        return;
    }
    uint8_t* p = &pixels[offset(x, y)];
    if (c == 1) {
        p[0] = toByte((color.r + color.g + color.b) / 3.0f);
        return;
    }
    p[0] = toByte(color.r);
    p[1] = toByte(color.g);
    p[2] = toByte(color.b);
    if (c == 4) {
        p[3] = toByte(color.a);
    }
}

Color Bitmap::get(int x, int y) const {
    // No bounds check here, so callers pass only coordinates for which inside holds.
    const uint8_t* p = &pixels[offset(x, y)];
    if (c == 1) {
        const float grey = p[0] / 255.0f;
        return {grey, grey, grey, 1.0f};
    }
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, c == 4 ? p[3] / 255.0f : 1.0f};
}

void Bitmap::blend(int x, int y, const Color& color, float coverage) {
    if (!inside(x, y)) {
        return;
    }
    const float alpha = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (alpha <= 0.0f) {
        return;
    }
    const Color below = get(x, y);
    // Standard "over" alpha: 0.5 over an opaque pixel gives 1, and 0.5 over an empty pixel gives
    // 0.5.
    const float outAlpha = alpha + below.a * (1.0f - alpha);
    // Colour weights of "over" with straight alpha; an empty pixel takes the
    // new colour whole so that transparent surroundings do not darken edges.
    const float weight = outAlpha > 0.0f ? alpha / outAlpha : 1.0f;
    // For the empty-pixel case above, weight is 0.5 / 0.5 = 1, so the new colour is taken whole.
    Color result = mix(below, color, weight);
    result.a = outAlpha;
    set(x, y, result);
}

void Bitmap::fill(const Color& color) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            set(x, y, color);
        }
    }
}

void Bitmap::fillRoundedRect(float left, float top, float right, float bottom, float radius,
                             const Color& color) {
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    // Using ceil on the far edges keeps partly covered border pixels, which the distance test then
    // fades.
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(right)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(bottom)));
    const float centreX = (left + right) / 2.0f;
    const float centreY = (top + bottom) / 2.0f;
    // Half-extent of the straight part of each side; the corner arcs of the given radius lie
    // beyond it.
    const float innerX = (right - left) / 2.0f - radius;
    const float innerY = (bottom - top) / 2.0f - radius;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Signed distance to the rounded box, negative inside.
            const float qx = std::fabs(x + 0.5f - centreX) - innerX;
            const float qy = std::fabs(y + 0.5f - centreY) - innerY;
            const float ox = std::max(qx, 0.0f);
            const float oy = std::max(qy, 0.0f);
            // Outside the inner box this is the Euclidean distance to it; inside, it is the larger
            // negative axis distance. Subtracting radius rounds the corners.
            const float distance = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
            // Coverage ramps over one pixel: a centre 0.5 or more inside gives 1, a centre on the
            // edge gives 0.5, and one 0.5 or more outside gives 0.
            blend(x, y, color, std::clamp(0.5f - distance, 0.0f, 1.0f));
        }
    }
}

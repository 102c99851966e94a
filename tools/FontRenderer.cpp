/*
 * Turns UTF-8 text into antialiased glyph coverage through FreeType and blends it into a Bitmap.
 * The constructor opens the library and one face. If either fails, each later method returns
 * early, draws nothing, or yields zero or false. setSize must come before measuring or drawing,
 * because both read advances from the face at its current size. drawCentred measures the text
 * first, then draws it starting half its width to the left.
 */
#include "FontRenderer.h"

#include <ft2build.h>  // FreeType's configuration
#include FT_FREETYPE_H // FreeType: faces, glyph loading and rendering

#include <cmath>  // std::lround

FontRenderer::FontRenderer(const std::string& fontPath) {
    // If the library fails to open, face stays null, so ok() is false and the destructor frees
    // nothing.
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return;
    }
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        face = nullptr;
    }
}

FontRenderer::~FontRenderer() {
    if (face != nullptr) {
        FT_Done_Face(face);
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
    }
}

void FontRenderer::setSize(float pixels, float stretchX, float stretchY) {
    if (face == nullptr) {
        return;
    }
    // 72 dots per inch make one point one pixel; the stretch goes into the
    // resolutions, so FreeType hints and renders the glyphs at their final shape.
    const FT_F26Dot6 size = static_cast<FT_F26Dot6>(std::lround(pixels * 64.0f));
    // FreeType takes sizes in 26.6 fixed point, so 12 pixels become 768; a stretchY of 4/3 gives
    // 96 dots per inch vertically, making the glyphs 4/3 as tall.
    FT_Set_Char_Size(face, size, size, static_cast<FT_UInt>(std::lround(72.0f * stretchX)),
                     static_cast<FT_UInt>(std::lround(72.0f * stretchY)));
}

std::u32string FontRenderer::decode(const std::string& text) {
    std::u32string codes;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = 1;
        char32_t code = lead;
        // The lead byte sets the sequence length and keeps only its payload bits; each
        // continuation byte then adds six more bits.
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1F;
        }
        // A sequence cut off by the end of the text falls back to its lone lead byte.
        if (i + length > text.size()) {
            length = 1;
            code = lead;
        }
        for (int k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        codes.push_back(code);
        i += length;
    }
    return codes;
}

float FontRenderer::measure(const std::string& text) {
    if (face == nullptr) {
        return 0.0f;
    }
    float width = 0.0f;
    for (char32_t code : decode(text)) {
        // A glyph that fails to load adds no width; advances are in 26.6 units, so dividing by 64
        // gives pixels.
        if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0) {
            width += face->glyph->advance.x / 64.0f;
        }
    }
    return width;
}

bool FontRenderer::covers(const std::string& text) {
    if (face == nullptr) {
        return false;
    }
    for (char32_t code : decode(text)) {
        // A space passes even without a glyph; index 0 means the face lacks the character.
        if (code != ' ' && FT_Get_Char_Index(face, code) == 0) {
            return false;
        }
    }
    return true;
}

void FontRenderer::draw(Bitmap& target, const std::string& text, float x, float baseline,
                        const Color& color) {
    if (face == nullptr) {
        return;
    }
    float penX = x;
    const int penY = static_cast<int>(std::lround(baseline));
    for (char32_t code : decode(text)) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& coverage = glyph->bitmap;
        // bitmap_left and bitmap_top place the coverage relative to the pen, and rows run
        // downwards from the top.
        const int left = static_cast<int>(std::lround(penX)) + glyph->bitmap_left;
        const int top = penY - glyph->bitmap_top;
        for (unsigned int row = 0; row < coverage.rows; ++row) {
            for (unsigned int column = 0; column < coverage.width; ++column) {
                // pitch is the byte length of a row, which may be wider than the glyph.
                const unsigned char value = coverage.buffer[row * coverage.pitch + column];
                if (value != 0) {
                    target.blend(left + static_cast<int>(column), top + static_cast<int>(row), color,
                                 value / 255.0f);
                }
            }
        }
        // The pen keeps fractional pixels so rounding does not add up along the line; only each
        // glyph's left edge is rounded.
        penX += glyph->advance.x / 64.0f;
    }
}

void FontRenderer::drawCentred(Bitmap& target, const std::string& text, float x, float baseline,
                               const Color& color) {
    draw(target, text, x - measure(text) / 2.0f, baseline, color);
}

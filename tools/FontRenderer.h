#ifndef TOOLS_FONTRENDERER_H
#define TOOLS_FONTRENDERER_H

#include <string>  // UTF-8 text and font paths

#include "Bitmap.h"  // where the glyphs go

// Forward declarations of FreeType's handles, so that users of this header
// need not include FreeType.
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

// Draws UTF-8 text with a TrueType font through FreeType, antialiased.
// Sizes and positions are in pixels of the picture; stretchX and stretchY
// scale the glyphs for pictures that are shown at another aspect than they
// are stored (a 1024 x 1024 texture shown as 1024 x 768 takes stretchY 4/3).
class FontRenderer {
public:
    // Opens the font file; ok() tells whether that worked.
    explicit FontRenderer(const std::string& fontPath);
    ~FontRenderer();
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    bool ok() const { return face != nullptr; }

    // Glyph size in pixels (the em height) and the stretch of later calls.
    void setSize(float pixels, float stretchX = 1.0f, float stretchY = 1.0f);
    // Width in pixels of the text at the current size.
    float measure(const std::string& text);
    // Draws the text with its baseline at y, starting at x.
    void draw(Bitmap& target, const std::string& text, float x, float baseline, const Color& color);
    // Draws the text centred on x.
    void drawCentred(Bitmap& target, const std::string& text, float x, float baseline,
                     const Color& color);
    // Whether the font has a glyph for every character of the text.
    bool covers(const std::string& text);

    // The code points of a UTF-8 text; a malformed byte stands for itself.
    static std::u32string decode(const std::string& text);

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

#endif

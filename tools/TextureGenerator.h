#ifndef TOOLS_TEXTUREGENERATOR_H
#define TOOLS_TEXTUREGENERATOR_H

#include <string>  // material names
#include <vector>  // the list of materials and height fields

#include "Bitmap.h"  // the pictures

// The three pictures of one surface material: the diffuse colour, the
// tangent-space normal map ("_NRM.png": x right along u, y up along v, z out
// of the surface) and the grey specular map ("_SPEC.png").
struct TextureSet {
    Bitmap color;
    Bitmap normals;
    Bitmap specular;
};

// The procedural surface materials of the world. Every material tiles
// seamlessly and depends on nothing but its name.
class TextureGenerator {
public:
    // The base names ("grass", "bricks", ...); the files are base + ".png",
    // base + "_NRM.png" and base + "_SPEC.png".
    static std::vector<std::string> names();
    // The pictures of one material; an unknown name gives three pictures of
    // size 0.
    static TextureSet make(const std::string& name);

    // The material's colour over size x size texels, with one whole period
    // of it between margin texels at each edge; the margins carry it on
    // across the edges as a repeat does. A texture atlas maps only the
    // middle onto a model, so that its tile repeats without a seam while
    // filtering reads the margin instead of the neighbouring tile. An
    // unknown name gives a picture of size 0.
    static Bitmap colorWithMargin(const std::string& name, int size, int margin);

    // The water's wave map ("waves.jpg"): a tileable normal map of crossing
    // swells, in the same encoding as the "_NRM.png" maps.
    static Bitmap waves();

    // A normal map from a tileable height field (size x size values, top row
    // first, 0 to 1); bumpiness scales the slopes.
    static Bitmap normalMap(const std::vector<float>& height, int size, float bumpiness);
};

#endif

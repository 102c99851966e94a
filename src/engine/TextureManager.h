#ifndef ENGINE_TEXTUREMANAGER_H
#define ENGINE_TEXTUREMANAGER_H

#include <map>     // textures by file name
#include <memory>  // owned textures
#include <string>  // names

#include "engine/Texture.h"  // the handles it hands out

// Turns image files under "data/textures/" into mipmapped GL textures (or,
// for pictures shown on the screen at their size, plain ones) on the first
// request and keeps every texture under its name until the process
// ends; also makes the empty render-target textures and derives the names
// of a texture's normal, specular and occlusion maps. Needs the GL context.
class TextureManager {
public:
    // Every texture by the name it was requested with; names compare byte by
    // byte, so names that differ in case are two textures.
    std::map<std::string, std::unique_ptr<Texture>> textures;

    void init();

    // The texture of that name, loaded on the first request. The empty name
    // gives a shared, unregistered texture with GL name 0 (binding it leaves
    // the unit without a texture). An image that cannot be read gives a
    // registered checker placeholder and one log line.
    Texture* getTexture(std::string name);
    // The same for a picture drawn at about its own size on the screen (a
    // state screen, a message image), which never samples a smaller copy:
    // loaded without a mipmap chain, a quarter less memory, and with
    // Texture::mipmapped false, so the mipmap switch passes it over. A name
    // loaded already is returned as it is.
    Texture* getScreenTexture(std::string name);
    // Loads and registers the texture unless the name is empty or known.
    void loadTexture(std::string name);
    bool exists(std::string name);

    // A registered texture with a GL name, clamped wrapping and linear
    // filters but no image: a render target whose owner gives it storage.
    // A name already registered returns that texture unchanged.
    Texture* createEmptyTexture(std::string name);

    // The index-th texture in name order, counting from 0; null when the
    // index is not below the number of textures.
    Texture* getTextureAt(int index);

    // The name of a derived map: for "normals", "specular" and "occlusion"
    // the text before the first dot (leading dots skipped) followed by
    // "_NRM.png", "_SPEC.png" or "_OCC.png"; any other kind, and a name with
    // no text besides dots, gives the name unchanged.
    static std::string getSpecialMapName(std::string fileName, std::string kind);

private:
    // Loads and registers the texture, with or without its mipmap chain.
    void load(const std::string& name, bool mipmaps);
    // Uploads RGBA or RGB pixels with the full mipmap chain into a new GL
    // texture bound directly (not through Texture::bind).
    static void uploadMipmapped(Texture& texture, int components, int width, int height,
                                int format, const void* pixels);
    // Uploads the pixels alone, filtered linearly, clamped at the edges.
    static void uploadPlain(Texture& texture, int components, int width, int height, int format,
                            const void* pixels);
    // A small checker in a colour nobody uses on purpose, so a missing image
    // shows on screen.
    static void uploadPlaceholder(Texture& texture);

    Texture emptyNameTexture;
};

#endif

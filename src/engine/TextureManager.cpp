/*
 * Loads textures on demand into a name-keyed map and uploads them to GL. getTexture and
 * getScreenTexture look a name up and, on a miss, call load. load reads and checks the image under
 * the texture folder and uploads it with or without a mipmap chain, or uploads a checker
 * placeholder when the image cannot be read. load registers the name either way, so the lookup
 * after it always succeeds. createEmptyTexture adds render targets to the same map, and all of it
 * needs a current GL context.
 */
#include "engine/TextureManager.h"

#include <GL/glew.h>  // GL_CLAMP_TO_EDGE; must precede the other GL headers
#include <GL/glu.h>   // gluBuild2DMipmaps

#include <iterator>  // std::next
#include <vector>    // the placeholder's pixels

#include "engine/Engine.h"         // the logger and the image reader
#include "engine/StringUtility.h"  // the base of a file name

namespace {

const char kTextureFolder[] = "data/textures/";

const int kPlaceholderSize = 8;
const unsigned char kPlaceholderBright[3] = {255, 0, 255};
const unsigned char kPlaceholderDark[3] = {40, 0, 40};

// Bytes per pixel that GL takes as an internal format, and a picture to take.
bool isUploadable(const Image& image) {
    return image.bytesPerPixel >= 1 && image.bytesPerPixel <= 4 && image.width > 0 &&
           image.height > 0;
}

// While it lives, GL reads pixel rows tightly packed, as the image library
// writes them: GL's default alignment of 4 would read past the end of rows
// whose length is no multiple of 4.
class TightRowUnpacking {
public:
    // The previous alignment is saved before forcing 1, so the destructor puts back whatever the
    // caller had set.
    TightRowUnpacking() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightRowUnpacking() { glPixelStorei(GL_UNPACK_ALIGNMENT, alignment); }
    TightRowUnpacking(const TightRowUnpacking&) = delete;
    TightRowUnpacking& operator=(const TightRowUnpacking&) = delete;

private:
    GLint alignment = 4;
};

}  // namespace

void TextureManager::init() {
    engine.logger.logMessage("Initiating Texture Manager");
}

Texture* TextureManager::getTexture(std::string name) {
    // The empty name is never stored in the map; all callers share this member, whose id stays 0.
    if (name.empty()) {
        return &emptyNameTexture;
    }
    // The render queue asks for every part's textures each pass: a known
    // name costs one lookup.
    auto found = textures.find(name);
    if (found == textures.end()) {
        // load registers the name even when the image fails, so the second find cannot come back
        // empty.
        loadTexture(name);
        found = textures.find(name);
    }
    return found->second.get();
}

Texture* TextureManager::getScreenTexture(std::string name) {
    if (name.empty()) {
        return &emptyNameTexture;
    }
    auto found = textures.find(name);
    if (found == textures.end()) {
        // Whichever getter sees a name first decides its kind: a name first loaded here stays
        // plain when later requested through getTexture, and the reverse.
        load(name, false);
        found = textures.find(name);
    }
    return found->second.get();
}

void TextureManager::loadTexture(std::string name) {
    load(name, true);
}

void TextureManager::load(const std::string& name, bool mipmaps) {
    if (name.empty() || exists(name)) {
        return;
    }
    auto texture = std::make_unique<Texture>();
    engine.logger.logMessage("...... Loading Texture: %s", name.c_str());
    const std::string path = engine.ioUtility.dataPath(kTextureFolder, name);
    Image* image = path.empty() ? nullptr : engine.ioUtility.loadImage(path);
    // An image GL cannot take is freed here and then handled exactly like a file that failed to
    // load.
    if (image != nullptr && !isUploadable(*image)) {
        engine.ioUtility.freeImage(image);
        image = nullptr;
    }
    if (image == nullptr) {
        // A refused name was logged already.
        if (!path.empty()) {
            const std::string cause =
                IoUtility::loadFault(path, "it is no image the game can decode");
            engine.logger.logMessage("... Could not load texture, showing a placeholder: %s (%s)",
                                     name.c_str(), cause.c_str());
        }
        // The placeholder is registered under the requested name, so the file is not tried again
        // on later requests.
        uploadPlaceholder(*texture);
    } else {
        if (mipmaps) {
            uploadMipmapped(*texture, image->bytesPerPixel, image->width, image->height,
                            image->format, image->data);
        } else {
            uploadPlain(*texture, image->bytesPerPixel, image->width, image->height,
                        image->format, image->data);
        }
        // GL keeps its own copy of the pixels once uploaded, so the image is freed at once.
        engine.ioUtility.freeImage(image);
    }
    textures[name] = std::move(texture);
}

bool TextureManager::exists(std::string name) {
    return textures.count(name) != 0;
}

Texture* TextureManager::createEmptyTexture(std::string name) {
    if (name.empty()) {
        return &emptyNameTexture;
    }
    if (exists(name)) {
        return textures[name].get();
    }
    // Registered before any GL call, so the GL name is written straight into the stored Texture.
    Texture* texture = (textures[name] = std::make_unique<Texture>()).get();
    glGenTextures(1, &texture->id);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return texture;
}

Texture* TextureManager::getTextureAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= textures.size()) {
        return nullptr;
    }
    // std::next steps through the map from its start, so the cost grows with index.
    return std::next(textures.begin(), index)->second.get();
}

std::string TextureManager::getSpecialMapName(std::string fileName, std::string kind) {
    const char* suffix = nullptr;
    if (kind == "normals") {
        suffix = "_NRM.png";
    } else if (kind == "specular") {
        suffix = "_SPEC.png";
    } else if (kind == "occlusion") {
        suffix = "_OCC.png";
    }
    std::vector<std::string> tokens;
    // Example: "rock.v2.png" with "normals" splits into "rock", "v2" and "png" and gives
    // "rock_NRM.png"; everything after the first dot is dropped.
    StringUtility::split(fileName, tokens, ".");
    if (suffix == nullptr || tokens.empty()) {
        return fileName;
    }
    return tokens[0] + suffix;
}

void TextureManager::uploadMipmapped(Texture& texture, int components, int width, int height,
                                     int format, const void* pixels) {
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Kept alive through the upload below; it restores the old alignment when the function
    // returns.
    const TightRowUnpacking tightRows;
    // The image library's format values are the GL ones.
    gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, static_cast<GLenum>(format),
                      GL_UNSIGNED_BYTE, pixels);
}

void TextureManager::uploadPlain(Texture& texture, int components, int width, int height,
                                 int format, const void* pixels) {
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    texture.mipmapped = false;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at the border from blending in the opposite edge of the
    // picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const TightRowUnpacking tightRows;
    // Only level 0 is given; with the linear minifying filter no other level is needed for the
    // texture to be complete.
    glTexImage2D(GL_TEXTURE_2D, 0, components, width, height, 0, static_cast<GLenum>(format),
                 GL_UNSIGNED_BYTE, pixels);
}

void TextureManager::uploadPlaceholder(Texture& texture) {
    std::vector<unsigned char> pixels;
    // Example: pixel (0, 0) has an even sum and is bright, (1, 0) is dark, (1, 1) is bright again,
    // giving 192 bytes.
    for (int y = 0; y < kPlaceholderSize; ++y) {
        for (int x = 0; x < kPlaceholderSize; ++x) {
            const unsigned char* colour = (x + y) % 2 == 0 ? kPlaceholderBright : kPlaceholderDark;
            pixels.insert(pixels.end(), colour, colour + 3);
        }
    }
    // Used for both getters, so a placeholder always has a mipmap chain and keeps mipmapped true.
    uploadMipmapped(texture, 3, kPlaceholderSize, kPlaceholderSize, GL_RGB, pixels.data());
}

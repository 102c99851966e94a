#include "game/Water.h"

#include <GL/glew.h>  // frame buffers, clip planes; must precede the other GL headers

#include <algorithm>  // std::min, std::max, std::clamp
#include <array>      // planes
#include <cmath>      // std::floor, std::ceil, std::fabs, std::sqrt
#include <cstdio>     // the wave parameter's text

#include "engine/Engine.h"  // settings, logger, textures, shaders
#include "engine/Model.h"   // the terrain tiles' triangles
#include "game/Game.h"      // the camera, the terrain's tiles and the light

namespace {

const int kWaveParameter = 3;  // the fourth parameter line of the water shader
// The plain images of the targets in daylight, shown while the passes do not
// run (in the middle of the city, where the ball starts): a hazy sky to
// mirror and deep water to look into. The refraction pass clears to the
// same deep water, so whatever it clips away reads as depth.
const float kPlainSky[3] = {0.58f, 0.70f, 0.82f};
const float kDeepWater[3] = {0.06f, 0.16f, 0.19f};
// A change of the light smaller than this leaves the plain images as they are.
const float kLightChange = 0.02f;

// The light of the moment against full daylight, per channel.
void daylightShare(float share[3]) {
    const Lighting& lighting = game.lighting;
    float ambient[4];
    float diffuse[4];
    lighting.lightColours(ambient, diffuse);
    for (int c = 0; c < 3; ++c) {
        const float full = lighting.ambientBase[c] + lighting.diffuseBase[c];
        share[c] = full > 0.0f ? std::clamp((ambient[c] + diffuse[c]) / full, 0.0f, 1.0f) : 1.0f;
    }
}

void setClearColour(const float colour[3], const float light[3]) {
    glClearColor(colour[0] * light[0], colour[1] * light[1], colour[2] * light[2], 1.0f);
}

// Fills the bound target with the colour in the light.
void clearTarget(const float colour[3], const float light[3]) {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    setClearColour(colour, light);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
}

// The wet ground is found in square blocks of this size over the surface:
// the ground's cells in the shipped world, so that the water's screen area
// ends about where the shore rises out of it.
const float kWetBlock = 3.125f;
// A triangle's bounds are taken this much smaller, so that one ending on the
// edge of a block does not reach into the next.
const float kBlockEdge = 0.001f;
const int kWetBlocks = static_cast<int>(Water::kExtent / kWetBlock);

// How much farther renderDepth lays the surface, in the units of
// glPolygonOffset (its factor and its units): the fixed pipeline places a
// vertex by other rounding than the water shader, and a shade of depth is
// all that parts them.
const float kDepthSlack = 1.0f;

// A model set aside as lying wholly on the side a clip plane takes away
// lies at least this far beyond the water height: the clip plane, which
// keeps what lies exactly at that height, rounds in eye space.
const float kClipSlack = 0.01f;

// Points in front of the eye have a clip-space w of at least this.
const float kInFront = 0.01f;

// A point in clip space; its depth plays no part here.
struct ClipPoint {
    float x;
    float y;
    float w;
};

ClipPoint toClip(const Matrix& clip, float x, float y, float z) {
    const float* m = clip.m;
    return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[3] * x + m[7] * y + m[11] * z + m[15]};
}

// The part of a convex polygon in front of the eye.
std::vector<ClipPoint> inFrontOfEye(const std::vector<ClipPoint>& polygon) {
    std::vector<ClipPoint> kept;
    for (size_t k = 0; k < polygon.size(); ++k) {
        const ClipPoint& a = polygon[k];
        const ClipPoint& b = polygon[(k + 1) % polygon.size()];
        if (a.w >= kInFront) {
            kept.push_back(a);
        }
        if ((a.w >= kInFront) != (b.w >= kInFront)) {
            const float t = (kInFront - a.w) / (b.w - a.w);
            kept.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), kInFront});
        }
    }
    return kept;
}

// The part of the world seen through an area of the screen in a view: the
// four sides of the area and the near and far planes, each a plane
// a x + b y + c z + d >= 0 in world coordinates.
class ViewVolume {
public:
    ViewVolume(const Matrix& clip, const Water::ScreenArea& area, float margin) {
        const auto row = [&clip](int r) {
            return std::array<float, 4>{clip.m[r], clip.m[4 + r], clip.m[8 + r], clip.m[12 + r]};
        };
        // Across and up from -1 to 1, as clip space divided by w.
        const float left = 2.0f * (area.left - margin) - 1.0f;
        const float right = 2.0f * (area.right + margin) - 1.0f;
        const float bottom = 2.0f * (area.bottom - margin) - 1.0f;
        const float top = 2.0f * (area.top + margin) - 1.0f;
        const std::array<float, 4> x = row(0);
        const std::array<float, 4> y = row(1);
        const std::array<float, 4> z = row(2);
        const std::array<float, 4> w = row(3);
        for (int k = 0; k < 4; ++k) {
            planes[0][k] = x[k] - left * w[k];
            planes[1][k] = right * w[k] - x[k];
            planes[2][k] = y[k] - bottom * w[k];
            planes[3][k] = top * w[k] - y[k];
            planes[4][k] = z[k] + w[k];
            planes[5][k] = w[k] - z[k];
        }
    }

    // False when the sphere lies wholly outside.
    bool reaches(const Vector3& centre, float radius) const {
        for (const std::array<float, 4>& plane : planes) {
            const float normal =
                std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            const float distance =
                plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3];
            if (distance < -radius * normal) {
                return false;
            }
        }
        return true;
    }

private:
    std::array<std::array<float, 4>, 6> planes;
};

// The lowest and highest world height of a model's box as placed.
struct HeightRange {
    float lowest;
    float highest;
};

HeightRange placedHeights(const BoundingVolume& bounds, const Matrix& placement) {
    const float* m = placement.m;
    const float low[3] = {bounds.min.x, bounds.min.y, bounds.min.z};
    const float high[3] = {bounds.max.x, bounds.max.y, bounds.max.z};
    HeightRange range{m[13], m[13]};
    for (int axis = 0; axis < 3; ++axis) {
        const float fromLow = m[1 + 4 * axis] * low[axis];
        const float fromHigh = m[1 + 4 * axis] * high[axis];
        range.lowest += std::min(fromLow, fromHigh);
        range.highest += std::max(fromLow, fromHigh);
    }
    return range;
}

// Marks the blocks under every triangle of the tile that reaches below the
// height; blocks are kWetBlock units square, counted from x 0 and z 0.
void markWetBlocks(const Model& tile, float height, std::vector<bool>& wet) {
    const auto block = [](float along) {
        return std::clamp(static_cast<int>(std::floor(along / kWetBlock)), 0, kWetBlocks - 1);
    };
    for (const GeometryBuffer& part : tile.buffers) {
        for (size_t k = 0; k + 2 < part.indices.size(); k += 3) {
            const float* a = &part.vertices[3 * part.indices[k]];
            const float* b = &part.vertices[3 * part.indices[k + 1]];
            const float* c = &part.vertices[3 * part.indices[k + 2]];
            if (std::min({a[1], b[1], c[1]}) >= height) {
                continue;
            }
            const int firstRow = block(-std::max({a[2], b[2], c[2]}) + kBlockEdge);
            const int lastRow = block(-std::min({a[2], b[2], c[2]}) - kBlockEdge);
            const int firstColumn = block(std::min({a[0], b[0], c[0]}) + kBlockEdge);
            const int lastColumn = block(std::max({a[0], b[0], c[0]}) - kBlockEdge);
            for (int row = firstRow; row <= lastRow; ++row) {
                for (int column = firstColumn; column <= lastColumn; ++column) {
                    wet[static_cast<size_t>(row * kWetBlocks + column)] = true;
                }
            }
        }
    }
}

void markWetTiles(const TerrainCell& cell, float height, std::vector<bool>& wet, int& tiles) {
    if (cell.model != nullptr) {
        ++tiles;
        // Most tiles lie wholly above the water: their triangles need no
        // look, and the refraction pass, which would clip them away whole,
        // need not draw them.
        if (cell.bounds.min.y < height) {
            markWetBlocks(*cell.model, height, wet);
        } else {
            cell.model->underwater = false;
        }
    }
    for (const TerrainCell& child : cell.children) {
        markWetTiles(child, height, wet, tiles);
    }
}

// Only the pixels of the viewport under the area, widened by the margin (a
// share of the viewport), are drawn; none when the area is empty.
void scissorTo(const Water::ScreenArea& area, float margin, const GLint viewport[4]) {
    glEnable(GL_SCISSOR_TEST);
    if (area.empty()) {
        glScissor(viewport[0], viewport[1], 0, 0);
        return;
    }
    // Partly covered pixels are drawn.
    const auto pixel = [](float share, GLint size, bool roundUp) {
        const float at = std::clamp(share, 0.0f, 1.0f) * static_cast<float>(size);
        return static_cast<GLint>(roundUp ? std::ceil(at) : std::floor(at));
    };
    const GLint left = pixel(area.left - margin, viewport[2], false);
    const GLint bottom = pixel(area.bottom - margin, viewport[3], false);
    const GLint right = pixel(area.right + margin, viewport[2], true);
    const GLint top = pixel(area.top + margin, viewport[3], true);
    glScissor(viewport[0] + left, viewport[1] + bottom, right - left, top - bottom);
}

// The texture manager's texture of the name, made for a render target: one
// level, filtered linearly and clamped, and bound directly, with the bind
// cache told, so that a later bind of whatever was bound before is not
// skipped. Its storage is the caller's.
Texture* boundTargetTexture(const char* name) {
    TextureManager& textures = engine.textureManager;
    textures.createEmptyTexture(name);
    Texture* texture = textures.getTexture(name);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    Texture::lastBoundId = texture->id;
    texture->mipmapped = false;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// The pass's own viewport covers the whole target, whatever size the window
// has now, so that the screen maps onto the whole target; of it only the
// area where water can be seen is drawn.
void openPass(unsigned int framebuffer, int width, int height, const Water::ScreenArea& water) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glPushAttrib(GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLint viewport[4] = {0, 0, width, height};
    glViewport(0, 0, width, height);
    scissorTo(water, Water::kLookupMargin, viewport);
    game.camera.applyPerspective();
}

void closePass() {
    glPopAttrib();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

}  // namespace

void Water::init() {
    engine.logger.logMessage("Initiating Water");
    SettingManager& settings = engine.settingManager;
    waterHeight = settings.getInt("water_height");
    targetWidth = targetSide(settings.getInt("window_width"));
    targetHeight = targetSide(settings.getInt("window_height"));
    waveTime = 0.0;

    reflectionFramebuffer =
        makeTarget("ReflectionMap", reflectionTexture, "... Framebuffer error: Reflection Map");
    refractionFramebuffer =
        makeTarget("RefractionMap", refractionTexture, "... Framebuffer error: Refraction Map",
                   "RefractionDepth", &refractionDepthTexture);
    plainImagesShown = false;
    // Also binds the window again: a frame that draws no water pass must not
    // draw into a target.
    showPlainImages();

    // The shader names both targets, which exist by now.
    shaderName = settings.getString("water_shader");
    engine.shaderManager.getShader(shaderName);
    engine.textureManager.getTexture("waves.jpg");

    surface = makeSurface(static_cast<float>(waterHeight));
    reflectionPlane[3] = -waterHeight;
    findWetGround();
}

void Water::findWetGround() {
    std::vector<bool> wet(static_cast<size_t>(kWetBlocks * kWetBlocks), false);
    int tiles = 0;
    for (const TerrainCell& cell : game.terrain.cells) {
        markWetTiles(cell, static_cast<float>(waterHeight), wet, tiles);
    }
    wetGround.clear();
    if (tiles == 0) {
        wetGround.push_back({0.0f, -kExtent, kExtent, 0.0f});
        return;
    }
    // One stretch per run of wet blocks along x.
    const auto isWet = [&wet](int row, int column) {
        return wet[static_cast<size_t>(row * kWetBlocks + column)];
    };
    for (int row = 0; row < kWetBlocks; ++row) {
        for (int column = 0; column < kWetBlocks; ++column) {
            if (!isWet(row, column)) {
                continue;
            }
            const int first = column;
            while (column + 1 < kWetBlocks && isWet(row, column + 1)) {
                ++column;
            }
            wetGround.push_back({first * kWetBlock, -(row + 1) * kWetBlock,
                                 (column + 1) * kWetBlock, -row * kWetBlock});
        }
    }
}

Water::ScreenArea Water::screenArea(const Matrix& projection, const Matrix& view,
                                    const std::vector<WetGround>& ground, float height) {
    const Matrix clip = projection.multiply(view);
    bool seen = false;
    ScreenArea area{0.0f, 0.0f, 0.0f, 0.0f};
    for (const WetGround& stretch : ground) {
        const std::vector<ClipPoint> corners = {toClip(clip, stretch.minX, height, stretch.minZ),
                                                toClip(clip, stretch.maxX, height, stretch.minZ),
                                                toClip(clip, stretch.maxX, height, stretch.maxZ),
                                                toClip(clip, stretch.minX, height, stretch.maxZ)};
        for (const ClipPoint& point : inFrontOfEye(corners)) {
            const float across = 0.5f * (point.x / point.w + 1.0f);
            const float up = 0.5f * (point.y / point.w + 1.0f);
            area = seen ? ScreenArea{std::min(area.left, across), std::min(area.bottom, up),
                                     std::max(area.right, across), std::max(area.top, up)}
                        : ScreenArea{across, up, across, up};
            seen = true;
        }
    }
    return {std::clamp(area.left, 0.0f, 1.0f), std::clamp(area.bottom, 0.0f, 1.0f),
            std::clamp(area.right, 0.0f, 1.0f), std::clamp(area.top, 0.0f, 1.0f)};
}

Water::ScreenArea Water::visibleWater() const {
    return screenArea(game.camera.projection, game.camera.modelview, wetGround,
                      static_cast<float>(waterHeight));
}

unsigned int Water::makeTarget(const char* textureName, Texture*& texture, const char* message,
                               const char* depthTextureName, Texture** depthTexture) {
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);

    texture = boundTargetTexture(textureName);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, targetWidth, targetHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 nullptr);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              texture->id, 0);

    if (depthTextureName != nullptr) {
        attachDepthTexture(depthTextureName, *depthTexture);
    } else {
        GLuint depthBuffer = 0;
        glGenRenderbuffersEXT(1, &depthBuffer);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthBuffer);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, targetWidth,
                                 targetHeight);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                                     GL_RENDERBUFFER_EXT, depthBuffer);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    }

    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
        engine.logger.logMessage("%s", message);
    }
    return framebuffer;
}

void Water::attachDepthTexture(const char* name, Texture*& texture) const {
    texture = boundTargetTexture(name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, targetWidth, targetHeight, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // Read as plain depths, not compared, each from its nearest texel: the
    // water in between changes smoothly enough, and a filtered depth costs
    // the software GL several times as much.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                              texture->id, 0);
}

int Water::targetSide(int windowSide) {
    return windowSide <= 0 ? 0 : (windowSide + kTargetShrink - 1) / kTargetShrink;
}

std::unique_ptr<GeometryBuffer> Water::makeSurface(float height) {
    auto quad = std::make_unique<GeometryBuffer>();
    quad->vertexCount = 4;
    quad->triangleCount = 2;
    quad->vertices = {0,       height, -kExtent, 0,       height, 0,
                      kExtent, height, 0,        kExtent, height, -kExtent};
    quad->normals = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    quad->texCoords = {0, 1, 0, 0, 1, 0, 1, 1};
    quad->indices = {0, 1, 3, 1, 2, 3};
    return quad;
}

std::string Water::waveParameterText(double time) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f\n", time);
    return text;
}

void Water::update() {
    Shader* shader = engine.shaderManager.getShader(shaderName);
    if (shader->parameters.size() > kWaveParameter) {
        shader->parameters[kWaveParameter]->value = waveParameterText(waveTime);
    }
    // A fixed step, not the frame time: the waves move with the frame rate.
    waveTime += kWaveStep;
}

void Water::showPlainImages() {
    float light[3];
    daylightShare(light);
    bool sameLight = plainImagesShown;
    for (int c = 0; c < 3; ++c) {
        sameLight = sameLight && std::fabs(light[c] - plainImagesLight[c]) < kLightChange;
    }
    if (sameLight) {
        return;
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, reflectionFramebuffer);
    clearTarget(kPlainSky, light);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, refractionFramebuffer);
    clearTarget(kDeepWater, light);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    plainImagesShown = true;
    std::copy(light, light + 3, plainImagesLight);
}

void Water::beginReflection() {
    plainImagesShown = false;
    const ScreenArea water = visibleWater();
    setAsideWhatTheWaterCannotMirror(water);
    openPass(reflectionFramebuffer, targetWidth, targetHeight, water);
    // The mirrored view reverses the winding of every triangle.
    glFrontFace(GL_CW);
}

void Water::mirrorView() {
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, -2.0f * static_cast<float>(waterHeight), 0.0f);
    // Looked up through the plain view, the shadows of what stands above
    // the water would be those of its mirror image below the ground.
    Matrix mirrored;
    glGetFloatv(GL_MODELVIEW_MATRIX, mirrored.m);
    game.lighting.setShadowTextureMatrix(mirrored);
}

void Water::endReflection() {
    glFrontFace(GL_CCW);
    closePass();
    engine.renderer.restoreQueue();
    game.lighting.setShadowTextureMatrix();
}

void Water::setAsideWhatTheWaterCannotMirror(const ScreenArea& water) const {
    const ViewVolume seen(game.camera.projection.multiply(game.camera.modelview), water,
                          kLookupMargin);
    const float height = static_cast<float>(waterHeight);
    const float mirror = 2.0f * height;
    engine.renderer.setAsideInstances([&](Model& model, const Matrix& placement) {
        const BoundingVolume* bounds = model.getBoundingVolume();
        // The clip plane would take the whole of it away.
        if (placedHeights(*bounds, placement).highest < height - kClipSlack) {
            return false;
        }
        const Vector3 centre = placement.transformPoint(bounds->center);
        return seen.reaches(Vector3(centre.x, mirror - centre.y, centre.z),
                            bounds->radius * placement.largestScale());
    });
}

void Water::setAsideWhatTheWaterCannotShow(const ScreenArea& water) const {
    const ViewVolume seen(game.camera.projection.multiply(game.camera.modelview), water,
                          kLookupMargin);
    const float height = static_cast<float>(waterHeight);
    engine.renderer.setAsideInstances([&](Model& model, const Matrix& placement) {
        const BoundingVolume* bounds = model.getBoundingVolume();
        if (placedHeights(*bounds, placement).lowest > height + kClipSlack) {
            return false;
        }
        return seen.reaches(placement.transformPoint(bounds->center),
                            bounds->radius * placement.largestScale());
    });
}

void Water::beginRefraction() {
    const ScreenArea water = visibleWater();
    setAsideWhatTheWaterCannotShow(water);
    openPass(refractionFramebuffer, targetWidth, targetHeight, water);
    float light[3];
    daylightShare(light);
    setClearColour(kDeepWater, light);
}

void Water::endRefraction() {
    closePass();
    engine.renderer.restoreQueue();
}

void Water::enableReflectionClip() {
    glEnable(GL_CLIP_PLANE1);
    glClipPlane(GL_CLIP_PLANE1, reflectionPlane);
}

void Water::enableRefractionClip() {
    const float height = static_cast<float>(waterHeight);
    glTranslatef(0.0f, height, 0.0f);
    glEnable(GL_CLIP_PLANE1);
    glClipPlane(GL_CLIP_PLANE1, refractionPlane);
    glTranslatef(0.0f, -height, 0.0f);
}

void Water::disableClip() {
    glDisable(GL_CLIP_PLANE1);
}

void Water::renderDepth() {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT | GL_SCISSOR_BIT);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    scissorTo(visibleWater(), 0.0f, viewport);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kDepthSlack, kDepthSlack);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, surface->vertices.data());
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, surface->indices.data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopAttrib();
}

void Water::render() {
    glPushAttrib(GL_TEXTURE_BIT | GL_SCISSOR_BIT);
    // Where the ground lies above the water it hides the surface anyway.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    scissorTo(visibleWater(), 0.0f, viewport);
    // With the camera view as the modelview, these planes generate each
    // vertex's world position as its texture coordinate.
    const GLfloat planes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const GLenum coordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
    const GLenum generators[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                  GL_TEXTURE_GEN_Q};
    for (int k = 0; k < 4; ++k) {
        glTexGeni(coordinates[k], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glTexGenfv(coordinates[k], GL_EYE_PLANE, planes[k]);
        glEnable(generators[k]);
    }

    // World position to screen position, mapped from -1..1 to 0..1.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0.5f, 0.5f, 0.0f);
    glScalef(0.5f, 0.5f, 0.0f);
    glMultMatrixf(game.camera.projection.m);
    glMultMatrixf(game.camera.modelview.m);
    glMatrixMode(GL_MODELVIEW);

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    Shader* shader = engine.shaderManager.getShader(shaderName);
    shader->bind();
    shader->applyParameters();
    glNormalPointer(GL_FLOAT, 0, surface->normals.data());
    glVertexPointer(3, GL_FLOAT, 0, surface->vertices.data());
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, surface->indices.data());
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    ShaderManager::unbind();

    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    for (const GLenum generator : generators) {
        glDisable(generator);
    }
    glPopAttrib();
}

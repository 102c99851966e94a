#ifndef GAME_WATER_H
#define GAME_WATER_H

#include <memory>  // the surface, owned for the whole run
#include <string>  // the shader name
#include <vector>  // the wet ground

#include "engine/GeometryBuffer.h"  // the surface quad
#include "engine/Matrix.h"          // the camera's view and projection
#include "engine/Texture.h"         // the two render targets

// One flat water surface over the whole ground at the height `water_height`,
// drawn with a shader that mixes a reflection and a refraction of the world,
// each rendered in a pass of its own into a target of half the configured
// window size each way, plus a wave map moved by the wave time.
class Water {
public:
    // The surface spans x 0..kExtent and z -kExtent..0.
    static constexpr float kExtent = 800.0f;
    // Wave time added by every update, whatever the frame time.
    static constexpr double kWaveStep = 0.025;
    // The waves shift the shader's lookup by up to this share of the
    // screen, so the passes draw this much around the water they serve.
    static constexpr float kLookupMargin = 0.04f;

    // Ground of x and z bounds that lies lower than the water somewhere: the
    // surface can be seen only above such ground, and elsewhere the ground
    // hides it.
    struct WetGround {
        float minX;
        float minZ;
        float maxX;
        float maxZ;
    };
    // A part of the screen, 0 to 1 from the left and from the bottom.
    struct ScreenArea {
        float left;
        float bottom;
        float right;
        float top;
        bool empty() const { return left >= right || bottom >= top; }
    };

    Texture* reflectionTexture = nullptr;  // "ReflectionMap", owned by the texture manager
    Texture* refractionTexture = nullptr;  // "RefractionMap"
    // "RefractionDepth": the refraction's depths, by which the shader tells
    // how much water lies between the surface and what it shows.
    Texture* refractionDepthTexture = nullptr;
    unsigned int reflectionFramebuffer = 0;
    unsigned int refractionFramebuffer = 0;
    std::unique_ptr<GeometryBuffer> surface;
    // The surface height in whole units: the mirror axis of the reflection
    // pass and the height of both clip planes.
    int waterHeight = 0;
    std::string shaderName;
    double waveTime = 0.0;
    double reflectionPlane[4] = {0.0, 1.0, 0.0, 0.0};  // keeps y >= waterHeight
    double refractionPlane[4] = {0.0, -1.0, 0.0, 0.0};  // keeps y <= 0 around the surface
    // The render targets are kTargetShrink times smaller each way than the
    // configured window, for the whole run: seen through the waves, the
    // mirrored and the refracted world need no more pixels, and the two
    // passes shade a quarter of them.
    static constexpr int kTargetShrink = 2;
    int targetHeight = 0;
    int targetWidth = 0;
    // The ground that reaches below the water, as runs of the ground's cells
    // along x, or the whole surface when there is no terrain.
    std::vector<WetGround> wetGround;

    // Settings, render targets (with the plain images of showPlainImages),
    // shader, wave map, surface and the wet ground. An incomplete frame buffer gets one log line;
    // the game goes on and the surface samples whatever its target holds.
    void init();
    // Writes the wave time as "%.4f\n" into the water shader's fourth
    // parameter, then advances it by kWaveStep.
    void update();

    // Open and close the two extra passes: bind the target, set its viewport
    // (the target's size, not the window's) and the camera's projection;
    // the modelview is left at identity. Only the part of the target where
    // the camera's last view sees water is drawn, and each pass draws only
    // the queued models that can show there on its side of the water: the
    // reflection what stands above it, the refraction what lies below. The
    // end operations return to the window and the whole queue.
    void beginReflection();
    void endReflection();
    void beginRefraction();
    void endRefraction();
    // Mirrors the current view (the camera's) about the water surface, and
    // points the shadow lookup at the places in the world of what the
    // mirrored view draws; endReflection points it back at the camera's.
    void mirrorView();
    // Clip away what lies below the water in the mirrored view, or what
    // lies above it in the plain view; geometry exactly at the water height
    // is kept by both. disableClip ends either.
    void enableReflectionClip();
    void enableRefractionClip();
    void disableClip();

    // In a frame without the two passes: the targets show a plain sky and
    // deep water in the light of the moment, since the images of the last
    // passes no longer fit the view. They are cleared only when they do not
    // show that already.
    void showPlainImages();

    // Lays the surface's depth where it can be seen, without colour, texture
    // or shader, and a little farther than render draws it, so that render
    // passes the depth test there whatever its own rounding: a pass drawn
    // in between shades nothing that the water will cover. Leaves the GL
    // state as it found it.
    void renderDepth();
    // Draws the surface in the final pass, where it can be seen, with
    // texture matrix 0 mapping a world position to its place on the screen
    // (0..1) for the projective lookup of both targets. Leaves both matrix
    // stacks as it found them.
    void render();

    // The smallest part of the screen that holds every wet stretch of the
    // surface at the given height as the view and projection show it;
    // stretches behind the eye count only with what lies in front of it.
    static ScreenArea screenArea(const Matrix& projection, const Matrix& view,
                                 const std::vector<WetGround>& ground, float height);

    // The side of a render target for a window side of the given pixels:
    // kTargetShrink times smaller, rounded up, so that only a side of 0
    // gives an empty target.
    static int targetSide(int windowSide);
    // The four corners of the surface quad at height h, two triangles.
    static std::unique_ptr<GeometryBuffer> makeSurface(float height);
    // The value text the shader's wave parameter gets for a wave time.
    static std::string waveParameterText(double time);

private:
    // A frame buffer drawing into the named texture, with a depth buffer,
    // or, given a depth texture's name, into that texture's depths; logs
    // message when GL reports it incomplete.
    unsigned int makeTarget(const char* textureName, Texture*& texture, const char* message,
                            const char* depthTextureName = nullptr,
                            Texture** depthTexture = nullptr);
    // A depth texture of the targets' size, created under the name in the
    // texture manager, as the bound frame buffer's depths.
    void attachDepthTexture(const char* name, Texture*& texture) const;
    // The wet ground from the terrain's tiles.
    void findWetGround();
    // The screen area of the wet surface in the camera's last view.
    ScreenArea visibleWater() const;
    // Sets aside the queued models whose mirror image cannot show in the
    // water's area of the screen, or which lie wholly below the water, until
    // endReflection.
    void setAsideWhatTheWaterCannotMirror(const ScreenArea& water) const;
    // Sets aside the queued models that cannot be seen through the water's
    // area of the screen, or which lie wholly above the water, until
    // endRefraction.
    void setAsideWhatTheWaterCannotShow(const ScreenArea& water) const;

    // Whether the targets hold the plain images, and in which light.
    bool plainImagesShown = false;
    float plainImagesLight[3] = {0.0f, 0.0f, 0.0f};
};

#endif

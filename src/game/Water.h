#ifndef GAME_WATER_H
#define GAME_WATER_H

#include <memory>  // the surface, owned for the whole run
#include <string>  // the shader name

#include "engine/GeometryBuffer.h"  // the surface quad
#include "engine/Texture.h"         // the two render targets

// One flat water surface over the whole ground at the height `water_height`,
// drawn with a shader that mixes a reflection and a refraction of the world,
// each rendered in a pass of its own into a target of the configured window
// size, plus a wave map moved by the wave time.
class Water {
public:
    // The surface spans x 0..kExtent and z -kExtent..0.
    static constexpr float kExtent = 800.0f;
    // Wave time added by every update, whatever the frame time.
    static constexpr double kWaveStep = 0.025;

    Texture* reflectionTexture = nullptr;  // "ReflectionMap", owned by the texture manager
    Texture* refractionTexture = nullptr;  // "RefractionMap"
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
    // The render targets keep the configured window size for the whole run.
    int targetHeight = 0;
    int targetWidth = 0;

    // Settings, render targets (each with a first image), shader, wave map
    // and surface. An incomplete frame buffer gets one log line; the game
    // goes on and the surface samples whatever its target holds.
    void init();
    // Writes the wave time as "%.4f\n" into the water shader's fourth
    // parameter, then advances it by kWaveStep.
    void update();

    // Open and close the two extra passes: bind the target, set its viewport
    // (the target's size, not the window's) and the camera's projection;
    // the modelview is left at identity. The end operations return to the
    // window.
    void beginReflection();
    void endReflection();
    void beginRefraction();
    void endRefraction();
    // Clip away what lies below the water in the mirrored view, or what
    // lies above it in the plain view; geometry exactly at the water height
    // is kept by both. disableClip ends either.
    void enableReflectionClip();
    void enableRefractionClip();
    void disableClip();

    // Draws the surface in the final pass, with texture matrix 0 mapping a
    // world position to its place on the screen (0..1) for the projective
    // lookup of both targets. Leaves both matrix stacks as it found them.
    void render();

    // The four corners of the surface quad at height h, two triangles.
    static std::unique_ptr<GeometryBuffer> makeSurface(float height);
    // The value text the shader's wave parameter gets for a wave time.
    static std::string waveParameterText(double time);

private:
    // A frame buffer drawing into the named texture, with a depth buffer;
    // logs message when GL reports it incomplete.
    unsigned int makeTarget(const char* textureName, Texture*& texture, const char* message);
};

#endif

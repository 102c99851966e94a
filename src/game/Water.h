#ifndef GAME_WATER_H
#define GAME_WATER_H

// One flat water surface over the whole ground at the height `water_height`,
// drawn with a shader that mixes a reflection and a refraction of the world,
// each rendered in a pass of its own.
class Water {
public:
    // The surface height in whole units: the mirror axis of the reflection
    // pass and the height of both clip planes.
    int waterHeight = 0;

    // Settings, render targets, shader and surface.
    void init();
    // Advances the wave time that the shader reads.
    void update();

    // Open and close the two extra passes; both leave the matrix stacks as
    // they found them.
    void beginReflection();
    void endReflection();
    void beginRefraction();
    void endRefraction();
    // Clip away what lies below the water in the mirrored view, or what
    // lies above it in the plain view; disableClip ends either.
    void enableReflectionClip();
    void enableRefractionClip();
    void disableClip();

    // Draws the surface in the final pass.
    void render();
};

#endif

#ifndef GAME_LIGHTING_H
#define GAME_LIGHTING_H

#include "engine/Matrix.h"  // the light's projection and view

// The day-and-night cycle and the sun: owns the day clock that the sky and
// the shaders read, lights the passes that draw models, and renders the
// shadow map from the sun.
class Lighting {
public:
    Matrix lightProjection;
    Matrix lightView;

    // The clock, the light and the shadow frame buffer.
    void init();
    // Advances the clock and the sun by the frame time.
    void update();
    // Lighting on, with the colours and direction of the moment.
    void apply();
    // Lighting off.
    void disable();

    // The shadow-map pass, in the order the frame calls them; the number
    // names the shadow map (the game has one, number 1).
    void beginShadowPass(int shadowMap);
    void setShadowViewport(int shadowMap);
    void setShadowProjection(int shadowMap);
    void setShadowView(int shadowMap);
    void endShadowPass();
    // The texture matrix of unit 1 through which shaders look up the shadow
    // map; called right after the camera has been applied.
    void setShadowTextureMatrix();
};

#endif

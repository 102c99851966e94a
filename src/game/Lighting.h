#ifndef GAME_LIGHTING_H
#define GAME_LIGHTING_H

#include "engine/Frustum.h"  // the view the shadows must fall into
#include "engine/Matrix.h"   // the light's projection and view
#include "engine/Vector3.h"  // the sun's direction and the light's up

class Texture;

// The day-and-night cycle and the sun: owns the day clock that the sky and
// the shaders read, lights the passes that draw models with GL_LIGHT0 (the
// sun by day, the moon by night), and renders the shadow map from the light
// around the ball, which the shaders sample through texture unit 1.
//
// The cycle has two periods of dayLength seconds, day (phase 0) and night
// (phase 1). In each the light rises from the horizon, stands overhead at
// the half and sets at the end; its colour blends from the dawn colour over
// dawnLength seconds at both ends of every period.
class Lighting {
public:
    // The game has one shadow map; its settings and texture carry the number.
    static constexpr int kShadowMap = 1;
    static constexpr const char* kShadowMapName = "ShadowMap1";
    // How far ahead of the eye the middle of a fitted shadow map's box
    // lies, as a share of the box's half size.
    static constexpr float kShadowAhead = 0.6f;

    Matrix lightProjection;  // read back by setShadowProjection
    Matrix lightView;        // read back by setShadowView
    float dayTime = 0.0f;    // seconds into the current period
    float dayLength = 0.0f;  // seconds of one day, and of one night
    float dayPhase = 0.0f;   // 0 day, 1 night
    float dawnLength = 0.0f;
    // x, y, z: the unit direction from the world towards the light; w = 1.
    float sunDirection[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The diffuse colour as last given to GL.
    float diffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Texture* shadowTexture = nullptr;  // the texture manager's "ShadowMap1"
    int shadowMapHeight = 0;
    int shadowMapWidth = 0;
    unsigned int shadowFramebuffer = 0;
    // False when the shadow frame buffer is incomplete: the shadow pass then
    // draws nowhere useful and every lookup of the map reads lit.
    bool shadowMapUsable = false;
    float ambientBase[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    float diffuseBase[4] = {0.7f, 0.7f, 0.7f, 1.0f};

    // The clock a quarter into the first day, GL_LIGHT0 with the vertex
    // colour as its material, and the shadow frame buffer with its depth
    // texture at SM1Resolution. An incomplete frame buffer is logged once
    // and the game goes on without shadows. Hands the clock to the shader
    // manager for the "DayTime" and "DayPhase" parameters. Without a day
    // length the clock stands at the start of the day, with no dawn.
    void init();
    // Advances the clock by the frame time and turns the sun with it.
    void update();
    // Lighting on, with the colours and the position of the moment. GL takes
    // the position through the current modelview, so the callers apply the
    // camera first.
    void apply();
    // Lighting off.
    void disable();

    // The shadow-map pass, in the order the frame calls them; the number
    // names the shadow map, and numbers other than kShadowMap do nothing.
    // The pass keeps the caller's viewport: endShadowPass restores it.
    void beginShadowPass(int shadowMap);
    void setShadowViewport(int shadowMap);
    // The light's orthographic projection, SM1Size to each side; also makes
    // the culling frustum the box it covers, out to SM1FarPlane.
    void setShadowProjection(int shadowMap);
    // Looks from SM1Distance along the sun at the middle of the map's box,
    // and points the culling frustum the same way. The box stands around
    // the ball, or ahead of the eye of the view last given to
    // fitShadowToView; either way it moves in whole texels, so that the
    // edges of the shadows stand still while the view turns and moves.
    void setShadowView(int shadowMap);
    // The next shadow maps cover what this view sees, from just behind its
    // eye to well ahead of it, instead of the ground around the ball, half
    // of which lies behind the camera.
    void fitShadowToView(const Frustum& view);
    // Sets aside the queued instances whose shadow cannot fall into the
    // camera's view, so that the shadow pass draws only the casters that
    // matter; the caller restores the queue after the pass.
    void setAsideCastersOutOfView(const Frustum& view) const;
    void endShadowPass();
    // The texture matrix of unit 1, which maps a position in the camera's
    // eye space to its place and depth in the shadow map; called right after
    // the camera has been applied.
    void setShadowTextureMatrix();
    // The same for the eye space of another view of the world, such as the
    // camera's view mirrored about the water: the shaders then look up the
    // world positions of what that view draws.
    void setShadowTextureMatrix(const Matrix& view);

    // The clock back to a quarter into the day (the start, and the key F10).
    void resetClock();
    // Adds seconds to the clock. The first time it passes the end of the
    // period (strictly), one period is taken off and the phase flips; the
    // surplus carries over, so a step longer than a period leaves the clock
    // past the end to catch up over the next steps. Without a day length
    // the clock stands still.
    void advanceClock(float seconds);

    // The ambient and diffuse colours of GL_LIGHT0 for the clock of the
    // moment: the base colours times the period's factors (the night
    // factors of the settings by night), blended from the dawn colour near
    // both ends of the period. No GL.
    void lightColours(float ambient[4], float diffuseOut[4]) const;

    // The unit direction towards the light at a time of the period: on the
    // horizon at 0, overhead at the half, on the opposite horizon at the end,
    // in a vertical plane turned 45 degrees about the vertical.
    static Vector3 sunDirectionAt(float time, float length);
    // How far the light has come along its path: time / length, and the
    // half (overhead) for a period without length.
    static float pathFraction(float time, float length);
    // The middle of the shadow map's box for a view from eye along
    // viewDirection: ahead of the eye by kShadowAhead of the box's half
    // size, at the given height, so that the ground around the eye lies
    // well inside the box; below the eye when the view has no horizontal
    // direction.
    static Vector3 shadowFocus(const Vector3& eye, const Vector3& viewDirection, float height,
                               float halfSize);
    // The point moved across the light's view (whose axes follow from the
    // direction towards the light and the up vector, as gluLookAt makes
    // them) to the nearest multiple of texel on both axes; unchanged for a
    // texel of 0 or below.
    static Vector3 snapToTexels(const Vector3& point, const Vector3& towardsLight, const Vector3& up,
                                float texel);
    // The up vector of the light's view: (offset - target), normalised,
    // crossed with (0, 0, -1); a fixed up across the view when that cross
    // product vanishes.
    static Vector3 lightUp(const Vector3& offset, const Vector3& target);
    // Whether a caster's bounding sphere, swept away from the light (sun:
    // the unit direction towards it) until it has sunk below the lowest
    // ground or has gone the longest shadow's length, reaches into the view.
    static bool shadowReachesView(const Frustum& view, const Vector3& sun, const Vector3& centre,
                                  float radius, float lowestGround, float longestShadow);

    // The side of the shadow map for SM1Resolution (its whole part): at most
    // largest, with one log line for a larger one; 0, no shadow map, with
    // one log line for one below 1.
    static int shadowMapSide(double resolution, int largest);

private:
    // The view of the last fitShadowToView, and whether there was one.
    bool shadowFitted = false;
    Vector3 fittedEye{0.0f, 0.0f, 0.0f};
    Vector3 fittedDirection{0.0f, 0.0f, 0.0f};

    // The largest side the GL can give the shadow map and draw into, at
    // most kLargestShadowMap.
    static int largestShadowMap();
    // The frame buffer with its depth texture; logs an incomplete one.
    void createShadowMap();
    // A depth of 1 everywhere, so that every lookup reads lit.
    void clearShadowTexture() const;
};

#endif

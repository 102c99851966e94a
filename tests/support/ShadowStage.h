#ifndef TESTS_SHADOW_STAGE_H
#define TESTS_SHADOW_STAGE_H

#include <array>       // colours
#include <functional>  // the test's own scene

#include "engine/Vector3.h"  // points of the world

// The frame's shadow stage as the game runs it, with the test's scene in
// place of the world's: renders into the lighting's shadow map, from the
// sun, the instances that queueCasters adds to the emptied render queue
// (none when it adds none), and leaves the window's frame buffer bound.
void drawShadowStage(const std::function<void()>& queueCasters);

// The game's lighting started afresh from the settings, its clock at
// dayTime of a day of dayLength seconds and the sun where the clock puts it.
void startLightingAt(float dayTime, float dayLength);

// The final stage's lit models, through the camera set up before: the
// instances that queueScene adds to the emptied render queue, drawn in the
// light with the shadow map looked up at their places.
void drawLitStage(const std::function<void()>& queueScene);

// Where the camera of a frame stands: it looks at target from target +
// offset, with up upwards, through a square view of 45 degrees that ends at
// farPlane.
struct CameraView {
    Vector3 target;
    Vector3 offset;
    Vector3 up;
    float farPlane;
};

// A frame of the test's scene in the sun: the shadow stage with the
// instances that queueScene adds (an empty shadow map when castersInMap is
// false), then the lit stage with the same instances through the view.
void drawShadowedFrame(const std::function<void()>& queueScene, bool castersInMap,
                       const CameraView& view);

// The mean colour (red, green, blue, each 0 to 255) of the 3 x 3 window
// pixels around a point of the world, as the game's camera last looked at
// it, and the mean of the three: its brightness.
std::array<float, 3> colourAt(const Vector3& point);
float brightnessAt(const Vector3& point);

#endif

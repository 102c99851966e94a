#ifndef TESTS_SHADOW_STAGE_H
#define TESTS_SHADOW_STAGE_H

#include <functional>  // the test's own scene

#include "engine/Vector3.h"  // points of the world

// The frame's shadow stage as the game runs it, with the test's scene in
// place of the world's: renders into the lighting's shadow map, from the
// sun, the instances that queueCasters adds to the emptied render queue
// (none when it adds none), and leaves the window's frame buffer bound.
void drawShadowStage(const std::function<void()>& queueCasters);

// The final stage's lit models, through the camera set up before: the
// instances that queueScene adds to the emptied render queue, drawn in the
// light with the shadow map looked up at their places.
void drawLitStage(const std::function<void()>& queueScene);

// The mean brightness (0 to 255) of the 3 x 3 window pixels around a point
// of the world, as the game's camera last looked at it.
float brightnessAt(const Vector3& point);

#endif

/*
 * Renders test scenes through the game's two lighting stages and reads the window's pixels back.
 * The shadow stage fills the sun's shadow map from the queued casters, and the lit stage draws the
 * queued scene through the camera with that map looked up. drawShadowedFrame runs the shadow stage
 * first because the lit stage reads the map it leaves. Call startLightingAt before either stage so
 * that the sun is placed. colourAt projects a world point with the camera matrices of the last
 * frame and averages the pixels around it.
 */
#include "ShadowStage.h"

#include <GL/glew.h>  // the matrix stack, the viewport
#include <GL/glu.h>   // gluProject

#include <cstdint>  // pixel bytes
#include <vector>   // pixels

#include "GlTestContext.h"  // the window's pixels
#include "engine/Engine.h"  // the renderer
#include "game/Game.h"      // the lighting

void drawShadowStage(const std::function<void()>& queueCasters) {
    Lighting& lighting = game.lighting;
    // The matrix pushed below is popped before endShadowPass, so the sun's view does not stay on
    // the stack after the shadow stage.
    lighting.beginShadowPass(Lighting::kShadowMap);
    glLoadIdentity();
    lighting.setShadowViewport(Lighting::kShadowMap);
    engine.renderer.beginFrame();
    lighting.setShadowProjection(Lighting::kShadowMap);
    glPushMatrix();
    lighting.setShadowView(Lighting::kShadowMap);
    // Emptying the queue first drops instances left over from earlier draws, so only what
    // queueCasters adds reaches the shadow map.
    engine.renderer.clearQueue();
    queueCasters();
    // drawLitStage renders its queue with 0 instead of 1.
    engine.renderer.renderModels(1);
    glPopMatrix();
    lighting.endShadowPass();
}

void startLightingAt(float dayTime, float dayLength) {
    Lighting& lighting = game.lighting;
    // Assigning a default Lighting drops any state left by an earlier test before init runs on it.
    lighting = Lighting();
    lighting.init();
    lighting.dayTime = dayTime;
    // The sun's direction is copied component by component into the lighting's three-float array.
    const Vector3 sun = Lighting::sunDirectionAt(dayTime, dayLength);
    lighting.sunDirection[0] = sun.x;
    lighting.sunDirection[1] = sun.y;
    lighting.sunDirection[2] = sun.z;
}

void drawLitStage(const std::function<void()>& queueScene) {
    Lighting& lighting = game.lighting;
    // The texture matrix is set before the models are drawn so that their shadow-map lookups use
    // it.
    lighting.setShadowTextureMatrix();
    engine.renderer.clearQueue();
    queueScene();
    lighting.apply();
    engine.renderer.renderModels(0);
    lighting.disable();
}

void drawShadowedFrame(const std::function<void()>& queueScene, bool castersInMap,
                       const CameraView& view) {
    // When castersInMap is false the shadow stage still runs with an empty queue, so the map holds
    // no casters while the lit stage stays the same.
    drawShadowStage([&] {
        if (castersInMap) {
            queueScene();
        }
    });
    // The frame is begun again because the shadow stage left the window's frame buffer bound, and
    // the camera for the lit stage is set after that.
    engine.renderer.beginFrame();
    game.camera.setPerspective(45.0f, 1.0f, 0.1f, view.farPlane);
    game.camera.lookAt(view.target, view.offset, view.up);
    drawLitStage(queueScene);
}

std::array<float, 3> colourAt(const Vector3& point) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double modelview[16];
    double projection[16];
    for (int k = 0; k < 16; ++k) {
        modelview[k] = game.camera.modelview.m[k];
        projection[k] = game.camera.projection.m[k];
    }
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // gluProject takes double matrices, so the camera's float matrices are copied first. x and y
    // come out in window pixels counted from the viewport's bottom left.
    gluProject(point.x, point.y, point.z, modelview, projection, viewport, &x, &y, &z);
    const std::vector<uint8_t> rgba =
        GlTestContext::readPixels(static_cast<int>(x) - 1, static_cast<int>(y) - 1, 3, 3);
    std::array<float, 3> sum = {0.0f, 0.0f, 0.0f};
    for (size_t k = 0; k < rgba.size(); k += 4) {
        for (size_t c = 0; c < 3; ++c) {
            // Each pixel adds a ninth of each channel, so the sum is the mean, and the alpha byte
            // at k + 3 is skipped. For example, nine pixels with red 90 give a red of 90.
            sum[c] += rgba[k + c] / 9.0f;
        }
    }
    return sum;
}

float brightnessAt(const Vector3& point) {
    const std::array<float, 3> colour = colourAt(point);
    return (colour[0] + colour[1] + colour[2]) / 3.0f;
}

#include "ShadowStage.h"

#include <GL/glew.h>  // the matrix stack

#include "engine/Engine.h"  // the renderer
#include "game/Game.h"      // the lighting

void drawShadowStage(const std::function<void()>& queueCasters) {
    Lighting& lighting = game.lighting;
    lighting.beginShadowPass(Lighting::kShadowMap);
    glLoadIdentity();
    lighting.setShadowViewport(Lighting::kShadowMap);
    engine.renderer.beginFrame();
    lighting.setShadowProjection(Lighting::kShadowMap);
    glPushMatrix();
    lighting.setShadowView(Lighting::kShadowMap);
    engine.renderer.clearQueue();
    queueCasters();
    engine.renderer.renderModels(1);
    glPopMatrix();
    lighting.endShadowPass();
}

void drawLitStage(const std::function<void()>& queueScene) {
    Lighting& lighting = game.lighting;
    lighting.setShadowTextureMatrix();
    engine.renderer.clearQueue();
    queueScene();
    lighting.apply();
    engine.renderer.renderModels(0);
    lighting.disable();
}

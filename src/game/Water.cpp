#include "game/Water.h"

#include <GL/glew.h>  // frame buffers, clip planes, texture generation; must precede the other GL headers

#include <cstdio>  // the wave parameter's text

#include "engine/Engine.h"  // settings, logger, textures, shaders
#include "game/Game.h"      // the camera's matrices and perspective

namespace {

const int kWaveParameter = 3;  // the fourth parameter line of the water shader
// First images of the targets, shown until the passes first run (they do
// not run while the ball is in the middle of the city, where it starts): a
// hazy sky to mirror and deep water to look into. The refraction pass clears
// to the same deep water, so whatever it clips away reads as depth.
const GLfloat kFirstReflection[4] = {0.58f, 0.70f, 0.82f, 1.0f};
const GLfloat kDeepWater[4] = {0.06f, 0.16f, 0.19f, 1.0f};

void clearTarget(const GLfloat colour[4]) {
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
}

// The pass's own viewport covers the whole target, whatever size the window
// has now, so that the screen maps onto the whole target.
void openPass(unsigned int framebuffer, int width, int height) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glPushAttrib(GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, width, height);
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
    targetWidth = settings.getInt("window_width");
    targetHeight = settings.getInt("window_height");
    waveTime = 0.0;

    reflectionFramebuffer =
        makeTarget("ReflectionMap", reflectionTexture, "... Framebuffer error: Reflection Map");
    clearTarget(kFirstReflection);
    refractionFramebuffer =
        makeTarget("RefractionMap", refractionTexture, "... Framebuffer error: Refraction Map");
    clearTarget(kDeepWater);
    // Back to the window: a frame that draws no water pass must not draw
    // into a target.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    // The shader names both targets, which exist by now.
    shaderName = settings.getString("water_shader");
    engine.shaderManager.getShader(shaderName);
    engine.textureManager.getTexture("waves.jpg");

    surface = makeSurface(static_cast<float>(waterHeight));
    reflectionPlane[3] = -waterHeight;
}

unsigned int Water::makeTarget(const char* textureName, Texture*& texture, const char* message) {
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    GLuint depthBuffer = 0;
    glGenRenderbuffersEXT(1, &depthBuffer);

    TextureManager& textures = engine.textureManager;
    textures.createEmptyTexture(textureName);
    texture = textures.getTexture(textureName);
    // Bound directly, with the bind cache told, so that a later bind of
    // whatever was bound before is not skipped.
    glBindTexture(GL_TEXTURE_2D, texture->id);
    Texture::lastBoundId = texture->id;
    texture->mipmapped = false;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, targetWidth, targetHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              texture->id, 0);

    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthBuffer);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, targetWidth, targetHeight);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 depthBuffer);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);

    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
        engine.logger.logMessage(message);
    }
    return framebuffer;
}

std::unique_ptr<GeometryBuffer> Water::makeSurface(float height) {
    auto quad = std::make_unique<GeometryBuffer>();
    quad->vertexCount = 4;
    quad->triangleCount = 2;
    quad->vertices = {0, height, -kExtent, 0, height, 0, kExtent, height, 0, kExtent, height, -kExtent};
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

void Water::beginReflection() {
    openPass(reflectionFramebuffer, targetWidth, targetHeight);
    // The mirrored view reverses the winding of every triangle.
    glFrontFace(GL_CW);
}

void Water::endReflection() {
    glFrontFace(GL_CCW);
    closePass();
}

void Water::beginRefraction() {
    openPass(refractionFramebuffer, targetWidth, targetHeight);
    glClearColor(kDeepWater[0], kDeepWater[1], kDeepWater[2], kDeepWater[3]);
}

void Water::endRefraction() {
    closePass();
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

void Water::render() {
    glPushAttrib(GL_TEXTURE_BIT);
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

#include "game/Skybox.h"

#include <GL/glew.h>  // client arrays and immediate quads; must precede the other GL headers

#include <algorithm>  // std::clamp

#include "engine/Engine.h"  // textures, models, log
#include "game/Game.h"      // the lighting's clock

namespace {

// The plane in which the sun and the moon move: the sun's path of the
// lighting, turned about the vertical.
const float kPathTurn = 45.0f;
// Sun and moon stand this far out from the viewer, inside the domes.
const float kBodyDistance = 9.0f;
const float kSunHalfSize = 1.6f;
const float kMoonHalfSize = 0.8f;

void setUpShine(Texture* texture) {
    texture->bind();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace

void Skybox::init() {
    engine.logger.logMessage("Initiating Skybox");
    TextureManager& textures = engine.textureManager;
    moonTexture = textures.getTexture("skybox/moon.png");
    sunTexture = textures.getTexture("skybox/sun.png");
    dayDome = engine.modelManager.getModel("skydome_day.fbx");
    nightDome = engine.modelManager.getModel("skydome_night.fbx");
    shineTexture = textures.getTexture("shine_s2.bmp");
    setUpShine(shineTexture);
    shineTexture2 = textures.getTexture("shine.bmp");
    setUpShine(shineTexture2);
}

float Skybox::dayWeight(float dayTime, float dayLength, float dayPhase, float dawnLength) {
    const bool day = dayPhase == 0.0f;
    if (dawnLength <= 0.0f || dayTime <= dayLength - dawnLength) {
        return day ? 1.0f : 0.0f;
    }
    const float left = std::clamp((dayLength - dayTime) / dawnLength, 0.0f, 1.0f);
    return day ? left : 1.0f - left;
}

void Skybox::render() {
    const Lighting& clock = game.lighting;
    // The reflection pass draws the sky mirrored, which turns its faces
    // away; seen from inside, every face is one to show.
    const bool culling = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const float weight =
        dayWeight(clock.dayTime, clock.dayLength, clock.dayPhase, clock.dawnLength);
    // The night dome fades over the day dome, which needs blending; with
    // blending off (F9) it covers the day dome in every phase. A dome that
    // cannot show is not drawn: each covers the whole screen.
    const bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    if (blending && weight > 0.0f) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        drawDome(*dayDome);
    }
    if (!blending || weight < 1.0f) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f - weight);
        drawDome(*nightDome);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    glPushMatrix();
    Matrix plane;
    plane.setRotationY(kPathTurn);
    Matrix rise;
    rise.setRotationZ(Lighting::pathFraction(clock.dayTime, clock.dayLength) * 180.0f +
                      clock.dayPhase * 180.0f);
    glMultMatrixf(plane.multiply(rise).m);
    moonTexture->bind();
    drawMoon();
    sunTexture->bind();
    drawSun();
    glPopMatrix();
    glDepthMask(GL_TRUE);
    if (culling) {
        glEnable(GL_CULL_FACE);
    }
}

void Skybox::drawDome(const Model& dome) {
    for (const GeometryBuffer& part : dome.buffers) {
        engine.textureManager.getTexture(part.textureName)->bind();
        glNormalPointer(GL_FLOAT, 0, part.normals.data());
        glTexCoordPointer(2, GL_FLOAT, 0, part.texCoords.data());
        glVertexPointer(3, GL_FLOAT, 0, part.vertices.data());
        glDrawElements(GL_TRIANGLES, part.triangleCount * 3, GL_UNSIGNED_INT, part.indices.data());
    }
}

// Both quads face the viewer at the origin (counter-clockwise seen from it).
void Skybox::drawMoon() {
    const float x = -kBodyDistance;
    const float s = kMoonHalfSize;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x, -s, s);
    glTexCoord2f(1, 0);
    glVertex3f(x, -s, -s);
    glTexCoord2f(1, 1);
    glVertex3f(x, s, -s);
    glTexCoord2f(0, 1);
    glVertex3f(x, s, s);
    glEnd();
}

void Skybox::drawSun() {
    const float x = kBodyDistance;
    const float s = kSunHalfSize;
    glBegin(GL_QUADS);
    glTexCoord2f(1, 1);
    glVertex3f(x, s, s);
    glTexCoord2f(0, 1);
    glVertex3f(x, s, -s);
    glTexCoord2f(0, 0);
    glVertex3f(x, -s, -s);
    glTexCoord2f(1, 0);
    glVertex3f(x, -s, s);
    glEnd();
}

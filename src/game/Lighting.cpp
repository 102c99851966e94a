#include "game/Lighting.h"

#include <GL/glew.h>  // frame buffers and depth textures; must precede the other GL headers
#include <GL/glu.h>   // gluLookAt

#include <algorithm>  // std::clamp, std::min
#include <cmath>      // std::round
#include <limits>     // no ground: the lowest height there is

#include "engine/Engine.h"  // settings, timer, textures, frustum, the shaders' clock, log
#include "engine/Model.h"   // the bounds of queued casters
#include "game/Game.h"      // the ball and the camera's view

namespace {

// The light is a point this far from the middle of the map along the sun's
// direction: far enough to light the whole world from one side.
const float kLightDistance = 10000.0f;
const float kLightCentreX = 400.0f;
const float kLightCentreZ = -400.0f;
// The plane the sun moves in, turned about the vertical.
const float kSunPlaneTurn = 45.0f;
const float kStartOfDay = 0.25f;  // of dayLength
// The specular colour is the diffuse colour over its base share.
const float kDiffuseShare = 0.7f;
// Depth bias against the shadow map shadowing its own surfaces.
const float kPolygonOffsetFactor = 4.0f;
const float kPolygonOffsetUnits = 20.0f;
const double kShadowNear = 0.1;
// Below this length a vector (the light's up, the view's level direction)
// has no direction of its own.
const float kNoDirection = 1.0e-6f;
// The largest shadow map a player would ask for: its depth texture holds
// 64 MB, and one of 16384 texels a side took gigabytes and minutes to
// start under a software renderer.
const int kLargestShadowMap = 4096;

float setting(const char* key) {
    return static_cast<float>(engine.settingManager.getFloat(key));
}

bool isShadowMap(int shadowMap) {
    return shadowMap == Lighting::kShadowMap;
}

}  // namespace

void Lighting::init() {
    engine.logger.logMessage("Initiating Lighting");
    dayLength = setting("DayLength");
    dawnLength = setting("DawnLength");
    if (dayLength <= 0.0f) {
        engine.logger.logMessage("... DayLength is not above 0: the light stands still overhead, "
                                 "in the full light of day");
        // A day without length has no dawn to blend from.
        dawnLength = 0.0f;
    }
    resetClock();
    engine.shaderManager.setDayClock(&dayTime, &dayPhase);

    glEnable(GL_LIGHT0);
    // Replaced by the first update.
    sunDirection[0] = 500.0f;
    sunDirection[1] = 500.0f;
    sunDirection[2] = -500.0f;
    sunDirection[3] = 1.0f;
    // The current vertex colour stands for the material.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);

    shadowMapWidth = shadowMapSide(engine.settingManager.getFloat("SM1Resolution"),
                                   largestShadowMap());
    shadowMapHeight = shadowMapWidth;
    createShadowMap();
}

int Lighting::largestShadowMap() {
    GLint texture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::min({kLargestShadowMap, static_cast<int>(texture), static_cast<int>(viewport[0]),
                     static_cast<int>(viewport[1])});
}

int Lighting::shadowMapSide(double resolution, int largest) {
    const char* text = engine.settingManager.getString("SM1Resolution");
    if (resolution < 1.0) {
        engine.logger.logMessage("... SM1Resolution %s is below 1 texel: the world is drawn "
                                 "without shadows",
                                 text);
        return 0;
    }
    if (resolution >= largest + 1.0) {
        engine.logger.logMessage("... SM1Resolution %s is above %d texels, the largest shadow "
                                 "map here: the map is %d x %d",
                                 text, largest, largest, largest);
        return largest;
    }
    return static_cast<int>(resolution);
}

void Lighting::createShadowMap() {
    glGenFramebuffersEXT(1, &shadowFramebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, shadowFramebuffer);
    engine.textureManager.createEmptyTexture(kShadowMapName);
    shadowTexture = engine.textureManager.getTexture(kShadowMapName);
    // Only level 0 is ever rendered: a mipmap filter (F4) would read levels
    // that hold no depths and shadow the distant ground.
    shadowTexture->mipmapped = false;
    shadowTexture->bind();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapWidth, shadowMapHeight, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glGenerateMipmapEXT(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The bind above went through a cache that does not know the texture
    // unit: the shaders' first bind of the map to unit 1 would be skipped.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture->id);
    glActiveTexture(GL_TEXTURE0);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                              shadowTexture->id, 0);
    glReadBuffer(GL_NONE);
    glDrawBuffer(GL_NONE);
    shadowMapUsable =
        glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    // Back to the window at once, so that nothing drawn before the first
    // shadow pass lands in the shadow map.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (!shadowMapUsable) {
        // A map without texels was said already.
        if (shadowMapWidth > 0) {
            engine.logger.logMessage("... Framebuffer error: Shadow Map 1");
        }
        clearShadowTexture();
    }
}

void Lighting::clearShadowTexture() const {
    const float farthest = 1.0f;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 &farthest);
}

void Lighting::update() {
    advanceClock(static_cast<float>(engine.timer.getFrameTime()));
    const Vector3 sun = sunDirectionAt(dayTime, dayLength);
    sunDirection[0] = sun.x;
    sunDirection[1] = sun.y;
    sunDirection[2] = sun.z;
}

void Lighting::resetClock() {
    dayTime = dayLength * kStartOfDay;
    dayPhase = 0.0f;
}

void Lighting::advanceClock(float seconds) {
    if (dayLength <= 0.0f) {
        return;
    }
    dayTime += seconds;
    if (dayTime > dayLength) {
        dayTime -= dayLength;
        dayPhase = 1.0f - dayPhase;
    }
}

Vector3 Lighting::sunDirectionAt(float time, float length) {
    Matrix plane;
    plane.setRotationY(kSunPlaneTurn);
    Matrix rise;
    rise.setRotationZ(pathFraction(time, length) * 180.0f);
    Vector3 direction = plane.multiply(rise).transformPoint(Vector3(1, 0, 0));
    direction.normalize();
    return direction;
}

float Lighting::pathFraction(float time, float length) {
    return length > 0.0f ? time / length : 0.5f;
}

void Lighting::lightColours(float ambient[4], float diffuseOut[4]) const {
    float a[3] = {1.0f, 1.0f, 1.0f};
    float d[3] = {1.0f, 1.0f, 1.0f};
    if (dayPhase != 0.0f) {
        const float night[3] = {setting("NightFactorR"), setting("NightFactorG"),
                                setting("NightFactorB")};
        for (int c = 0; c < 3; ++c) {
            a[c] = night[c];
            d[c] = night[c];
        }
    }
    // Without a dawn there is no blend; a clock still catching up past the
    // end of the period stays at the turn (f = 0).
    float f = 1.0f;
    if (dawnLength > 0.0f && dayTime < dawnLength) {
        f = dayTime / dawnLength;
    } else if (dawnLength > 0.0f && dayTime > dayLength - dawnLength) {
        f = (dayLength - dayTime) / dawnLength;
    }
    f = std::clamp(f, 0.0f, 1.0f);
    if (f < 1.0f) {
        const float dawn[3] = {setting("DawnFactorR"), setting("DawnFactorG"),
                               setting("DawnFactorB")};
        for (int c = 0; c < 3; ++c) {
            a[c] = (1.0f - f) * dawn[c] + f * a[c];
            d[c] = f * ((1.0f - f) * dawn[c] + f * d[c]);
        }
    }
    for (int c = 0; c < 3; ++c) {
        ambient[c] = ambientBase[c] * a[c];
        diffuseOut[c] = diffuseBase[c] * d[c];
    }
    ambient[3] = ambientBase[3];
    diffuseOut[3] = diffuseBase[3];
}

void Lighting::apply() {
    glEnable(GL_LIGHTING);
    float ambient[4];
    lightColours(ambient, diffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    const float position[4] = {sunDirection[0] * kLightDistance + kLightCentreX,
                               sunDirection[1] * kLightDistance,
                               sunDirection[2] * kLightDistance + kLightCentreZ, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    const float specular[4] = {diffuse[0] / kDiffuseShare, diffuse[1] / kDiffuseShare,
                               diffuse[2] / kDiffuseShare, diffuse[3]};
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
}

void Lighting::disable() {
    glDisable(GL_LIGHTING);
}

void Lighting::beginShadowPass(int shadowMap) {
    if (!isShadowMap(shadowMap)) {
        return;
    }
    // An incomplete frame buffer would only raise GL errors: the pass then
    // draws into the window, which the final pass clears.
    if (shadowMapUsable) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, shadowFramebuffer);
    }
    glPushAttrib(GL_VIEWPORT_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kPolygonOffsetFactor, kPolygonOffsetUnits);
    glShadeModel(GL_FLAT);
}

void Lighting::setShadowViewport(int shadowMap) {
    if (isShadowMap(shadowMap)) {
        glViewport(0, 0, shadowMapWidth, shadowMapHeight);
    }
}

void Lighting::setShadowProjection(int shadowMap) {
    if (!isShadowMap(shadowMap)) {
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double size = engine.settingManager.getFloat("SM1Size");
    // The pass culls with the box the map covers: a pyramid from the light
    // would queue much that lies beside the map and miss casters near it.
    engine.frustum.setOrthographic(static_cast<float>(size), static_cast<float>(size),
                                   static_cast<float>(kShadowNear), setting("SM1FarPlane"));
    glOrtho(-size, size, -size, size, kShadowNear, engine.frustum.farDist);
    glMatrixMode(GL_MODELVIEW);
    glGetFloatv(GL_PROJECTION_MATRIX, lightProjection.m);
}

void Lighting::setShadowView(int shadowMap) {
    if (!isShadowMap(shadowMap)) {
        return;
    }
    const Vector3 ball = game.prince.getPosition();
    Vector3 offset(sunDirection[0], sunDirection[1], sunDirection[2]);
    offset.normalize();
    offset *= setting("SM1Distance");
    const Vector3 up = lightUp(offset, ball);
    const float halfSize = setting("SM1Size");
    Vector3 target = shadowFitted ? shadowFocus(fittedEye, fittedDirection, ball.y, halfSize) : ball;
    if (shadowMapWidth > 0) {
        target = snapToTexels(target, offset, up, 2.0f * halfSize / shadowMapWidth);
    }
    const Vector3 eye = target + offset;
    // The shadow pass culls from the light.
    engine.frustum.setCamera(eye, target, up);
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
    glGetFloatv(GL_MODELVIEW_MATRIX, lightView.m);
}

void Lighting::fitShadowToView(const Frustum& view) {
    shadowFitted = true;
    fittedEye = view.position;
    fittedDirection = view.Z;
}

Vector3 Lighting::shadowFocus(const Vector3& eye, const Vector3& viewDirection, float height,
                              float halfSize) {
    const Vector3 below(eye.x, height, eye.z);
    Vector3 ahead(viewDirection.x, 0.0f, viewDirection.z);
    if (ahead.length() < kNoDirection) {
        return below;
    }
    ahead.normalize();
    return below + ahead * (kShadowAhead * halfSize);
}

Vector3 Lighting::snapToTexels(const Vector3& point, const Vector3& towardsLight, const Vector3& up,
                               float texel) {
    Vector3 across = (towardsLight * -1.0f).cross(up);
    if (texel <= 0.0f || across.length() < kNoDirection) {
        return point;
    }
    across.normalize();
    Vector3 upward = across.cross(towardsLight * -1.0f);
    upward.normalize();
    const auto snapped = [texel](float along) { return std::round(along / texel) * texel; };
    const float x = point.dot(across);
    const float y = point.dot(upward);
    return point + across * (snapped(x) - x) + upward * (snapped(y) - y);
}

Vector3 Lighting::lightUp(const Vector3& offset, const Vector3& target) {
    Vector3 away = offset - target;
    away.normalize();
    Vector3 up = away.cross(Vector3(0, 0, -1));
    if (up.length() < kNoDirection) {
        // The sun's direction is never parallel to the x axis, so this up
        // never runs along the view.
        return Vector3(1, 0, 0);
    }
    up.normalize();
    return up;
}

void Lighting::setAsideCastersOutOfView(const Frustum& view) const {
    // Without ground no height stops a shadow.
    float lowestGround = game.terrain.cells.empty() ? std::numeric_limits<float>::lowest()
                                                    : std::numeric_limits<float>::max();
    for (const TerrainCell& cell : game.terrain.cells) {
        lowestGround = std::min(lowestGround, cell.bounds.min.y);
    }
    const Vector3 sun(sunDirection[0], sunDirection[1], sunDirection[2]);
    // Beyond the depth the map covers no shadow is drawn.
    const float longestShadow = setting("SM1FarPlane");
    engine.renderer.setAsideInstances([&](Model& model, const Matrix& placement) {
        const BoundingVolume* bounds = model.getBoundingVolume();
        return shadowReachesView(view, sun, placement.transformPoint(bounds->center),
                                 bounds->radius * placement.largestScale(), lowestGround,
                                 longestShadow);
    });
}

bool Lighting::shadowReachesView(const Frustum& view, const Vector3& sun, const Vector3& centre,
                                 float radius, float lowestGround, float longestShadow) {
    const float drop = centre.y + radius - lowestGround;
    float length = longestShadow;
    if (drop <= 0.0f) {
        length = 0.0f;
    } else if (sun.y * longestShadow > drop) {
        length = drop / sun.y;
    }
    return view.sweptSphereReaches(centre, centre - sun * length, radius);
}

void Lighting::endShadowPass() {
    glShadeModel(GL_SMOOTH);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPopAttrib();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void Lighting::setShadowTextureMatrix() {
    setShadowTextureMatrix(game.camera.modelview);
}

void Lighting::setShadowTextureMatrix(const Matrix& view) {
    glActiveTexture(GL_TEXTURE1);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(0.5f, 0.5f, 0.5f);
    glScalef(0.5f, 0.5f, 0.5f);
    glMultMatrixf(lightProjection.m);
    glMultMatrixf(lightView.m);
    Matrix eyeToWorld = view;
    eyeToWorld.invert();
    glMultMatrixf(eyeToWorld.m);
    glMatrixMode(GL_MODELVIEW);
    glActiveTexture(GL_TEXTURE0);
}

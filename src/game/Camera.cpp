/*
 * Places the eye behind the ball each frame, pulled in when a broad obstacle blocks the view and
 * tilted by an extra pitch, rise, when that gains distance. In editor mode, keys fly the target
 * instead, and the eye, at full zoom distance, is kept above the ground. update sets target, rise
 * and distance; apply then builds the view from them and updates the engine frustum. rotation
 * (pitch, yaw) steers flight and the editor ray, while eyeRotation (pitch plus rise) places the
 * eye, so updateRotation must follow any change to pitch, yaw or rise.
 */
#include "game/Camera.h"

#include <GL/glew.h>      // matrices and state; must precede the other GL headers
#include <GL/freeglut.h>  // the editor's wire sphere
#include <GL/glu.h>       // gluLookAt, gluPerspective

#include <algorithm>  // std::max, std::min

#include "engine/Engine.h"  // settings, key state, frustum, timer, ray casts
#include "game/Game.h"      // the mode and the ball

namespace {

const float kStartDistance = 10.0f;
const float kStartPitch = -20.0f;
const float kStartYaw = 180.0f;
const float kLowestPitch = -89.0f;
const float kNearPlane = 0.1f;
// An obstacle pulls the eye to this share of its distance from the ball.
const float kObstacleShare = 0.9f;
// The editor's ground marker: a ray straight down from high above the target.
const float kMarkerRayHeight = 1000.0f;
const float kMarkerRadius = 0.5f;
const int kMarkerSlices = 20;

// The physics engine's answer when a ray meets nothing.
bool isNoHit(const Vector3& hit) {
    return hit.x == 0.0f && hit.y == 0.0f && hit.z == 0.0f;
}

bool inEditorMode() {
    return game.stateManager.mode == GameMode::Editor;
}

float frameTime() {
    return static_cast<float>(engine.timer.getFrameTime());
}

}  // namespace

Camera::Camera()
    : target(0, 0, 0), baseDirection(0, 0, 0), up(0, 0, 0), forward(0, 0, 0), side(0, 0, 0),
      eye(0, 0, 0) {}

void Camera::init() {
    engine.logger.logMessage("Initiating Camera");
    desiredDistance = kStartDistance;
    distance = kStartDistance;
    pitch = kStartPitch;
    yaw = kStartYaw;
    rise = 0.0f;
    baseDirection = Vector3(0, 0, -1);
    // baseDirection, turned by pitch and yaw, points from the target toward the eye.
    baseDirection.normalize();
    target = Vector3(0, 0, 0);
    up = Vector3(0, 1, 0);
    updateRotation();
    SettingManager& settings = engine.settingManager;
    setWindowSize(engine.renderer.getWindowWidth(), engine.renderer.getWindowHeight());
    viewAngle = static_cast<float>(settings.getFloat("view_angle"));
    nearPlane = kNearPlane;
    farPlane = static_cast<float>(settings.getFloat("farplane"));
}

void Camera::update() {
    const Vector3 ball = game.prince.getPosition();
    if (inEditorMode()) {
        // In the editor the target moves by keys and stops following the ball, but the ball still
        // anchors the editor ray.
        flyTarget();
    } else {
        target = ball;
    }
    if (engine.inputState.isKeyDown("+")) {
        zoomIn();
    }
    if (engine.inputState.isKeyDown("-")) {
        zoomOut();
    }
    if (inEditorMode()) {
        placeEditorEye(ball);
    } else {
        placeEyeBehind(ball);
    }
}

void Camera::placeEditorEye(const Vector3& ball) {
    // The ray is cast in the editor too, where the eye ignores it.
    Vector3 towardsEye = rotation.transformPoint(baseDirection);
    towardsEye.normalize();
    engine.physicEngine.raycast(ball + towardsEye * kBallClearance, towardsEye);
    rise = 0.0f;
    updateRotation();
    distance = desiredDistance;
    // Must follow the distance update, since it rebuilds the eye from target, eyeRotation and
    // distance.
    keepEyeAboveGround();
}

void Camera::placeEyeBehind(const Vector3& ball) {
    const auto clearAt = [this, &ball](float viewPitch) { return clearDistanceAt(ball, viewPitch); };
    // Rise is chosen for the desired distance and eased over time first; distance is then measured
    // at the eased pitch, so it reacts at once while the tilt settles.
    rise = settleRise(rise, wantedRise(pitch, desiredDistance, clearAt), frameTime());
    updateRotation();
    // Measured at the pitch eyeRotation now uses, so the distance matches the eye actually placed.
    distance = clearAt(pitch + rise);
}

float Camera::clearDistanceAt(const Vector3& ball, float viewPitch) const {
    Vector3 towardsEye = rotationAt(viewPitch).transformPoint(baseDirection);
    towardsEye.normalize();
    Vector3 across = up.cross(towardsEye);
    // Looking nearly straight up or down, up x towardsEye nearly vanishes and side is used
    // instead.
    if (across.length() < 1e-3f) {
        across = side;
    }
    across.normalize();
    Vector3 upward = towardsEye.cross(across);
    upward.normalize();
    // Five parallel rays: one through the ball, and one kRaySpread to each side, above and below
    // it.
    const Vector3 offsets[5] = {Vector3(0, 0, 0), across * kRaySpread, across * -kRaySpread,
                                upward * kRaySpread, upward * -kRaySpread};
    float hits[5];
    for (int i = 0; i < 5; ++i) {
        const Vector3 from = ball + offsets[i];
        Vector3 point(0, 0, 0);
        const bool hit =
            engine.physicEngine.raycastHit(from + towardsEye * kBallClearance, towardsEye, point);
        // Stored as distance along the view line from each ray's own origin, so offset rays
        // compare with the centre one; -1 marks a miss.
        hits[i] = hit ? (point - from).dot(towardsEye) : -1.0f;
    }
    const float along = broadObstacle(hits);
    // Fewer than four stopped rays count as no broad obstacle and keep the desired distance.
    if (along < 0.0f) {
        return desiredDistance;
    }
    // Example: an obstacle 5 along the line with desired 10 gives 0.9 times 5 = 4.5, raised to
    // kBallClearance if that is larger.
    return obstructedDistance(ball, ball + towardsEye * along, desiredDistance);
}

float Camera::broadObstacle(const float (&hits)[5]) {
    int stopped = 0;
    float farthest = -1.0f;
    float secondFarthest = -1.0f;
    for (const float hit : hits) {
        if (hit < 0.0f) {
            continue;
        }
        ++stopped;
        if (hit > farthest) {
            secondFarthest = farthest;
            farthest = hit;
        } else if (hit > secondFarthest) {
            secondFarthest = hit;
        }
    }
    // Of the four nearest, the farthest: with all five stopped that is the
    // second farthest of them.
    if (stopped == 5) {
        // Example: hits 3, 4, 5, 6, 7 give 6, so one ray reaching deeper than the rest is ignored.
        return secondFarthest;
    }
    // Example: hits 3, -1, 4, 5, 6 give 6; with three or fewer stopped the result is -1.
    return stopped == 4 ? farthest : -1.0f;
}

float Camera::wantedRise(float fromPitch, float desired,
                         const std::function<float(float)>& keptAt) {
    float bestRise = 0.0f;
    float bestDistance = -1.0f;
    // Tries rises 0, -kRiseStep, -2 kRiseStep and so on, until one keeps the desired distance or
    // pitch reaches kSteepestRise.
    for (float tried = 0.0f;; tried -= kRiseStep) {
        const float viewPitch = std::max(fromPitch + tried, kSteepestRise);
        // If fromPitch is already below kSteepestRise, the difference is positive and clamps to 0,
        // so only the current pitch is tried.
        const float candidate = std::min(viewPitch - fromPitch, 0.0f);
        const float kept = keptAt(fromPitch + candidate);
        if (kept >= desired) {
            return candidate;
        }
        if (kept > bestDistance) {
            bestDistance = kept;
            bestRise = candidate;
        }
        if (viewPitch <= kSteepestRise) {
            return bestRise;
        }
    }
}

float Camera::settleRise(float current, float wanted, float seconds) {
    // Tilting further applies at once; easing back toward 0 gains at most kSettleSpeed degrees per
    // second of frame time.
    if (wanted <= current) {
        return wanted;
    }
    return std::min(wanted, current + kSettleSpeed * seconds);
}

void Camera::keepEyeAboveGround() {
    const Vector3 eyeAt = target + eyeRotation.transformPoint(baseDirection * distance);
    const Vector3 down(0, -1, 0);
    // Above the ground a ray down from the eye meets it; inside it, or below
    // it, the ray meets nothing.
    if (!isNoHit(engine.physicEngine.raycast(eyeAt, down))) {
        return;
    }
    const Vector3 top =
        engine.physicEngine.raycast(Vector3(eyeAt.x, kMarkerRayHeight, eyeAt.z), down);
    // Off the edge of the world there is no ground to stay above.
    if (isNoHit(top)) {
        return;
    }
    // Raises the target so the eye sits kEditorGroundClearance above the ground top: a top at 2
    // and an eye at 0.5 add 2.5 plus the clearance.
    target.y += top.y + kEditorGroundClearance - eyeAt.y;
}

void Camera::flyTarget() {
    const InputState& keys = engine.inputState;
    // along points toward the eye, so w moves away from it; kFlightSpeed is per second of frame
    // time.
    const Vector3 along = rotation.transformPoint(baseDirection * (frameTime() * kFlightSpeed));
    const Vector3 sideways = side * (frameTime() * kFlightSpeed);
    if (keys.isKeyDown("w")) {
        target -= along;
    }
    if (keys.isKeyDown("s")) {
        target += along;
    }
    if (keys.isKeyDown("a")) {
        target += sideways;
    }
    if (keys.isKeyDown("d")) {
        target -= sideways;
    }
}

float Camera::obstructedDistance(const Vector3& ball, const Vector3& hit, float desired) {
    if (isNoHit(hit)) {
        return desired;
    }
    const float clear = std::max(kObstacleShare * (ball - hit).length(), kBallClearance);
    return std::min(clear, desired);
}

void Camera::apply() {
    // lookAt turns the offset by eyeRotation, so rise changes the drawn eye but not flight or the
    // editor ray.
    lookAt(target, baseDirection * distance, up);
    if (inEditorMode()) {
        drawGroundMarker();
    }
}

Frustum Camera::viewVolume() const {
    Frustum volume;
    // A separate frustum built from the current values, leaving engine.frustum alone; only its
    // enabled flag is copied over.
    volume.setPerspective(viewAngle, aspect, nearPlane, farPlane);
    volume.setCamera(target + eyeRotation.transformPoint(baseDirection * distance), target, up);
    volume.enabled = engine.frustum.enabled;
    return volume;
}

void Camera::drawGroundMarker() const {
    const Vector3 ground =
        engine.physicEngine.raycast(Vector3(target.x, kMarkerRayHeight, target.z), Vector3(0, -1, 0));
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 0.0f, 0.0f);
    glPushMatrix();
    glTranslatef(ground.x, ground.y, ground.z);
    glutWireSphere(kMarkerRadius, kMarkerSlices, kMarkerSlices);
    glPopMatrix();
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

void Camera::lookAt(Vector3 lookTarget, Vector3 offset, Vector3 lookUp) {
    // eye is kept for getEye; gluLookAt multiplies the current matrix, which is then read back
    // into modelview.
    eye = lookTarget + eyeRotation.transformPoint(offset);
    engine.frustum.setCamera(eye, lookTarget, lookUp);
    gluLookAt(eye.x, eye.y, eye.z, lookTarget.x, lookTarget.y, lookTarget.z, lookUp.x, lookUp.y,
              lookUp.z);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.m);
}

void Camera::skyView() {
    // Only the view direction matters for the sky, so the eye sits at the origin and looks from
    // the eye toward the target.
    eye = Vector3(0, 0, 0);
    const Vector3 view = eyeRotation.transformPoint(baseDirection) * -1.0f;
    gluLookAt(0, 0, 0, view.x, view.y, view.z, up.x, up.y, up.z);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.m);
}

void Camera::setPerspective(float angle, float ratio, float nearDistance, float farDistance) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(angle, ratio, nearDistance, farDistance);
    engine.frustum.setPerspective(angle, ratio, nearDistance, farDistance);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glGetFloatv(GL_PROJECTION_MATRIX, projection.m);
}

void Camera::applyPerspective() {
    setPerspective(viewAngle, aspect, nearPlane, farPlane);
}

void Camera::setViewport() {
    glViewport(0, 0, windowWidth, windowHeight);
}

void Camera::resizeWindow(int width, int height) {
    if (width >= 1 && height >= 1) {
        setWindowSize(width, height);
    }
}

void Camera::setWindowSize(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    aspect = static_cast<float>(width) / static_cast<float>(height);
}

void Camera::updateRotation() {
    Matrix aroundY;
    aroundY.setRotationY(-yaw);
    rotation = rotationAt(pitch);
    eyeRotation = rotationAt(pitch + rise);
    // forward and side ignore pitch: both lie in the ground plane, turned only by yaw.
    forward = aroundY.transformPoint(Vector3(0, 0, 1));
    side = up.cross(forward);
}

Matrix Camera::rotationAt(float viewPitch) const {
    Matrix aroundX;
    aroundX.setRotationX(-viewPitch);
    Matrix aroundY;
    aroundY.setRotationY(-yaw);
    return aroundY.multiply(aroundX);
}

void Camera::addPitch(float degrees) {
    const float limit = inEditorMode() ? kEditorPitchLimit : kGamePitchLimit;
    // Example: pitch -85 with -10 ends at -89; a step into a limit already reached, or a zero
    // step, returns without recomputing the rotations.
    if (degrees < 0.0f && pitch > kLowestPitch) {
        pitch = std::max(pitch + degrees, kLowestPitch);
    } else if (degrees > 0.0f && pitch < limit) {
        pitch = std::min(pitch + degrees, limit);
    } else {
        return;
    }
    updateRotation();
}

void Camera::addYaw(float degrees) {
    yaw += degrees;
    updateRotation();
}

void Camera::zoomIn() {
    desiredDistance = std::max(desiredDistance - kZoomSpeed * frameTime(), kMinDistance);
}

void Camera::zoomOut() {
    desiredDistance = std::min(desiredDistance + kZoomSpeed * frameTime(), kMaxDistance);
}

Vector3 Camera::getEye() const {
    return eye;
}

Vector3 Camera::getTarget() const {
    return target;
}

Vector3 Camera::getForward() const {
    return forward;
}

Vector3 Camera::getSide() const {
    return side;
}

#ifndef GAME_CAMERA_H
#define GAME_CAMERA_H

#include <functional>  // the distance kept at a pitch

#include "engine/Frustum.h"  // the view volume ahead of the look-at
#include "engine/Matrix.h"   // rotation and the read-back GL matrices
#include "engine/Vector3.h"  // target, eye and axes

// Orbits a target point at a zoomable distance, turned by pitch and yaw. In
// game mode the target is the ball; where something broad stands between
// ball and eye (a wall, a house, the ground below a raised view) the eye
// first rises over it, and only what it cannot rise over pulls it in; thin
// things (posts, bars, rails) do neither. In editor mode the target flies
// freely and a red sphere marks the ground below it. Sets the GL projection and view of each pass,
// hands its placement to the frustum and keeps the matrices it set for the
// lighting and the water.
class Camera {
public:
    static constexpr float kMinDistance = 2.0f;
    static constexpr float kMaxDistance = 15.0f;
    static constexpr float kZoomSpeed = 3.0f;    // units per second
    static constexpr float kFlightSpeed = 50.0f;  // editor target, units per second
    static constexpr float kGamePitchLimit = 45.0f;
    static constexpr float kEditorPitchLimit = 89.0f;
    // The ray towards the eye starts this far out of the ball's centre, and
    // an obstacle never pulls the eye nearer than this.
    static constexpr float kBallClearance = 0.6f;
    // The editor's eye stays at least this far above the ground.
    static constexpr float kEditorGroundClearance = 0.5f;
    // The eye rises over an obstacle in steps of this many degrees of pitch,
    // looking down at most this steeply, and settles back by this many
    // degrees a second once the way is clear.
    static constexpr float kRiseStep = 10.0f;
    static constexpr float kSteepestRise = -80.0f;
    static constexpr float kSettleSpeed = 60.0f;
    // The rays that look for obstacles run this far apart from the one
    // through the middle: up, down, left and right of it. An obstacle
    // counts when it stops all but one of the five rays.
    static constexpr float kRaySpread = 0.35f;

    Matrix projection;  // read back after each setPerspective
    Matrix modelview;   // read back after each look-at
    Vector3 target;
    Vector3 baseDirection;  // from the target to the eye before rotation
    Vector3 up;
    Vector3 forward;  // horizontal viewing direction
    Vector3 side;     // horizontal, to the left of the view
    Vector3 eye;      // of the last look-at; the origin after skyView
    float desiredDistance = 0.0f;
    float distance = 0.0f;
    float pitch = 0.0f;  // degrees; negative looks down
    float yaw = 0.0f;    // degrees, never wrapped
    Matrix rotation;     // RotY(-yaw) x RotX(-pitch)
    // Degrees added to the pitch where the eye rose over an obstacle (0 or
    // below), and the rotation that places the eye with it.
    float rise = 0.0f;
    Matrix eyeRotation;
    float viewAngle = 0.0f;
    float aspect = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    int windowWidth = 0;
    int windowHeight = 0;

    // Identity matrices and zero vectors; init gives the real values.
    Camera();

    // Distance 10 behind and 20 degrees above the target, looking along -z
    // turned by a yaw of 180; projection from the settings, viewport and
    // aspect ratio from the window's size as the renderer knows it.
    void init();

    // Once per update of a running world: editor flight or following the
    // ball, the zoom keys, then the obstruction test: the eye rises over a
    // broad obstacle at once and settles back gently, and whatever still
    // stands in its way pulls it in.
    void update();

    // Look-at for the current pass; in editor mode also the ground marker.
    void apply();
    // eye := target + rotation x offset; sets the frustum and the GL view
    // and reads the modelview matrix back.
    void lookAt(Vector3 lookTarget, Vector3 offset, Vector3 lookUp);
    // The volume the next apply will look into, with culling on or off as
    // the engine's frustum has it: passes drawn before the camera is applied
    // cull against it. No GL.
    Frustum viewVolume() const;
    // A view from the origin in the viewing direction, for the sky.
    void skyView();
    // Sets the GL projection and the frustum's, leaves the modelview matrix
    // selected and at identity, and reads the projection back.
    void setPerspective(float angle, float ratio, float nearDistance, float farDistance);
    void applyPerspective();
    // The viewport over the whole window as it is now.
    void setViewport();
    // The window now has this size: the viewport and the aspect ratio follow
    // it. A size below 1 (a minimised window) leaves both as they are.
    void resizeWindow(int width, int height);

    // Rebuilds rotation, forward, side and the eye's rotation from pitch,
    // rise and yaw.
    void updateRotation();
    // Turns the view up (positive) or down by the degrees, as far as the
    // limits allow: -89 going down, 45 (89 in editor mode) going up. A
    // pitch beyond a limit (left over from the editor) may move back
    // towards it but not further out.
    void addPitch(float degrees);
    void addYaw(float degrees);
    // Zoom by 3 units per second of frame time, between 2 and 15.
    void zoomIn();
    void zoomOut();

    Vector3 getEye() const;
    Vector3 getTarget() const;
    Vector3 getForward() const;
    Vector3 getSide() const;

    // The eye distance when the ray from the ball towards the eye met
    // something at hit ((0, 0, 0): nothing): 0.9 of the way to the hit, not
    // nearer than 0.6, and never farther than desired.
    static float obstructedDistance(const Vector3& ball, const Vector3& hit, float desired);
    // How far along the rays an obstacle stands, from the distances at
    // which each of the five rays met something (a negative one met
    // nothing): where all but one are stopped, the farthest of those; a
    // negative result when fewer are.
    static float broadObstacle(const float (&hits)[5]);
    // The rise to aim at: the least, in steps towards kSteepestRise, at
    // which the eye keeps its whole distance by keptAt (the distance the
    // eye keeps at a pitch); where none does, the one that keeps the most,
    // the least rise of those.
    static float wantedRise(float fromPitch, float desired, const std::function<float(float)>& keptAt);
    // The rise after a frame of the seconds: up to the wanted one at once,
    // back down towards it by kSettleSpeed a second.
    static float settleRise(float current, float wanted, float seconds);

private:
    void setWindowSize(int width, int height);
    // The rotation of a view at the pitch and the camera's yaw.
    Matrix rotationAt(float viewPitch) const;
    // The distance the eye keeps from the ball at the pitch: the desired
    // one, or less where a broad obstacle stands in the way.
    float clearDistanceAt(const Vector3& ball, float viewPitch) const;
    // Moves the editor's target with the held keys "w", "s", "a" and "d".
    void flyTarget();
    // The editor's eye: at the desired distance, out of the ground.
    void placeEditorEye(const Vector3& ball);
    // The player's eye behind the ball: risen over what it can rise over,
    // pulled in by what it cannot.
    void placeEyeBehind(const Vector3& ball);
    // Lifts the editor's target when its eye has gone into the ground, where
    // the ground's faces turn away from it and the world below the horizon
    // shows nothing: the eye comes back out just above it.
    void keepEyeAboveGround();
    // A red wire sphere where a ray straight down from above the target
    // meets the ground (at the origin when it meets nothing).
    void drawGroundMarker() const;
};

#endif

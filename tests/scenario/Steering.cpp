#include "Steering.h"

#include <algorithm>  // std::min, std::clamp
#include <cmath>      // std::atan2, std::remainder, std::sqrt, std::lround

#include "ScenarioGame.h"  // frames, keys and the mouse
#include "game/Game.h"     // the camera
#include "game/entities/BaseEntity.h"  // what is pushed

namespace {

// Keys the steering holds now, so that each is pressed and released once
// per change, as a finger does.
struct HeldKeys {
    bool w = false;
    bool a = false;
    bool s = false;
    bool d = false;
    bool q = false;
};

HeldKeys held;

void hold(bool& down, unsigned char key, bool wanted) {
    if (wanted && !down) {
        ScenarioGame::press(key);
    } else if (!wanted && down) {
        ScenarioGame::release(key);
    }
    down = wanted;
}

Vector3 flat(Vector3 v) {
    v.y = 0.0f;
    return v;
}

// Speed at which the ball should be going with the distance left to a point
// where it must stop: braking takes it from 9 to 1 unit per second within
// about two units.
float approachSpeed(float distance, float reach) {
    const float beyondReach = std::max(0.0f, distance - 0.5f * reach);
    return std::min(Steering::kTopSpeed, 2.5f * beyondReach);
}

// Turns the camera a little towards the way to the point, as a player keeps
// the view ahead of the ball; near the point the view is left alone, so
// that it does not swing round when the ball passes over it.
void lookTowards(const Vector3& way) {
    const float kNoTurnWithin = 2.5f;
    const float kDegreesPerFrame = 4.0f;
    if (way.length() < kNoTurnWithin) {
        return;
    }
    const float wanted = std::atan2(-way.x, way.z) * 180.0f / 3.14159265f;
    const float turn = std::remainder(wanted - game.camera.yaw, 360.0f);
    const int pixels = static_cast<int>(std::lround(std::clamp(turn, -kDegreesPerFrame, kDegreesPerFrame)));
    if (pixels != 0) {
        ScenarioGame::moveMouse(pixels);
    }
}

// Holds the keys that bring the ball's velocity towards the wanted one, as
// seen from the camera: W and S along the view, A and D across it, and Q
// when the ball is much too fast.
void steer(const Vector3& target, float wantedSpeed) {
    const Vector3 ball = ScenarioGame::ballPosition();
    const Vector3 way = flat(target - ball);
    lookTowards(way);
    Vector3 forward = flat(ball - game.camera.getEye());
    if (forward.length() < 1e-3f) {
        forward = game.camera.getForward();
    }
    forward.normalize();
    const Vector3 side(forward.z, 0.0f, -forward.x);  // left of the view
    Vector3 wanted = way;
    if (wanted.length() > 1e-4f) {
        wanted.normalize();
    }
    wanted = wanted * wantedSpeed;
    const Vector3 velocity = flat(ScenarioGame::ballVelocity());
    const Vector3 error = wanted - velocity;
    const float kDeadZone = 0.4f;
    const float ahead = error.dot(forward);
    const float across = error.dot(side);
    hold(held.w, 'w', ahead > kDeadZone);
    hold(held.s, 's', ahead < -kDeadZone);
    hold(held.a, 'a', across > kDeadZone);
    hold(held.d, 'd', across < -kDeadZone);
    hold(held.q, 'q', velocity.length() > wantedSpeed + 1.5f);
}

}  // namespace

float Steering::distanceTo(const Vector3& point) {
    return flat(point - ScenarioGame::ballPosition()).length();
}

void Steering::pushTowards(const Vector3& target, float speed) {
    steer(target, speed);
    ScenarioGame::frames(1);
}

void Steering::releaseAll() {
    hold(held.w, 'w', false);
    hold(held.a, 'a', false);
    hold(held.s, 's', false);
    hold(held.d, 'd', false);
    hold(held.q, 'q', false);
}

bool Steering::rollAlong(const std::vector<Vector3>& points, float reach, double seconds) {
    const double end = ScenarioGame::gameTime() + seconds;
    size_t next = 0;
    while (ScenarioGame::gameTime() < end && next < points.size()) {
        const bool last = next + 1 == points.size();
        const float distance = distanceTo(points[next]);
        if (!last && distance <= reach) {
            ++next;
            continue;
        }
        if (last && distance <= reach &&
            flat(ScenarioGame::ballVelocity()).length() < kRestingSpeed) {
            ++next;
            break;
        }
        steer(points[next], last ? approachSpeed(distance, reach) : kTopSpeed);
        ScenarioGame::frames(1);
    }
    releaseAll();
    return next == points.size();
}

bool Steering::pushObjectTo(BaseEntity& object, const Vector3& goal,
                            const std::function<bool()>& done, double seconds) {
    // Where the run-up starts, behind the object; how long one push lasts.
    const float kRunUp = 2.5f;
    const double kPushSeconds = 1.5;
    const float kPushSpeed = 4.0f;
    double pushing = 0.0;
    const double end = ScenarioGame::gameTime() + seconds;
    while (ScenarioGame::gameTime() < end) {
        if (done()) {
            releaseAll();
            return true;
        }
        const Vector3 thing = flat(object.getPosition());
        const Vector3 ball = flat(ScenarioGame::ballPosition());
        Vector3 ahead = flat(goal) - thing;
        ahead.normalize();
        if (pushing > 0.0) {
            // Through the object: the push ends when it has gone or the ball
            // has lost it.
            steer(thing + ahead * 3.0f, kPushSpeed);
            pushing -= ScenarioGame::lastFrameSeconds();
            if ((ball - thing).length() >= 3.0f) {
                pushing = 0.0;
            }
        } else {
            const Vector3 runUp = thing - ahead * kRunUp;
            const Vector3 fromThing = ball - thing;
            const Vector3 across(ahead.z, 0.0f, -ahead.x);
            // A ball beside or in front of the object goes round it, not
            // through it, to a point beside it far enough behind for the
            // run-up to follow.
            const float sideOf = fromThing.dot(across) >= 0.0f ? 1.0f : -1.0f;
            const Vector3 target =
                fromThing.dot(ahead) > -1.5f ? thing + across * (2.0f * sideOf) - ahead * 2.0f : runUp;
            steer(target, std::min(kPushSpeed, 2.5f * (target - ball).length()));
            const bool still = flat(ScenarioGame::ballVelocity()).length() < 1.5f;
            pushing = ((ball - runUp).length() < 0.5f && still) ? kPushSeconds : 0.0;
        }
        ScenarioGame::frames(1);
    }
    releaseAll();
    return done();
}

bool Steering::rollTo(const Vector3& target, float reach, double seconds) {
    return rollAlong({target}, reach, seconds);
}

#include "ClumsyPlayer.h"

#include <algorithm>  // std::min, std::max, std::clamp
#include <cmath>      // std::atan2, std::cos, std::sin, std::remainder, std::lround
#include <utility>    // std::move

#include "ScenarioGame.h"              // frames, keys and the mouse
#include "game/Game.h"                 // the camera
#include "game/entities/BaseEntity.h"  // what is pushed

namespace {

const float kDegrees = 3.14159265f / 180.0f;
// Below this the ball counts as resting.
const float kRestingSpeed = 0.5f;
// Units per second it aims at on open ground; nearer a stop it slows.
const float kCruisingSpeed = 7.0f;
const float kCreepingSpeed = 1.5f;
// How far off the view may point from the way before the player swings it.
const float kTurnTolerance = 35.0f;
// The most a swing of the mouse moves in one frame, in pixels (degrees).
const int kSwingPerFrame = 12;
// How much of a speed error the keys answer, in units per second: a person
// holds W for a way roughly ahead and reaches for A or D only when the ball
// drifts well off it.
const float kAheadDeadZone = 1.0f;
const float kSideDeadZone = 2.5f;

Vector3 flat(Vector3 v) {
    v.y = 0.0f;
    return v;
}

float groundDistance(const Vector3& a, const Vector3& b) {
    return flat(a - b).length();
}

// The way turned about the vertical by degrees.
Vector3 turned(const Vector3& way, float degrees) {
    const float c = std::cos(degrees * kDegrees);
    const float s = std::sin(degrees * kDegrees);
    return Vector3(c * way.x + s * way.z, 0.0f, -s * way.x + c * way.z);
}

// The camera yaw, in degrees, that looks along the way.
float yawAlong(const Vector3& way) {
    return std::atan2(-way.x, way.z) / kDegrees;
}

}  // namespace

ClumsyPlayer::ClumsyPlayer(uint32_t seed) : random(seed) {}

ClumsyPlayer::~ClumsyPlayer() {
    releaseAll();
}

void ClumsyPlayer::drawFrames(bool drawnFrames) {
    drawn = drawnFrames;
}

void ClumsyPlayer::knowTheWay(Way way) {
    knownWay = std::move(way);
}

Vector3 ClumsyPlayer::nextOnTheWay(const Vector3& target) const {
    return knownWay ? knownWay(ScenarioGame::ballPosition(), target) : target;
}

float ClumsyPlayer::uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

void ClumsyPlayer::hold(bool& down, unsigned char key, bool wanted) {
    if (wanted && !down) {
        ScenarioGame::press(key);
    } else if (!wanted && down) {
        ScenarioGame::release(key);
    }
    down = wanted;
}

void ClumsyPlayer::releaseAll() {
    hold(w, 'w', false);
    hold(a, 'a', false);
    hold(s, 's', false);
    hold(d, 'd', false);
    hold(q, 'q', false);
    swingLeft = 0;
}

bool ClumsyPlayer::backsOff(const Vector3& ball, const Intent& intent) {
    const double now = ScenarioGame::gameTime();
    const Vector3 heading = nextOnTheWay(intent.towards);
    const float distance = groundDistance(heading, ball);
    // A new place to head for, or nearer to it, or not wanting to move: the
    // wait starts afresh.
    const bool elsewhere = groundDistance(heading, headingFor) > 1.0f;
    const bool rolling = flat(ScenarioGame::ballVelocity()).length() > kRestingSpeed;
    if (elsewhere || rolling || distance < closest - kStuckDistance || intent.speed < 1.0f) {
        headingFor = heading;
        closest = distance;
        stuckSince = now;
        return false;
    }
    if (now - stuckSince < kStuckSeconds) {
        return false;
    }
    closest = distance;
    stuckSince = now;
    hold(w, 'w', false);
    hold(a, 'a', false);
    hold(d, 'd', false);
    hold(q, 'q', false);
    hold(s, 's', true);
    nextLook = now + uniform(0.6f, 1.0f);
    return true;
}

void ClumsyPlayer::look(const Intent& intent) {
    const Vector3 ball = ScenarioGame::ballPosition();
    if (backsOff(ball, intent)) {
        return;
    }
    const Vector3 velocity = flat(ScenarioGame::ballVelocity());
    Vector3 way = flat(nextOnTheWay(intent.towards) - ball);
    if (way.length() > 1e-4f) {
        way.normalize();
    }
    const Vector3 aimed = turned(way, uniform(-kAimError, kAimError));

    const float turn = std::remainder(yawAlong(aimed) - game.camera.yaw, 360.0f);
    if (std::abs(turn) > kTurnTolerance) {
        swingLeft = static_cast<int>(std::lround(turn * uniform(0.6f, 1.2f)));
    }

    // The keys answer the view as it stands now, before the swing.
    const Vector3 forward = game.camera.getForward();
    const Vector3 side = game.camera.getSide();
    const Vector3 error = aimed * intent.speed - velocity;
    const float ahead = error.dot(forward);
    const float across = error.dot(side);
    hold(w, 'w', ahead > kAheadDeadZone);
    hold(s, 's', ahead < -kAheadDeadZone);
    hold(a, 'a', across > kSideDeadZone);
    hold(d, 'd', across < -kSideDeadZone);
    hold(q, 'q', velocity.length() > intent.speed + 1.0f);
    nextLook = ScenarioGame::gameTime() + uniform(kShortestHold, kLongestHold);
}

void ClumsyPlayer::frame() {
    if (swingLeft != 0) {
        const int stroke = std::clamp(swingLeft, -kSwingPerFrame, kSwingPerFrame);
        ScenarioGame::moveMouse(stroke);
        swingLeft -= stroke;
    }
    if (drawn) {
        ScenarioGame::frames(1);
    } else {
        ScenarioGame::playWithoutDrawing(0.0);
    }
}

bool ClumsyPlayer::rollAlong(const std::vector<Vector3>& points, float reach, double seconds) {
    const double end = ScenarioGame::gameTime() + seconds;
    size_t next = 0;
    nextLook = 0.0;
    while (ScenarioGame::gameTime() < end && next < points.size()) {
        if (ScenarioGame::gameTime() >= nextLook) {
            const Vector3 ball = ScenarioGame::ballPosition();
            const float distance = groundDistance(points[next], ball);
            const bool last = next + 1 == points.size();
            if (!last && distance <= reach) {
                ++next;
                continue;
            }
            if (last && distance <= reach && flat(ScenarioGame::ballVelocity()).length() < kRestingSpeed) {
                ++next;
                break;
            }
            // Slower the nearer the stop, but never too slow to get there.
            const float speed = last ? std::clamp(2.0f * (distance - 0.5f * reach), kCreepingSpeed, kCruisingSpeed)
                                     : kCruisingSpeed;
            look({points[next], speed});
        }
        frame();
    }
    releaseAll();
    return next == points.size();
}

bool ClumsyPlayer::rollTo(const Vector3& target, float reach, double seconds) {
    return rollAlong({target}, reach, seconds);
}

bool ClumsyPlayer::pushObjectTo(BaseEntity& object, const Vector3& goal,
                                const std::function<bool()>& done, double seconds) {
    // The run-up starts this far behind the object; a push lasts a while
    // and ends early once the ball has lost the object.
    const float kRunUp = 2.5f;
    const float kLost = 3.0f;
    const float kPushSpeed = 5.0f;
    const double end = ScenarioGame::gameTime() + seconds;
    double pushUntil = 0.0;
    nextLook = 0.0;
    while (ScenarioGame::gameTime() < end) {
        if (done()) {
            releaseAll();
            return true;
        }
        if (ScenarioGame::gameTime() >= nextLook) {
            const Vector3 thing = flat(object.getPosition());
            const Vector3 ball = flat(ScenarioGame::ballPosition());
            Vector3 ahead = flat(goal) - thing;
            ahead.normalize();
            const double now = ScenarioGame::gameTime();
            if (now < pushUntil && groundDistance(ball, thing) < kLost) {
                look({thing + ahead * 3.0f, kPushSpeed});
            } else {
                pushUntil = 0.0;
                const Vector3 runUp = thing - ahead * kRunUp;
                const Vector3 fromThing = ball - thing;
                const Vector3 across(ahead.z, 0.0f, -ahead.x);
                // Beside or in front of the object it goes round, not through.
                const float sideOf = fromThing.dot(across) >= 0.0f ? 1.0f : -1.0f;
                const bool behind = fromThing.dot(ahead) <= -1.5f;
                const Vector3 target = behind ? runUp : thing + across * (2.0f * sideOf) - ahead * 2.0f;
                const float distance = groundDistance(target, ball);
                const bool ready = behind && distance < 0.8f &&
                                   flat(ScenarioGame::ballVelocity()).length() < 2.0f;
                if (ready) {
                    pushUntil = now + uniform(0.6f, 1.5f);
                    look({thing + ahead * 3.0f, kPushSpeed});
                } else {
                    look({target, std::min(kPushSpeed, 2.0f * distance)});
                }
            }
        }
        frame();
    }
    releaseAll();
    return done();
}

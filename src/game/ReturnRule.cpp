/*
 * init sets the start, the reach and the stillness timer; mustReturn, called each frame, checks
 * straying before resting.
 */
#include "game/ReturnRule.h"

void ReturnRule::init(const Vector3& startAt, float maxReach) {
    start = startAt;
    // A reach that is no number fails the comparison and becomes 0, so active() is false.
    reach = maxReach > 0.0f ? maxReach : 0.0f;
    stillFor = 0.0f;
}

bool ReturnRule::active() const {
    return reach > 0.0f;
}

bool ReturnRule::mustReturn(const Vector3& at, float speed, float seconds) {
    if (!active()) {
        return false;
    }
    Vector3 away = at - start;
    // Only the distance over the ground counts; height is ignored.
    away.y = 0.0f;
    const float distance = away.length();
    // Not (distance <= reach): a place that is no number strays too.
    if (!(distance <= reach)) {
        stillFor = 0.0f;
        return true;
    }
    if (speed >= kStillSpeed || distance < kAwayFromStart) {
        stillFor = 0.0f;
        return false;
    }
    stillFor += seconds;
    if (stillFor < kRestSeconds) {
        return false;
    }
    stillFor = 0.0f;
    return true;
}

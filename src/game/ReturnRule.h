#ifndef GAME_RETURNRULE_H
#define GAME_RETURNRULE_H

#include "engine/Vector3.h"  // where the object started and lies

// Decides when an object that the player must bring somewhere goes back to
// where it started, so that it can never be lost: when it has strayed
// farther than its reach from there on the ground, or has lain still away
// from there for kRestSeconds. Pure logic: the caller moves the object.
class ReturnRule {
public:
    static constexpr float kRestSeconds = 45.0f;
    // Slower than this (units per second) the object counts as lying still;
    // nearer than kAwayFromStart to its start it counts as at its start.
    static constexpr float kStillSpeed = 0.1f;
    static constexpr float kAwayFromStart = 1.0f;

    // The rule for an object that starts at start and may stray as far as
    // reach; a reach of 0 or less, or one that is no number, never returns
    // it.
    void init(const Vector3& startAt, float reach);
    // Whether the rule can ever return the object.
    bool active() const;
    // One frame of the seconds in which the object lay at the point and
    // moved at the speed: true when it must go back now, after which the
    // rule counts afresh.
    bool mustReturn(const Vector3& at, float speed, float seconds);

    Vector3 start = Vector3(0, 0, 0);
    float reach = 0.0f;
    float stillFor = 0.0f;  // seconds it has lain still away from its start
};

#endif

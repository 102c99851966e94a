#ifndef TESTS_STEERING_H
#define TESTS_STEERING_H

#include <functional>  // when a push is done
#include <vector>      // route points

#include "engine/Vector3.h"  // points on the ground

class BaseEntity;

// Rolls the ball as a player does, through the input callbacks only: the
// mouse keeps the camera looking the way the ball should go, and W, A, S, D
// and Q are held by where the next point lies as seen from the camera, read
// from the ball's and the camera's positions. Points are compared on the
// ground (x and z); their y is not used.
class Steering {
public:
    // Units per second of the ball on open stretches.
    static constexpr float kTopSpeed = 9.0f;
    // Below this the ball counts as resting.
    static constexpr float kRestingSpeed = 0.5f;

    // Rolls past every point but the last within reach, and comes to rest
    // within reach of the last; false when the seconds ran out first. No
    // key is held afterwards.
    static bool rollAlong(const std::vector<Vector3>& points, float reach, double seconds);
    static bool rollTo(const Vector3& target, float reach, double seconds);

    // Holds the keys towards the point for one frame, aiming at the speed,
    // without stopping there; the caller decides when it is reached.
    static void pushTowards(const Vector3& target, float speed = kTopSpeed);
    // Pushes the object (a ball on the ground) towards the goal as a player
    // does: gets behind it, clear of it, then rolls through it towards the
    // goal, and again, until done holds; false when the seconds ran out
    // first. No key is held afterwards.
    static bool pushObjectTo(BaseEntity& object, const Vector3& goal,
                             const std::function<bool()>& done, double seconds);

    // Lets go of every key the steering holds.
    static void releaseAll();

    // The ground distance from the ball to the point.
    static float distanceTo(const Vector3& point);
};

#endif

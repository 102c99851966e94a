#ifndef TESTS_CLUMSYPLAYER_H
#define TESTS_CLUMSYPLAYER_H

#include <cstdint>     // the seed
#include <functional>  // when a push is done
#include <random>      // aim errors and reaction times
#include <vector>      // route points

#include "engine/Vector3.h"  // points on the ground

class BaseEntity;

// Plays as a new player on a slow machine does, through the input
// callbacks only: looks, then holds keys for a quarter to half a second
// before looking again, aims off by up to kAimError degrees either way,
// and swings the view with the mouse towards where it wants to go in rough
// strokes that overshoot or fall short. It reads the ball's and the
// camera's state only when it looks, so that it reacts late, as a person
// does; pushing against something for a while, it backs off and tries
// again.
// Points are compared on the ground (x and z).
class ClumsyPlayer {
public:
    static constexpr float kAimError = 20.0f;    // degrees, either way
    static constexpr double kShortestHold = 0.25;  // seconds between looks
    static constexpr double kLongestHold = 0.5;
    // Wanting to move, but at rest and not kStuckDistance nearer to where
    // it heads in kStuckSeconds, it backs off.
    static constexpr double kStuckSeconds = 1.5;
    static constexpr float kStuckDistance = 0.3f;

    explicit ClumsyPlayer(uint32_t seed);
    ClumsyPlayer(const ClumsyPlayer&) = delete;
    ClumsyPlayer& operator=(const ClumsyPlayer&) = delete;
    // Lets go of every key.
    ~ClumsyPlayer();

    // Rolls past every point but the last within reach and stops within
    // reach of the last; false when the seconds of game time ran out
    // first. Frames are played without drawing when drawn is false.
    bool rollAlong(const std::vector<Vector3>& points, float reach, double seconds);
    bool rollTo(const Vector3& target, float reach, double seconds);
    // Pushes the object (a ball on the ground) towards the goal: gets behind
    // it, then rolls through it at the goal, again and again, until done
    // holds; false when the seconds ran out first.
    bool pushObjectTo(BaseEntity& object, const Vector3& goal, const std::function<bool()>& done,
                      double seconds);
    // Lets go of every key it holds.
    void releaseAll();
    // Whether the frames it plays are drawn (slower; needed for pictures).
    void drawFrames(bool drawn);
    // What the player knows of the place: from the ball towards a target,
    // the point to head for first (a gateway on the way, say). Without one
    // it heads straight for the target.
    using Way = std::function<Vector3(const Vector3& ball, const Vector3& target)>;
    void knowTheWay(Way way);

private:
    // What it wants until it looks again: where to roll and how fast.
    struct Intent {
        Vector3 towards;
        float speed;
    };

    // Looks at the scene: picks keys for the intent with a fresh aim error
    // and starts a swing of the view, then holds them for a while.
    void look(const Intent& intent);
    // Whether it has got no nearer to where it heads for a while; if so it
    // starts to back off, holding S alone for a moment.
    bool backsOff(const Vector3& ball, const Intent& intent);
    // One frame: the swing goes on, the keys stay as they are.
    void frame();
    void hold(bool& down, unsigned char key, bool wanted);
    float uniform(float low, float high);

    // The point to head for now on the way to the target.
    Vector3 nextOnTheWay(const Vector3& target) const;

    std::mt19937 random;
    Way knownWay;
    bool drawn = false;
    double nextLook = 0.0;  // game time of the next look
    Vector3 headingFor = Vector3(1e9f, 0, 0);
    float closest = 0.0f;  // to headingFor, since stuckSince
    double stuckSince = 0.0;
    int swingLeft = 0;      // mouse pixels still to move in this swing
    bool w = false;
    bool a = false;
    bool s = false;
    bool d = false;
    bool q = false;
};

#endif

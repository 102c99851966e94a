#ifndef TESTS_CAMERAWATCH_H
#define TESTS_CAMERAWATCH_H

#include <string>  // what pulled the eye in
#include <vector>  // the samples

#include "engine/Vector3.h"  // the ball's place

// Watches, frame by frame, how far the camera's eye stands from the ball
// against the distance the player chose, to find the stretches in which
// something keeps the eye glued to the ball.
class CameraWatch {
public:
    // A place on the ground (x from x0 to x1, z from z0 to z1) where walls
    // or roofs pull the eye in by design.
    struct Area {
        float x0;
        float z0;
        float x1;
        float z1;
        bool contains(const Vector3& point) const;
    };

    // The longest run of frames in which the eye was nearer than a third of
    // its chosen distance, outside the areas.
    struct Stretch {
        double seconds = 0.0;
        Vector3 ballAtStart = Vector3(0, 0, 0);
        std::string nearestCharacter;  // within a unit of the eye's ray, if any
    };

    CameraWatch() = default;
    CameraWatch(const CameraWatch&) = delete;
    CameraWatch& operator=(const CameraWatch&) = delete;
    // Stops watching: the frames of later scenarios are not its business.
    ~CameraWatch();

    // From now on, one sample per frame of the scenario.
    void start();
    Stretch longestCloseStretch(const std::vector<Area>& byDesign) const;

    // Turns the camera once round the ball with the mouse, as a player
    // looking about where they must act, a few degrees a frame on the
    // game's clock without drawing; the share of the turn in which the eye
    // stood more than a third of its chosen distance from the ball. No key
    // may be held.
    static float clearShareOfFullTurn();
    // Turns the camera once round the ball at each of a row of pitches from
    // looking steeply down to looking up as far as the game lets it, the
    // ball held at the point on the ground (x, z) as a player holds it there;
    // the share of the sweep in which the eye stood more than a third of its
    // chosen distance from the ball with nothing between them.
    static float clearShareOfSweep(float x, float z);

private:
    struct Sample {
        float distance;
        float desired;
        Vector3 ball;
        std::string character;
    };

    void record();

    std::vector<Sample> samples;
    int observer = 0;  // as the harness numbers it; 0 while not watching
};

#endif

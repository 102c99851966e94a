#ifndef GAME_ENTITIES_MOVINGENTITY_H
#define GAME_ENTITIES_MOVINGENTITY_H

#include <string>  // lines and the reason a line is refused
#include <vector>  // the waypoints and a line's columns

#include "engine/Matrix.h"             // the base placement and the waypoints
#include "game/entities/BaseEntity.h"  // the base class

// A platform or any other object of the "[MOVING_ENTITY]" section that
// glides from waypoint to waypoint, placed relative to its base placement,
// and stands still for a while at each: in a loop, or back and forth for
// "ZIG_ZAG". Its actor is moved with it (kinematic, unless it is a mesh,
// which never falls anyway), and the ball riding on it is carried along by
// the same move, so that it neither slides off nor rolls back as the
// platform starts and stops. It moves only while the player is near; its
// clock runs on regardless, so that it jumps to its due place when the
// player comes back.
class MovingEntity : public BaseEntity {
public:
    // Name, model, physics kind, base placement, mode, glide time, stand
    // time, start time, then one waypoint a column, at least two.
    static constexpr int kLineColumns = 10;
    static constexpr int kFirstWaypointColumn = 8;
    // Beyond this distance from the player the entity stands still.
    static constexpr float kActiveDistance = 100.0f;
    // The ball rides when its middle is above the model's footprint and at
    // most this far above the model's top: resting on it, or just bouncing.
    static constexpr float kRidingHeight = 0.6f;

    // From a "[MOVING_ENTITY]" line that lineFault accepts: loads the model,
    // places it at the base placement and makes its actor there, kinematic.
    explicit MovingEntity(std::string line);

    // Empty when the columns of a line with at least kLineColumns columns
    // make a moving entity whose clock can advance; otherwise why they do
    // not (a glide time of 0 or less, a negative stand time, or a time that
    // is not a finite number).
    static std::string lineFault(const std::vector<std::string>& columns);

    // Advances the clock by the frame time, then, while the player is within
    // kActiveDistance of where the entity stood, places it (and its actor)
    // where the clock says, carrying the ball along when it rides.
    void update() override;

    // Advances the clock by seconds: a phase that ends hands its leftover
    // time to the next, so one long step can pass several phases.
    void advance(double seconds);
    // Where the clock puts the entity: the base placement times the
    // waypoint it stands at, or times the element-by-element blend of the
    // two waypoints it glides between. Before its clock reaches 0 (a
    // negative start time) it stands at the first waypoint.
    Matrix duePlacement() const;

    std::vector<Matrix> waypoints;  // relative to baseMatrix, in visiting order
    Matrix baseMatrix;
    float glideTime = 0.0f;
    float standTime = 0.0f;
    float timer = 0.0f;  // seconds spent in the current phase
    int phase = 0;       // 0 gliding, 1 standing
    int fromIndex = 0;   // the waypoint glided from, or stood at
    int toIndex = 1;     // the waypoint glided to

private:
    // Whether a ball whose middle is at this point, in world space, rides
    // the entity standing at placement.
    bool carries(const Matrix& placement, const Vector3& ball) const;
    // Moves the ball as the entity moved from one placement to the other.
    void carryPlayer(const Matrix& from, const Matrix& to);
};

#endif

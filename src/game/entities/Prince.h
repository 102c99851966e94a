#ifndef GAME_ENTITIES_PRINCE_H
#define GAME_ENTITIES_PRINCE_H

#include <map>     // keys held
#include <string>  // key names

#include "engine/Matrix.h"                  // the save point
#include "engine/Vector3.h"                 // push directions
#include "game/entities/CharacterEntity.h"  // the base class

class InputState;

// The player: a heavy ball rolled with W, A, S and D relative to the
// camera and braked with Q, a body model on top, a save point with a
// turning marker, and the keys and items collected. Put back at its start
// when it leaves the world: below y = 0, above kWorldTop, or beyond the
// ground's square.
class Prince : public CharacterEntity {
public:
    static constexpr float kDensity = 50.0f;
    static constexpr float kRadius = 0.5f;
    static constexpr float kLinearDamping = 0.4f;
    static constexpr float kPushMaxSpeed = 10000.0f;
    static constexpr float kBrakeFactor = 0.9f;  // of the velocity, per update
    static constexpr float kMarkerTurnRate = 60.0f;  // degrees per second of marker clock
    // The world's top: rays that look for the ground start here, and a ball
    // above it has left the world.
    static constexpr float kWorldTop = 5000.0f;

    Prince();

    // Ball and body models, the start placement, the save point there (not
    // yet set by the player), the marker and the ball's actor. A start that
    // cannot be read, or lies below the ground, beside it or far above the
    // world, is logged once and replaced by a place on the ground, so that
    // the ball neither hangs in the sky nor is reset for ever.
    void init();
    // A ball that has left the world is put back at the start, with one log
    // line; the keys push and brake while the game is played in game mode;
    // the marker offers itself to the interaction helper. Does nothing
    // without an actor.
    void update() override;
    // Ball and body, then the turning marker once a save point exists.
    void render() override;

    // The ball's position becomes the save point.
    void setSavePoint();
    // Back to the save point, at rest; nothing before the first save point.
    void respawn();
    // Slows the ball by kBrakeFactor, once per call.
    void brake();

    void addKey(std::string keyName);
    void removeKey(std::string keyName);
    // 1 when held, 0 when given up or never added.
    int hasKey(std::string keyName);
    // Whether the player may use a thing that needs key and that
    // blockingKey shuts: holds key and does not hold blockingKey, where
    // "NO_KEY" stands for no key at all.
    bool meetsKeys(const std::string& key, const std::string& blockingKey);

    // Whether a ball at position is inside the world: from height 0 up to
    // kWorldTop over the ground's square, x from 0 and z from 0 down to
    // -heightmap_width. A position that is not a number is outside.
    static bool isInsideWorld(const Vector3& position);

    // The direction in which the held keys push the ball: "w" forward, else
    // "s" back; "a" to the side, else "d" the other way; flat and of unit
    // length. (0, 0, 0) when the keys give no horizontal direction.
    static Vector3 pushDirection(const Vector3& forward, const Vector3& side,
                                 const InputState& keys);

    bool hasSavePoint = false;  // set by the player, not by init
    // Identity rotation at the ball's saved position, half a unit down.
    Matrix savePoint;
    BaseEntity* savePointMarker = nullptr;  // made by init, never deleted
    std::map<std::string, int> keys;        // 1 held, 0 given up

private:
    // Seconds that turn the marker; advanced by every render.
    static float markerClock;
};

#endif

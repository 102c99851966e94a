#ifndef GAME_ENTITIES_DOORENTITY_H
#define GAME_ENTITIES_DOORENTITY_H

#include <string>  // keys and the image name

#include "engine/Matrix.h"             // the base placement
#include "game/entities/BaseEntity.h"  // the base class

// A door, or any hinged part, that turns about one of its local axes
// between a closed and an open angle at a fixed rate, carrying its
// triangle-mesh actor along, so that the ball is stopped by a closed door
// and passes an open one. The player moves it holding the needed key and
// not the blocking key; a switch moves it without a key test. A door whose
// key is "IMPOSSIBLE" is never offered to the player.
class DoorEntity : public BaseEntity {
public:
    // Columns of a "[DOOR]" line: name, model, base placement, axis ("X",
    // "Y", anything else Z), seconds for a whole turn, closed angle, open
    // angle, key, blocking key, locked image; then optionally sound mode
    // and sound file.
    static constexpr int kLineColumns = 10;
    static constexpr int kSoundColumns = 12;
    static constexpr float kLoopMinDistance = 12.0f;
    static constexpr float kLoopVolume = 0.4f;
    static constexpr float kPlayVolume = 0.5f;
    // What the player is told on moving a door with the interaction key.
    static constexpr const char* kOpeningHint = "It opens.";
    static constexpr const char* kClosingHint = "It closes.";

    // From a "[DOOR]" line of at least kLineColumns columns: loads the model
    // and the locked image, makes the mesh actor at the base placement and
    // stands the door closed.
    explicit DoorEntity(std::string line);

    // Offers the door to the interaction helper, then turns it one frame's
    // step towards its target and places it (and its actor) there. At the
    // end of a turn a "3DLOOP" sound stops.
    void update() override;
    // bySwitch 1 (a switch) skips the key test; a refused player sees the
    // locked image. Otherwise the door turns towards the other end, from
    // where it stands, and its sound plays; the player who moved it is told
    // whether it opens or closes.
    void activate(int bySwitch) override;

    // The base placement turned by angle degrees about the door's axis.
    Matrix turnedBy(float degrees) const;

    Matrix baseMatrix;
    float angle = 0.0f;
    float closedAngle = 0.0f;
    float openAngle = 0.0f;
    int axis = 2;  // 0 X, 1 Y, 2 Z
    float duration = 0.0f;
    int open = 0;  // the end at which it rests or to which it turns
    bool turning = false;
    std::string key;
    std::string blockingKey;
    std::string lockedImage;

private:
    void playSound();
    // Ends the turn at the target angle.
    void endTurn(float target);
};

#endif

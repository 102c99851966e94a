#ifndef GAME_ENTITIES_COLLECTBOXTRIGGERENTITY_H
#define GAME_ENTITIES_COLLECTBOXTRIGGERENTITY_H

#include <string>  // names and keys

#include "engine/Matrix.h"             // the second corner
#include "engine/Vector3.h"            // the box
#include "game/ReturnRule.h"           // when the watched object goes back
#include "game/entities/BaseEntity.h"  // the base class

// An invisible box of the "[COLLECT_BOX_TRIGGER]" section, tested on the
// ground plane only: on every frame in which the watched entity (the
// player's ball for "Prince", else an entity of the world) stands inside it
// and uses remain, it gives the player its key (for "SWITCH": gives and
// takes it back by turns), shows its image and plays "zub_finger.wav". It
// has no model and no actor. A box that waits for an object to be brought
// in may keep that object from being lost: until the box fires, an object
// that strays beyond the return reach from where it lay at the start, or
// lies still away from there for a while, goes back there, and the return
// image is shown.
class CollectBoxTriggerEntity : public BaseEntity {
public:
    // Name, a column that is not read, first corner, second corner, watched
    // entity, return reach and return image ("-" for none), key, action,
    // uses, image.
    static constexpr int kLineColumns = 11;
    static constexpr float kVolume = 0.5f;

    // From a "[COLLECT_BOX_TRIGGER]" line of at least kLineColumns columns.
    explicit CollectBoxTriggerEntity(std::string line);

    // One firing while the watched entity is strictly inside the box in x
    // and z and uses remain; outside it, while uses remain, the return
    // rule. A watched name that names no entity is logged once and the
    // trigger does nothing.
    void update() override;
    // Draws nothing: the box is invisible.
    void render() override;

    // Strictly inside the box in x and z; the height is not tested.
    bool contains(const Vector3& p) const;

    Matrix secondCorner;
    std::string key;
    int uses = 0;  // firings left; a negative count never runs out
    std::string action;
    int given = 0;  // for "SWITCH": 1 while the key is given
    std::string watched;
    Vector3 boxMin = Vector3(0, 0, 0);
    Vector3 boxMax = Vector3(0, 0, 0);
    float returnReach = 0.0f;  // 0: the watched entity never goes back
    std::string returnImage;   // empty: none

private:
    void fire();
    // Puts a watched body back where it lay at the first update when the
    // return rule says so.
    void keepWithinReach(BaseEntity& target);

    bool missingWatchedLogged = false;
    bool returnStarted = false;
    Matrix returnPlacement;
    ReturnRule returnRule;
};

#endif

#ifndef GAME_ENTITIES_COLLECTABLEENTITY_H
#define GAME_ENTITIES_COLLECTABLEENTITY_H

#include <string>  // keys, actions, model and image names

#include "game/entities/BaseEntity.h"  // the base class

// An item that the player uses with the interaction key, a limited number
// of times: most give a key and show an image; a "SWITCH" item gives its key
// and takes it back by turns, showing its second model while the key is
// given; a "REMOVE" item gives its key and moves away to the world origin.
// Once used up it shows its second model, and its empty image when used.
class CollectableEntity : public BaseEntity {
public:
    // Columns of a "[COLLECTABLE]" line: name, first model, second model,
    // physics kind, placement, key, action, uses, collect image, empty
    // image; then optionally sound mode and sound file.
    static constexpr int kLineColumns = 10;
    static constexpr int kSoundColumns = 12;
    static constexpr float kSoundVolume = 1.0f;

    // From a "[COLLECTABLE]" line of at least kLineColumns columns: loads
    // both models and both images, places the item with its actor made at
    // the placement, and makes it interactable. Negative uses never run out.
    explicit CollectableEntity(std::string line);

    // The same for the player and for a switch (bySwitch is not looked at):
    // used up, it shows the empty image; otherwise one use is spent and the
    // action runs.
    void activate(int bySwitch) override;

    std::string key;
    int uses = 0;
    std::string action;
    int given = 0;  // a "SWITCH" item: 1 while its key is given
    std::string collectImage;
    std::string emptyImage;
    std::string firstModel;
    std::string secondModel;
};

#endif

#ifndef GAME_ENTITIES_SWITCHENTITY_H
#define GAME_ENTITIES_SWITCHENTITY_H

#include <string>  // names, models and keys
#include <vector>  // the targets

#include "game/entities/BaseEntity.h"  // the base class

// A lever or button of the "[SWITCH]" section that the player works with
// the interaction key, holding its key and not its blocking key. It
// activates every entity of its target list as a switch does (doors turn
// without their key tests, teleporters fire, collectables give their keys,
// other switches pass it on), swaps its model between off and on and plays
// its sound. A switch activated by another switch needs no key.
class SwitchEntity : public BaseEntity {
public:
    // Name, off model, on model, physics kind, placement, key, blocking
    // key, targets (names separated by ","), refusal image; then sound mode
    // and sound file, both or neither.
    static constexpr int kLineColumns = 9;
    static constexpr int kSoundColumns = 11;
    static constexpr float kVolume = 0.2f;

    // From a "[SWITCH]" line of at least kLineColumns columns: loads both
    // models and the refusal image, places the switch off and makes its
    // actor there.
    explicit SwitchEntity(std::string line);

    // bySwitch 1 (another switch) skips the key test; a refused player sees
    // the refusal image and nothing changes. Otherwise each target's name
    // goes to the log and the target is activated with 1, one after the
    // other; then the switch turns over and sounds. A target list that
    // leads back to a switch still busy with its own targets stops there
    // with one log line; a name that names no entity is passed over.
    void activate(int bySwitch) override;

    int on = 0;
    std::vector<std::string> targets;
    std::string offModel;
    std::string onModel;
    std::string key;
    std::string blockingKey;

private:
    // While the targets run: an activation that comes back here is a loop.
    bool switching = false;
};

#endif

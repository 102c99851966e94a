#ifndef GAME_ENTITIES_PRINCESS_H
#define GAME_ENTITIES_PRINCESS_H

#include "engine/Vector3.h"                 // the direction to the player
#include "game/entities/CharacterEntity.h"  // the base class

// The goal of the game: a character at a fixed place who turns to face the
// player and wins the game when the player acts on her. Her update is that
// of every entity: she offers herself to the interaction helper.
class Princess : public CharacterEntity {
public:
    static constexpr float kDensity = 10.0f;
    static constexpr float kRadius = 0.5f;

    // Models, placement, kinematic sphere, message image; interactable.
    void init();
    // Her sphere (distance 0, never culled), then her body turned towards
    // the player.
    void render() override;
    // The game is won: the state becomes Won (again, in Won) and her
    // message image is shown. bySwitch is not looked at.
    void activate(int bySwitch) override;

    // Her body's heading, degrees about y, for the direction from her to
    // the player (its vertical part included): 0 along +x, about 180 along
    // -x, about +90 along -z and for no direction at all, about -90 along +z.
    // Pi is taken as 3.1415, as every rotation of the game does.
    static float headingTowards(Vector3 toPlayer);
};

#endif

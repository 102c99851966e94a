#ifndef GAME_ENTITIES_PRINCESS_H
#define GAME_ENTITIES_PRINCESS_H

#include "game/entities/CharacterEntity.h"  // the base class

// The goal of the game: a character at a fixed place who turns to face the
// player and wins the game when the player acts on her.
class Princess : public CharacterEntity {
public:
    // Models, placement, kinematic sphere and message image.
    void init();
};

#endif

#ifndef GAME_ENTITIES_NPCENTITY_H
#define GAME_ENTITIES_NPCENTITY_H

#include <string>  // lines and modes

#include "engine/Vector3.h"                 // positions and pushes
#include "game/entities/CharacterEntity.h"  // the base class

// A character of the "[NPCS]" section that moves on its own, by its mode:
// "RANDOM" rolls about, "SCHWARM" gathers around the player, "PLAYER"
// chases the entity "Fussball", "STATIC" stands still (its sphere made
// kinematic); any other word does nothing. With a message image it is
// interactable and shows the image when activated.
class NPCEntity : public CharacterEntity {
public:
    // Name, main model, body model, placement, message image (one
    // character for none), mode.
    static constexpr int kLineColumns = 6;

    // One push of the sphere: force along direction, fading to nothing at
    // maxSpeed.
    struct Push {
        Vector3 direction = Vector3(0, 0, 0);
        float strength = 0.0f;
        float maxSpeed = 0.0f;
    };

    NPCEntity();
    explicit NPCEntity(std::string line);

    // The base update (an interactable NPC offers itself to the interaction
    // helper), then the push of the mode.
    void update() override;
    // Shows the message image, as every entity does.
    void activate(int bySwitch) override;

    std::string getMode();
    // "STATIC" makes an existing sphere kinematic.
    void setMode(std::string word);

    // The push one update of an NPC of this mode gives, at position self,
    // with the player at player and the "Fussball" at ball (null when there
    // is none), force being `PrinceMoveForce`. Random steps draw from the
    // process-wide sequence: one draw for the chance and, only when it
    // hits, one for the angle. False when there is no push this frame.
    static bool choosePush(const std::string& mode, const Vector3& self, const Vector3& player,
                           const Vector3* ball, float force, Push& push);

private:
    std::string mode;
};

#endif

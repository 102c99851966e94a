#ifndef GAME_ENTITYMANAGER_H
#define GAME_ENTITYMANAGER_H

#include <map>     // entities by name
#include <string>  // names and lines
#include <vector>  // the update list and file lines

#include "engine/Matrix.h"   // placements
#include "engine/Vector3.h"  // teleport targets

class BaseEntity;
namespace platform {
class PhysicsActor;
}

// Owns every entity of the world by its unique name: reads them from
// "data/entities.ini", gives models their shader and drawing flags from
// "data/models.ini", files each entity in the terrain and runs the update
// of those that need one every frame. Entities are added only while the
// world is built and never removed.
class EntityManager {
public:
    std::map<std::string, BaseEntity*> entities;
    std::vector<std::string> updateList;  // in registration order

    // Reads both files, builds the city, then names the teleport targets
    // that cannot serve (checkTeleportTargets).
    void init();
    // The update of every entity on the update list, in order.
    void updateAll();
    // Null when no entity has the name.
    BaseEntity* getEntity(std::string name);
    // A name no entity has yet: names shorter than two characters become
    // "Entity"; a taken name gets "_1", "_2" and so on. Registers nothing.
    std::string uniqueName(std::string name);

    // Registers scenery that is never updated: an actor of the physics kind
    // unless it is "NONE"; interactable when the image has two or more
    // characters.
    void addStatic(std::string name, std::string modelName, Matrix world, Matrix local,
                   std::string physicsKind, std::string messageImage);
    // Registers an NPC of a model group: its sphere one unit above the
    // placement (the placement is raised twice by half a unit).
    void addNpc(std::string name, std::string modelName, std::string bodyModelName,
                Matrix placement, std::string messageImage, std::string mode);

    // The city of "data/city.png" over the height image of the setting
    // `heightmap`, with the legend of the game's map manager: every piece a
    // static entity named from the empty name ("Entity", "Entity_1", ...)
    // without a message image.
    void buildCity();

    // The lines of "data/entities.ini": sections choose the class of the
    // lines below them; a line whose model is a model group places the
    // group. Lines that cannot be read are logged with their line number
    // and skipped.
    void readEntities(const std::vector<std::string>& lines);
    // The lines of "data/models.ini": model, shader, then the flags "alpha",
    // "no_shadow", "underwater" and "no_specialtex", each in its own column.
    void readModelSettings(const std::vector<std::string>& lines);
    // One log line for each teleporter and teleport trigger read since the
    // last check whose target puts the ball outside the world or inside a
    // solid body (naming the body): the ball would fall, or be thrown out
    // of it, the moment it arrives. Every body must be in place.
    void checkTeleportTargets();

private:
    // A teleporter or teleport trigger by its entity name, with its line.
    struct TeleportLine {
        std::string name;
        int lineNumber;
    };

    // Registers an entity under its unique name and files it in the
    // terrain; updated is whether it joins the update list.
    void add(BaseEntity* entity, const std::string& requestedName, bool updated);
    void placeModelGroup(const std::string& section, const std::vector<std::string>& columns,
                         int lineNumber);
    // Why a ball put at target could not stay there: "outside the world",
    // "inside" and the body; empty text when it can.
    std::string arrivalFault(const Vector3& target) const;
    // The entity whose actor body is, with its model, or "the ground".
    std::string describeBody(const platform::PhysicsActor* body) const;

    // For each base name, the first suffix that uniqueName has not yet seen
    // taken. Entities are never removed, so every suffix below it is still
    // taken: the search starts there instead of at 1, which keeps the
    // thousands of unnamed city pieces from costing a quadratic search.
    std::map<std::string, int> firstUntriedSuffix;
    std::vector<TeleportLine> teleportLines;  // read and not yet checked
};

#endif

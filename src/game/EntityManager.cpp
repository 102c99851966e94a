/*
 * Fills the world with entities from three sources read in init. These are the tab-separated
 * entity file, whose section headers choose the class for the lines below them; model-group lines
 * placed as statics or NPCs; and the city map's pieces, each handed back by the city builder as a
 * static entity. Every entity goes through add, which gives it a unique name, stores it under that
 * name and registers its x-z position with the terrain. For entities that act each frame, add also
 * appends the name to the list updateAll walks. The model file only sets shaders and flags on
 * models, and teleport targets are checked last, once every body exists.
 */
#include "game/EntityManager.h"

#include <algorithm>  // std::max
#include <utility>    // the bodies by name

#include "engine/Engine.h"                          // files, models, shaders, model groups
#include "engine/SourceLine.h"                      // the line that transform texts come from
#include "game/CityBuilder.h"                       // the pieces of the city map
#include "game/Game.h"                              // the terrain and the map legend
#include "game/entities/BaseEntity.h"               // scenery
#include "game/entities/CollectBoxTriggerEntity.h"  // boxes that give keys
#include "game/entities/CollectableEntity.h"        // items that give keys
#include "game/entities/DoorEntity.h"               // doors and gates
#include "game/entities/MovingEntity.h"             // platforms
#include "game/entities/NPCEntity.h"                // characters
#include "game/entities/PushTriggerEntity.h"        // fans and bumpers
#include "game/entities/SwitchEntity.h"             // levers
#include "game/entities/TeleportTriggerEntity.h"    // pits that put the ball back
#include "game/entities/TeleporterEntity.h"         // pads that move the ball

namespace {

const char kEntityFile[] = "data/entities.ini";
const char kModelFile[] = "data/models.ini";
const char kCityMap[] = "data/city.png";
const char kDataFolder[] = "data/";
const char kUnknownSection[] = "[UNKNOWN]";
const char kNpcSection[] = "[NPCS]";
const char kBaseSection[] = "[BASE]";
const char kDoorSection[] = "[DOOR]";
const char kCollectableSection[] = "[COLLECTABLE]";
const char kTeleporterSection[] = "[TELEPORTER]";
const char kSwitchSection[] = "[SWITCH]";
const char kMovingSection[] = "[MOVING_ENTITY]";
const char kPushTriggerSection[] = "[PUSH_TRIGGER]";
const char kTeleportTriggerSection[] = "[TELEPORT_TRIGGER]";
const char kCollectBoxTriggerSection[] = "[COLLECT_BOX_TRIGGER]";
const char kFallbackName[] = "Entity";
// A model-group line reads up to its message image or mode in column 5.
const size_t kModelGroupColumns = 6;
// An NPC takes its main model from a group's first item and its body
// model from the second.
const size_t kNpcModels = 2;

// The placement that a teleporter or teleport trigger puts the ball at;
// null for every other entity.
const Matrix* teleportTarget(const BaseEntity* entity) {
    // dynamic_cast picks the two classes that carry a targetMatrix, so a non-null result also
    // tells that the entity moves the ball.
    if (const auto* pad = dynamic_cast<const TeleporterEntity*>(entity)) {
        return &pad->targetMatrix;
    }
    if (const auto* pit = dynamic_cast<const TeleportTriggerEntity*>(entity)) {
        return &pit->targetMatrix;
    }
    return nullptr;
}

template <class EntityClass>
BaseEntity* make(const std::string& line) {
    // Each entity parses its own whole line; the manager keeps the raw pointer in its table.
    return new EntityClass(line);
}

// The class of each section of the entity file, with the number of
// columns its lines must have and, for classes whose values can be wrong
// beyond that, the test that says why a line cannot make an entity: the one
// list of known sections.
struct SectionClass {
    const char* section;
    size_t columns;
    BaseEntity* (*make)(const std::string& line);
    std::string (*fault)(const std::vector<std::string>& columns);
};

// Only moving entities have a fault test; for the rest, enough columns is all that is checked
// before construction.
const SectionClass kSectionClasses[] = {
    {kNpcSection, NPCEntity::kLineColumns, make<NPCEntity>, nullptr},
    {kBaseSection, BaseEntity::kLineColumns, make<BaseEntity>, nullptr},
    {kDoorSection, DoorEntity::kLineColumns, make<DoorEntity>, nullptr},
    {kCollectableSection, CollectableEntity::kLineColumns, make<CollectableEntity>, nullptr},
    {kTeleporterSection, TeleporterEntity::kLineColumns, make<TeleporterEntity>, nullptr},
    {kSwitchSection, SwitchEntity::kLineColumns, make<SwitchEntity>, nullptr},
    {kMovingSection, MovingEntity::kLineColumns, make<MovingEntity>, MovingEntity::lineFault},
    {kPushTriggerSection, PushTriggerEntity::kLineColumns, make<PushTriggerEntity>, nullptr},
    {kTeleportTriggerSection, TeleportTriggerEntity::kLineColumns, make<TeleportTriggerEntity>,
     nullptr},
    {kCollectBoxTriggerSection, CollectBoxTriggerEntity::kLineColumns,
     make<CollectBoxTriggerEntity>, nullptr},
};

const SectionClass* classOfSection(const std::string& section) {
    for (const SectionClass& entry : kSectionClasses) {
        // Section names are compared with their brackets, exactly as the header line reads.
        if (section == entry.section) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

void EntityManager::init() {
    engine.logger.logMessage("Initiating Entities");
    readEntities(engine.ioUtility.readLines(kEntityFile));
    readModelSettings(engine.ioUtility.readLines(kModelFile));
    buildCity();
    // Last, so that targets are tested against the bodies of every entity and city piece.
    checkTeleportTargets();
}

void EntityManager::buildCity() {
    SettingManager& settings = engine.settingManager;
    IoUtility& io = engine.ioUtility;
    const std::string heightSetting = settings.getString("heightmap");
    // Used only in the builder's log lines; the load below goes through dataPath.
    const std::string heightFile = kDataFolder + heightSetting;
    // A name that leaves the data folder gives an empty path, logged.
    Image* heights = io.loadImage(io.dataPath(kDataFolder, heightSetting));
    Image* city = io.loadImage(kCityMap);
    CityBuilder::Levels levels;
    levels.mapWidth = static_cast<float>(settings.getFloat("heightmap_width"));
    levels.whiteHeight = static_cast<float>(settings.getFloat("heightmap_height"));
    levels.waterHeight = static_cast<float>(settings.getFloat("water_height"));
    // Each piece becomes a static with an empty requested name, so uniqueName calls the pieces
    // Entity, Entity_1, Entity_2 and so on; they carry no message image and are not updated.
    CityBuilder builder(game.mapManager, [this](const std::string& model, const Matrix& world,
                                                const std::string& physics) {
        addStatic("", model, world, Matrix(), physics, "");
    });
    // A null image is reported by the builder, which then places nothing; the piece count it
    // returns is not used here.
    builder.build(city, heights, levels, kCityMap, heightFile);
    // Both images are freed after the build, whether it placed anything or not.
    for (Image* image : {city, heights}) {
        if (image != nullptr) {
            io.freeImage(image);
        }
    }
}

void EntityManager::readEntities(const std::vector<std::string>& lines) {
    // Lines before the first header fall under [UNKNOWN], which has no class, so only model-group
    // lines there place anything.
    std::string section = kUnknownSection;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int lineNumber = static_cast<int>(i + 1);
        if (line.empty()) {
            continue;
        }
        // Any line starting with '[' becomes the section, known or not, until the next header.
        if (line[0] == '[') {
            section = line;
            if (classOfSection(section) == nullptr) {
                engine.logger.logMessage("... %s, line %d: unknown section %s; only model group "
                                         "lines below it place anything",
                                         kEntityFile, lineNumber, section.c_str());
            }
            continue;
        }
        // Transform texts of the line name it when they cannot be read.
        const SourceLine where(kEntityFile, lineNumber);
        std::vector<std::string> columns;
        StringUtility::split(line, columns, "\t");
        // A line without a second column is skipped silently, since it cannot name a model group.
        if (columns.size() < 2) {
            continue;
        }
        // A model group in column 1 takes precedence over the section's class, in every section.
        if (StringUtility::isModelGroupName(columns[1])) {
            placeModelGroup(section, columns, lineNumber);
            continue;
        }
        const SectionClass* entityClass = classOfSection(section);
        if (entityClass == nullptr) {
            continue;
        }
        // Too few columns is logged and skipped before the entity's class sees the line.
        if (columns.size() < entityClass->columns) {
            engine.logger.logMessage("... %s, line %d: %s needs %d columns, the line has %d; "
                                     "skipped",
                                     kEntityFile, lineNumber, entityClass->section,
                                     static_cast<int>(entityClass->columns),
                                     static_cast<int>(columns.size()));
            continue;
        }
        const std::string fault =
            entityClass->fault == nullptr ? std::string() : entityClass->fault(columns);
        if (!fault.empty()) {
            engine.logger.logMessage("... %s, line %d: %s %s; skipped", kEntityFile, lineNumber,
                                     entityClass->section, fault.c_str());
            continue;
        }
        BaseEntity* entity = entityClass->make(line);
        // Plain scenery has nothing to do each frame.
        const bool updated = section != kBaseSection || entity->isInteractable();
        add(entity, columns[0], updated);
        if (teleportTarget(entity) != nullptr) {
            // The name is read back after add, so the later check finds the entity under its
            // unique name and knows the line to report.
            teleportLines.push_back({entity->getName(), lineNumber});
        }
    }
}

void EntityManager::checkTeleportTargets() {
    for (const TeleportLine& line : teleportLines) {
        // Each remembered name was stored by add, so the lookup finds the teleporting entity
        // again.
        const Vector3 target = teleportTarget(entities[line.name])->getTranslation();
        // A fault is only logged; the entity stays as it was read.
        const std::string fault = arrivalFault(target);
        if (!fault.empty()) {
            engine.logger.logMessage("... %s, line %d: %s puts the ball at %g, %g, %g, %s",
                                     kEntityFile, line.lineNumber, line.name.c_str(),
                                     static_cast<double>(target.x), static_cast<double>(target.y),
                                     static_cast<double>(target.z), fault.c_str());
        }
    }
    teleportLines.clear();
}

std::string EntityManager::arrivalFault(const Vector3& target) const {
    // The player's setter puts the ball this much higher.
    const Vector3 ball = target + Vector3(0.0f, CharacterEntity::kLift, 0.0f);
    if (!Prince::isInsideWorld(ball)) {
        return "outside the world";
    }
    // The prince's own actor is left out of the search, so the ball does not find itself.
    const platform::PhysicsActor* body =
        engine.physicEngine.findActorEnclosing(ball, game.prince.getActor());
    // An empty text means the arrival point is clear.
    return body == nullptr ? std::string() : "inside " + describeBody(body);
}

std::string EntityManager::describeBody(const platform::PhysicsActor* body) const {
    // The princess is tried first, then every entity.
    std::vector<std::pair<std::string, BaseEntity*>> candidates = {
        {"the princess", &game.princess}};
    candidates.insert(candidates.end(), entities.begin(), entities.end());
    for (const auto& [name, entity] : candidates) {
        const PhysicActor* actor = entity->getActor();
        if (actor == nullptr || actor->getActor() != body) {
            continue;
        }
        for (const auto& model : engine.modelManager.models) {
            // The model is matched by address to get the name the model manager knows it by; with
            // no match, the entity's name stands alone.
            if (model.second.get() == entity->getModel()) {
                return name + " (" + model.first + ")";
            }
        }
        return name;
    }
    // The ground's tiles are the only bodies that belong to no entity.
    return "the ground";
}

void EntityManager::placeModelGroup(const std::string& section,
                                    const std::vector<std::string>& columns, int lineNumber) {
    if (columns.size() < kModelGroupColumns) {
        engine.logger.logMessage("... %s, line %d: a model group line needs %d columns, the line "
                                 "has %d; skipped",
                                 kEntityFile, lineNumber, static_cast<int>(kModelGroupColumns),
                                 static_cast<int>(columns.size()));
        return;
    }
    const std::vector<ModelListItem> items = engine.modelGroupManager.getModelList(columns[1]);
    // Column 2 only decides physics, and columns 4 and 5 carry the message image and mode.
    const Matrix placement = StringUtility::parseTransform(columns[3]);
    if (section == kNpcSection) {
        // An NPC uses the first two items as its main and body models; any further items are
        // ignored.
        if (items.size() < kNpcModels) {
            engine.logger.logMessage("... %s, line %d: model group %s gives %d models, an NPC "
                                     "needs %d; skipped",
                                     kEntityFile, lineNumber, columns[1].c_str(),
                                     static_cast<int>(items.size()),
                                     static_cast<int>(kNpcModels));
            return;
        }
        addNpc(columns[0], items[0].model, items[1].model, placement, columns[4], columns[5]);
        return;
    }
    // "NONE" in column 2 removes every item's body; otherwise each item keeps its own physics
    // kind.
    const bool withoutPhysics = columns[2] == "NONE";
    for (const ModelListItem& item : items) {
        // Each item becomes its own static, all asking for the same name, so uniqueName numbers
        // them; every item gets the message image from column 5.
        addStatic(columns[0], item.model, placement.multiply(item.matrix), Matrix(),
                  withoutPhysics ? "NONE" : item.physType, columns[5]);
    }
}

void EntityManager::readModelSettings(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.empty()) {
            continue;
        }
        std::vector<std::string> columns;
        StringUtility::split(line, columns, "\t");
        // Lines with fewer than three columns (model, shader, first flag) are skipped.
        if (columns.size() < 3) {
            continue;
        }
        Model* model = engine.modelManager.getModel(columns[0]);
        model->shaderName = columns[1];
        // Called only to have the shader loaded; the result is not kept.
        engine.shaderManager.getShader(columns[1]);
        // Flags are only ever set, so a later line cannot undo one.
        const auto flag = [&columns](size_t column, const char* keyword) {
            return columns.size() > column && columns[column] == keyword;
        };
        if (flag(2, "alpha")) {
            model->transparent = true;
        }
        if (flag(3, "no_shadow")) {
            model->castsShadow = false;
        }
        if (flag(4, "underwater")) {
            model->underwater = true;
        }
        if (flag(5, "no_specialtex")) {
            model->specialTextures = false;
        }
    }
}

void EntityManager::updateAll() {
    // The size is read on every turn, so a name appended during the pass is updated in that same
    // pass.
    for (size_t i = 0; i < updateList.size(); ++i) {
        getEntity(updateList[i])->update();
    }
}

BaseEntity* EntityManager::getEntity(std::string name) {
    const auto found = entities.find(name);
    // Null for a name never added.
    return found == entities.end() ? nullptr : found->second;
}

std::string EntityManager::uniqueName(std::string name) {
    // Names under two characters, the empty one included, fall back to Entity.
    const std::string base = name.size() >= 2 ? name : kFallbackName;
    if (entities.count(base) == 0) {
        return base;
    }
    // With Lamp taken, the first call gives Lamp_1 and leaves the counter at 1; once Lamp_1 is
    // added, the next call steps on to Lamp_2. A name someone asked for outright, such as Lamp_3,
    // is stepped over by the loop. This holds because each returned name is added before the next
    // call.
    int& suffix = firstUntriedSuffix[base];
    suffix = std::max(suffix, 1);
    std::string candidate = base + "_" + std::to_string(suffix);
    while (entities.count(candidate) != 0) {
        ++suffix;
        candidate = base + "_" + std::to_string(suffix);
    }
    return candidate;
}

void EntityManager::addStatic(std::string name, std::string modelName, Matrix world,
                              Matrix local, std::string physicsKind, std::string messageImage) {
    BaseEntity* entity = new BaseEntity();
    entity->setModel(modelName);
    entity->setWorldMatrix(world);
    entity->setLocalMatrix(local);
    // "NONE" leaves the entity without a body.
    if (physicsKind != "NONE") {
        entity->createPhysics(modelName, physicsKind);
    }
    // A message image text of two characters or more makes the entity interactable; shorter texts,
    // the empty one included, are ignored.
    if (messageImage.size() >= 2) {
        entity->setMessageImage(messageImage);
        entity->setInteractable(true);
    }
    add(entity, name, false);
}

void EntityManager::addNpc(std::string name, std::string modelName, std::string bodyModelName,
                           Matrix placement, std::string messageImage, std::string mode) {
    NPCEntity* npc = new NPCEntity();
    npc->setModel(modelName);
    npc->setBodyModel(bodyModelName);
    const Vector3 at = placement.getTranslation();
    // Raised by the same lift that arrivalFault adds for the ball.
    placement.setTranslation(at.x, at.y + CharacterEntity::kLift, at.z);
    npc->setWorldMatrix(placement);
    if (messageImage.size() >= 2) {
        npc->setMessageImage(messageImage);
        npc->setInteractable(true);
    }
    // Every NPC gets a sphere body built from its main model.
    npc->createPhysics(modelName, "SPHERE");
    npc->setMode(mode);
    add(npc, name, true);
}

void EntityManager::add(BaseEntity* entity, const std::string& requestedName, bool updated) {
    // The stored name may differ from the one asked for; callers that need it read it back with
    // getName.
    const std::string name = uniqueName(requestedName);
    entity->setName(name);
    entities[name] = entity;
    if (updated) {
        updateList.push_back(name);
    }
    const Vector3 position = entity->getPosition();
    // The terrain learns only the x and z of the position at the moment the entity is added.
    game.terrain.addEntity(name, position.x, position.z);
}

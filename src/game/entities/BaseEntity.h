#ifndef GAME_ENTITIES_BASEENTITY_H
#define GAME_ENTITIES_BASEENTITY_H

#include <string>  // names

#include "engine/Matrix.h"                  // placements
#include "engine/Vector3.h"                 // positions
#include "game/entities/EntityInterface.h"  // the root of the class tree

class Model;
class PhysicActor;
class Sound;

// Every object of the world: a unique name, one model and its placement, an
// optional physics actor, an optional message image that makes the entity
// interactable, and an optional sound. The virtual operations below are the
// one table that every entity class shares, in this order; subclasses
// override some and add none. Entities are never deleted.
class BaseEntity : public EntityInterface {
public:
    // Columns of a "[BASE]" line of "data/entities.ini": name, model,
    // physics kind, placement, local matrix, message image ("-" for none).
    static constexpr int kLineColumns = 6;
    // The sphere of every character and of a physics kind that names no
    // other shape.
    static constexpr float kSphereDensity = 10.0f;
    static constexpr float kSphereRadius = 0.5f;

    // Empty name, no model, no actor, identity matrices, not interactable.
    BaseEntity();
    // From a "[BASE]" line of at least kLineColumns columns: loads the
    // model, places it, makes its actor and, unless column 5 is "-", its
    // message image.
    explicit BaseEntity(std::string line);

    // Once per frame: an interactable entity offers itself to the
    // interaction helper.
    virtual void update();
    // Queues the model when its bounding sphere, placed by the world matrix
    // alone, is in the view; placed by world x local, with its distance
    // from the camera eye.
    virtual void render();
    // bySwitch is 1 when a switch activates the entity, 0 when the player
    // does. Shows the message image, whatever it is.
    virtual void activate(int bySwitch);
    // Same name, compared exactly.
    virtual bool equals(BaseEntity* other);
    virtual std::string getName();
    virtual void setName(std::string text);
    virtual Model* getModel();
    // Loads the model on its first request.
    virtual void setModel(std::string modelName);
    // Null without physics.
    virtual PhysicActor* getActor();
    // The actor of a physics kind, made at the world matrix with the local
    // matrix as mesh transform: "NONE" none, "CONVEX" a dynamic hull,
    // "MESH" a static triangle mesh, "STATIC_CONVEX" a kinematic hull, any
    // other word a dynamic sphere of radius 0.5. A refused actor leaves the
    // entity without one.
    virtual void createPhysics(std::string modelName, std::string kind);
    virtual void setActor(PhysicActor* physicActor);
    // The actor's pose when there is an actor, else the stored placement.
    virtual Matrix getWorldMatrix();
    // Places translation x rotation about X x about Y x about Z (degrees).
    virtual void setTransform(float x, float y, float z, float rx, float ry, float rz);
    // Moves the actor there (its velocity unchanged) when there is one,
    // else stores the placement. Either way getWorldMatrix gives it back at
    // once, also while a physics step is in flight.
    virtual void setWorldMatrix(Matrix matrix);
    virtual Vector3 getPosition();
    virtual Matrix getLocalMatrix();
    virtual void setLocalMatrix(Matrix matrix);
    virtual bool isInteractable();
    virtual void setInteractable(bool value);
    // Loads the texture now, so that showing it later costs nothing.
    virtual void setMessageImage(std::string textureName);
    virtual std::string getMessageImage();

    // Scenery that nothing ever moves: a BaseEntity itself (every other
    // class moves, turns or hides its model) with a model and without a
    // body that the simulation moves.
    bool isFixedScenery();

    Sound* getSound();
    // The sound of that name, loaded on its first request.
    void setSound(std::string soundName);
    // "2DPLAY", "3DLOOP" or anything else for no sound.
    std::string getSoundMode();
    void setSoundMode(std::string mode);

protected:
    // A number column of a data line, read from its leading part. Text
    // without a number, or a number beyond the range of floats, reads as 0;
    // either, and a number with text after it, gets one log line naming the
    // column by what it holds and the line.
    static double numberColumn(const std::string& text, const char* what);
    // The same for a whole-number column, read as leadingInt reads it.
    static int wholeNumberColumn(const std::string& text, const char* what);

    std::string name;
    bool interactable = false;
    std::string messageImage;
    Model* model = nullptr;
    Sound* sound = nullptr;
    std::string soundMode;
    Matrix worldMatrix;  // the placement while there is no actor
    Matrix localMatrix;
    PhysicActor* actor = nullptr;
};

#endif

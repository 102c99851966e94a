#ifndef GAME_ENTITIES_CHARACTERENTITY_H
#define GAME_ENTITIES_CHARACTERENTITY_H

#include <string>  // lines and model names

#include "engine/Vector3.h"            // velocities
#include "game/entities/BaseEntity.h"  // the base class

// An entity of two models: the main model rolls with a physics sphere, the
// body model stands upright on it and faces the way the sphere moves.
// Every placement of a character is raised by half a unit, so that the
// sphere of radius 0.5 stands on the placed ground.
class CharacterEntity : public BaseEntity {
public:
    static constexpr float kLift = 0.5f;
    // The body turns only while the sphere moves faster than this.
    static constexpr float kTurningSpeed = 0.1f;

    CharacterEntity();
    // Columns 0 to 3 of a line: name, main model, body model, placement.
    // The sphere starts at the placement itself, the stored placement half
    // a unit above it.
    explicit CharacterEntity(std::string line);

    // The main model as every entity draws it, then the body model, upright
    // at the sphere's position and turned to the heading. The body model is
    // queued without a frustum test.
    void render() override;
    // Raises the translation by kLift, then places as every entity does.
    void setWorldMatrix(Matrix matrix) override;

    Model* getBodyModel();
    void setBodyModel(std::string modelName);

    // The heading, in degrees about the y axis, of a character moving with
    // this velocity: 0 along +x, about 180 along -x, about -90 along +z; the
    // previous heading when the speed is not above kTurningSpeed. Angles
    // use pi as 3.1415, as every rotation of the game does.
    static float headingOf(Vector3 velocity, float previous);

protected:
    Model* bodyModel = nullptr;
    float heading = 0.0f;
};

#endif

#ifndef GAME_ENTITIES_ENTITYINTERFACE_H
#define GAME_ENTITIES_ENTITYINTERFACE_H

// The root of the entity classes: no fields and no behaviour of its own.
// Entities live until the process ends; the destructor is virtual only so
// that the class tree stays sound should one ever be deleted.
class EntityInterface {
public:
    virtual ~EntityInterface() = default;
};

#endif

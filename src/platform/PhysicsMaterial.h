#ifndef PLATFORM_PHYSICSMATERIAL_H
#define PLATFORM_PHYSICSMATERIAL_H

#include "platform/PhysicsDefaults.h"  // values before the game sets them

// The surface of the actors that use it. A contact combines the materials of
// its two actors by their mean; values take effect for contacts made later.
// Bullet knows one friction coefficient: the dynamic one governs sliding and
// sticking alike, and the static one is kept for readers only.
namespace platform {

class PhysicsMaterial {
public:
    void setRestitution(float value);
    void setStaticFriction(float value);
    void setDynamicFriction(float value);

    float getRestitution() const;
    float getStaticFriction() const;
    float getDynamicFriction() const;

private:
    float restitution = kPhysicsDefaultRestitution;
    float staticFriction = kPhysicsDefaultStaticFriction;
    float dynamicFriction = kPhysicsDefaultDynamicFriction;
};

}  // namespace platform

#endif

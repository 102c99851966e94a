/*
 * Stores and reads back a material's three coefficients; each setter keeps any value as given,
 * without checks, until set again.
 */
#include "platform/PhysicsMaterial.h"

namespace platform {

void PhysicsMaterial::setRestitution(float value) {
    restitution = value;
}

void PhysicsMaterial::setStaticFriction(float value) {
    staticFriction = value;
}

void PhysicsMaterial::setDynamicFriction(float value) {
    dynamicFriction = value;
}

float PhysicsMaterial::getRestitution() const {
    return restitution;
}

float PhysicsMaterial::getStaticFriction() const {
    return staticFriction;
}

float PhysicsMaterial::getDynamicFriction() const {
    return dynamicFriction;
}

}  // namespace platform

#ifndef ENGINE_BOUNDINGVOLUME_H
#define ENGINE_BOUNDINGVOLUME_H

#include "engine/Vector3.h"  // corners and centre

class Model;  // fromModel reads its parts

// An axis-aligned box with the sphere around it. center and radius always
// follow from min and max: center is their midpoint, radius half the diagonal.
class BoundingVolume {
public:
    Vector3 center;
    float radius;
    Vector3 min;
    Vector3 max;

    // Every field 0.
    BoundingVolume();

    // Bounds of count points stored as consecutive x, y, z; count must be at least 1.
    void fromVertices(int count, const float* xyz);
    // Grows this box to the union of both boxes.
    void merge(const BoundingVolume& other);
    // Bounds of every vertex of every part. Parts without vertices are passed
    // over; a model without any vertex leaves every field 0.
    void fromModel(const Model* model);
    // min.x <= x < max.x and min.z <= z < max.z: neighbouring boxes that share
    // an edge never both contain a point on it.
    bool containsXZ(float x, float z) const;

private:
    void updateSphere();
};

#endif

/*
 * Builds the axis-aligned box of a vertex array or a whole model and keeps the enclosing sphere in
 * step: every step that moves min or max ends in updateSphere. fromModel seeds the box with the
 * first part that has vertices and merges each later part's box into it.
 */
#include "engine/BoundingVolume.h"

#include <algorithm>  // std::min, std::max

#include "engine/Model.h"  // the parts of a model

BoundingVolume::BoundingVolume()
    : center(0, 0, 0), radius(0.0f), min(0, 0, 0), max(0, 0, 0) {}

void BoundingVolume::fromVertices(int count, const float* xyz) {
    // Seeding with the first point rather than 0 keeps a box away from the origin from stretching
    // to it; the loop looks at that point again, which changes nothing.
    min = Vector3(xyz[0], xyz[1], xyz[2]);
    max = min;
    for (int i = 0; i < count; ++i) {
        const float* p = xyz + 3 * i;
        min = Vector3(std::min(min.x, p[0]), std::min(min.y, p[1]), std::min(min.z, p[2]));
        max = Vector3(std::max(max.x, p[0]), std::max(max.y, p[1]), std::max(max.z, p[2]));
    }
    updateSphere();
}

void BoundingVolume::merge(const BoundingVolume& other) {
    min = Vector3(std::min(min.x, other.min.x), std::min(min.y, other.min.y),
                  std::min(min.z, other.min.z));
    max = Vector3(std::max(max.x, other.max.x), std::max(max.y, other.max.y),
                  std::max(max.z, other.max.z));
    updateSphere();
}

// A model whose parts all lack vertices leaves every field as it was before the call.
void BoundingVolume::fromModel(const Model* model) {
    bool first = true;
    for (const GeometryBuffer& part : model->buffers) {
        if (part.vertexCount <= 0) {
            continue;
        }
        if (first) {
            fromVertices(part.vertexCount, part.vertices.data());
            first = false;
            continue;
        }
        BoundingVolume partBounds;
        partBounds.fromVertices(part.vertexCount, part.vertices.data());
        merge(partBounds);
    }
}

// With min.x 0 and max.x 10, x 10 falls outside, into the box that starts at 10.
bool BoundingVolume::containsXZ(float x, float z) const {
    return min.x <= x && x < max.x && min.z <= z && z < max.z;
}

// For min (0,0,0) and max (2,2,1): center (1,1,0.5), diagonal length 3, radius 1.5.
void BoundingVolume::updateSphere() {
    center = (min + max) * 0.5f;
    radius = (max - min).length() * 0.5f;
}

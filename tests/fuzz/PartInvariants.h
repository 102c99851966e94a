#ifndef TESTS_FUZZ_PARTINVARIANTS_H
#define TESTS_FUZZ_PARTINVARIANTS_H

#include <cstddef>  // size_t

#include "engine/GeometryBuffer.h"  // the part checked

// Whether a model part keeps the invariants every loader must give it,
// whatever the file held: counts that are not negative, arrays sized to
// them and indices inside the vertices.
inline bool keepsPartInvariants(const GeometryBuffer& part) {
    if (part.vertexCount < 0 || part.triangleCount < 0) {
        return false;
    }
    const size_t vertexCount = static_cast<size_t>(part.vertexCount);
    if (part.vertices.size() != 3 * vertexCount || part.normals.size() != 3 * vertexCount ||
        part.texCoords.size() != 2 * vertexCount ||
        part.indices.size() != 3 * static_cast<size_t>(part.triangleCount)) {
        return false;
    }
    for (unsigned int index : part.indices) {
        if (index >= vertexCount) {
            return false;
        }
    }
    return true;
}

#endif

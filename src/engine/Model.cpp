/*
 * Builds each part's per-vertex tangents from its positions, texture coordinates and normals,
 * caches the model's bounding volume, totals triangles and loads the normal and specular maps
 * named after each part's texture. computeTangents first zeroes a part's tangent array, then lets
 * each triangle add its own unit tangent to its three corners, and finally turns each vertex's sum
 * into a unit vector perpendicular to its normal. Because every triangle's share is normalised
 * before it is added, a large triangle weighs no more than a small one.
 */
#include "engine/Model.h"

#include "engine/Engine.h"   // the texture manager
#include "engine/Vector3.h"  // tangent arithmetic

namespace {

Vector3 vectorAt(const std::vector<float>& xyz, unsigned int vertex) {
    return Vector3(xyz[3 * vertex], xyz[3 * vertex + 1], xyz[3 * vertex + 2]);
}

void addAt(std::vector<float>& xyz, unsigned int vertex, const Vector3& v) {
    xyz[3 * vertex] += v.x;
    xyz[3 * vertex + 1] += v.y;
    xyz[3 * vertex + 2] += v.z;
}

// Adds the unit tangent of one triangle to its three vertices: each triangle
// counts the same, whatever its area. False, adding nothing, when the
// triangle's texture mapping is degenerate.
bool addTriangleTangent(GeometryBuffer& part, const unsigned int* corner) {
    const Vector3 p0 = vectorAt(part.vertices, corner[0]);
    const float* c0 = &part.texCoords[2 * corner[0]];
    const float* c1 = &part.texCoords[2 * corner[1]];
    const float* c2 = &part.texCoords[2 * corner[2]];
    const Vector3 e1 = vectorAt(part.vertices, corner[1]) - p0;
    const Vector3 e2 = vectorAt(part.vertices, corner[2]) - p0;
    const float s1 = c1[0] - c0[0];
    const float t1 = c1[1] - c0[1];
    const float s2 = c2[0] - c0[0];
    const float t2 = c2[1] - c0[1];
    // Example: texture edges (s1, t1) = (1, 0) and (s2, t2) = (0, 1) give det = 1 and a tangent
    // equal to e1; texture edges that are parallel give det = 0.
    const float det = t2 * s1 - t1 * s2;
    if (det == 0.0f) {
        return false;
    }
    // The direction in model space along which the texture's s coordinate grows, solved from the
    // two edges and their texture deltas.
    Vector3 tangent = (e1 * t2 - e2 * t1) / det;
    tangent.normalize();
    for (int k = 0; k < 3; ++k) {
        addAt(part.tangents, corner[k], tangent);
    }
    return true;
}

// Makes the summed tangent of every vertex a unit vector at right angles to
// its normal (the normal taken as stored, not normalised).
void orthogonalizeTangents(GeometryBuffer& part) {
    for (int k = 0; k < part.vertexCount; ++k) {
        const unsigned int vertex = static_cast<unsigned int>(k);
        const Vector3 normal = vectorAt(part.normals, vertex);
        Vector3 tangent = vectorAt(part.tangents, vertex);
        tangent.normalize();
        // Removes the tangent's part along the normal; the result is exactly perpendicular only
        // when the stored normal has unit length.
        tangent = tangent - normal * normal.dot(tangent);
        tangent.normalize();
        part.tangents[3 * k] = tangent.x;
        part.tangents[3 * k + 1] = tangent.y;
        part.tangents[3 * k + 2] = tangent.z;
    }
}

}  // namespace

BoundingVolume* Model::getBoundingVolume() {
    if (!boundingVolume) {
        boundingVolume = std::make_unique<BoundingVolume>();
        // fromModel reads this model's parts once; parts added after this call are not reflected
        // in the kept volume.
        boundingVolume->fromModel(this);
    }
    return boundingVolume.get();
}

int Model::computeTangents() {
    int degenerate = 0;
    for (GeometryBuffer& part : buffers) {
        // Resizes to three floats per vertex and zeroes them, so a second call does not add onto
        // the tangents of the first.
        part.tangents.assign(3 * static_cast<size_t>(part.vertexCount), 0.0f);
        for (int triangle = 0; triangle < part.triangleCount; ++triangle) {
            // Indices lie three per triangle, so triangle n reads indices 3n to 3n + 2.
            if (!addTriangleTangent(part, &part.indices[3 * static_cast<size_t>(triangle)])) {
                ++degenerate;
            }
        }
        orthogonalizeTangents(part);
    }
    return degenerate;
}

int Model::getTriangleCount() const {
    int count = 0;
    for (const GeometryBuffer& part : buffers) {
        count += part.triangleCount;
    }
    return count;
}

void Model::loadSpecialTextures() {
    TextureManager& textures = engine.textureManager;
    for (GeometryBuffer& part : buffers) {
        // A part without a diffuse texture keeps whatever map names it already had.
        if (part.textureName.empty()) {
            continue;
        }
        part.normalMapName = TextureManager::getSpecialMapName(part.textureName, "normals");
        // Called for its loading effect; the returned texture is not kept here.
        textures.getTexture(part.normalMapName);
        part.specularMapName = TextureManager::getSpecialMapName(part.textureName, "specular");
        textures.getTexture(part.specularMapName);
    }
}

/*
 * Builds a box model for tests. boxPart fills a GeometryBuffer face by face with positions,
 * normals, texture coordinates and indices. boxModelFile wraps that part in a Model and encodes it
 * in the binary model format. placedAt makes a translation matrix for placing instances.
 */
#include "TestModels.h"

#include "engine/BinaryModelFile.h"  // the file format
#include "engine/Model.h"            // what the file holds

GeometryBuffer boxPart(float halfX, float halfY, float halfZ) {
    // Each face: its normal axis and sign, and two axes spanning it so that
    // (u x v) points outwards.
    struct Face {
        int normal;
        float sign;
        int u;
        int v;
    };
    // For example, the +x face spans y then z, and y x z = +x. The -x face takes z then y so that
    // the cross product points to -x.
    const Face faces[] = {{0, 1, 1, 2}, {0, -1, 2, 1}, {1, 1, 2, 0},
                          {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 1, 0}};
    const float half[3] = {halfX, halfY, halfZ};
    // The corners run counter-clockwise in (u, v), so with u x v outward each face's triangles
    // wind counter-clockwise seen from outside.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    GeometryBuffer part;
    for (const Face& face : faces) {
        // first is read before the face's four corners are added, so the indices refer to this
        // face's own vertices; the third face starts at 8.
        const unsigned int first = static_cast<unsigned int>(part.vertexCount);
        for (const auto& corner : corners) {
            float position[3] = {0, 0, 0};
            float normal[3] = {0, 0, 0};
            position[face.normal] = face.sign * half[face.normal];
            position[face.u] = corner[0] * half[face.u];
            position[face.v] = corner[1] * half[face.v];
            normal[face.normal] = face.sign;
            part.vertices.insert(part.vertices.end(), position, position + 3);
            part.normals.insert(part.normals.end(), normal, normal + 3);
            // The mapping turns -1..1 into 0..1, so each face covers the whole texture.
            part.texCoords.insert(part.texCoords.end(),
                                  {(corner[0] + 1) * 0.5f, (corner[1] + 1) * 0.5f});
            ++part.vertexCount;
        }
        // The quad splits into corners (0, 1, 2) and (2, 3, 0), which share the diagonal from
        // corner 0 to corner 2.
        part.indices.insert(part.indices.end(),
                            {first, first + 1, first + 2, first + 2, first + 3, first});
        part.triangleCount += 2;
    }
    return part;
}

std::string boxModelFile(float halfX, float halfY, float halfZ) {
    Model model;
    model.buffers.push_back(boxPart(halfX, halfY, halfZ));
    return BinaryModelFile::encode(model);
}

Matrix placedAt(const Vector3& p) {
    Matrix matrix;
    matrix.setTranslation(p.x, p.y, p.z);
    return matrix;
}

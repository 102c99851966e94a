/*
 * Builds one textured triangle mesh in a GeometryBuffer by appending vertices and index triples.
 * vertex stores a position, a normal made unit length and texture coordinates, and returns the new
 * vertex's index; triangle stores three indices. Each shape method takes the buffer's vertex
 * count, or the index that vertex returns, before it adds its own vertices and counts its indices
 * from there, so shapes can be added in any order into the one buffer and share its texture.
 */
#include "MeshBuilder.h"

#include <cmath>  // std::sin, std::cos, std::fmax

namespace {

const float kPi = 3.14159265f;

}  // namespace

MeshBuilder::MeshBuilder(const std::string& textureName) {
    buffer.textureName = textureName;
}

// The returned index is the vertex count before the increment. The normal is normalized here, so
// callers such as sphere and surface can pass it at any length.
unsigned int MeshBuilder::vertex(const Vector3& position, const Vector3& normal, float u, float v) {
    buffer.vertices.insert(buffer.vertices.end(), {position.x, position.y, position.z});
    Vector3 unit = normal;
    unit.normalize();
    buffer.normals.insert(buffer.normals.end(), {unit.x, unit.y, unit.z});
    buffer.texCoords.insert(buffer.texCoords.end(), {u, v});
    return static_cast<unsigned int>(buffer.vertexCount++);
}

void MeshBuilder::triangle(unsigned int a, unsigned int b, unsigned int c) {
    buffer.indices.insert(buffer.indices.end(), {a, b, c});
    ++buffer.triangleCount;
}

// Rings run from the south pole (v = 0) to the north pole (v = 1). Each ring has slices + 1
// vertices, so the seam at u = 1 repeats the vertex at u = 0 with its own texture coordinate.
void MeshBuilder::sphere(const Vector3& centre, float radiusXZ, float radiusY, int slices, int stacks) {
    const unsigned int first = static_cast<unsigned int>(buffer.vertexCount);
    for (int stack = 0; stack <= stacks; ++stack) {
        const float v = static_cast<float>(stack) / stacks;
        const float polar = kPi * v;  // from the south pole up
        for (int slice = 0; slice <= slices; ++slice) {
            const float u = static_cast<float>(slice) / slices;
            const float around = 2.0f * kPi * u;
            const Vector3 unit(std::sin(polar) * std::cos(around), -std::cos(polar),
                               -std::sin(polar) * std::sin(around));
            // An ellipsoid's normal is the unit direction divided by the radii.
            const Vector3 normal(unit.x / radiusXZ, unit.y / radiusY, unit.z / radiusXZ);
            vertex(Vector3(centre.x + unit.x * radiusXZ, centre.y + unit.y * radiusY, centre.z + unit.z * radiusXZ),
                   normal, u, v);
        }
    }
    const unsigned int row = static_cast<unsigned int>(slices + 1);
    for (unsigned int stack = 0; stack < static_cast<unsigned int>(stacks); ++stack) {
        for (unsigned int slice = 0; slice < static_cast<unsigned int>(slices); ++slice) {
            // a lies on the lower ring and b directly above it; with 12 slices a row holds 13
            // vertices, so at stack 1, slice 0, a = first + 13 and b = first + 26.
            const unsigned int a = first + stack * row + slice;
            const unsigned int b = a + row;
            // The quads at the poles collapse to one triangle each.
            if (stack != 0) {
                // At stack 0 the whole lower ring sits on the south pole, so this triangle would
                // have no area.
                triangle(a, a + 1, b + 1);
            }
            if (stack + 1 != static_cast<unsigned int>(stacks)) {
                triangle(a, b + 1, b);
            }
        }
    }
}

void MeshBuilder::cylinder(const Vector3& base, float bottomRadius, float topRadius, float height, int slices,
                           bool caps, float uvRepeat) {
    // height is a divisor here, so it must not be zero. For the lever's handle (radius 0.05 to
    // 0.04 over 1.2) the slope is about 0.0083, so the normal barely tilts up.
    const float slope = (bottomRadius - topRadius) / height;  // the side normal leans up by this much
    const unsigned int first = static_cast<unsigned int>(buffer.vertexCount);
    // Bottom and top vertices alternate: at slice k the bottom one is first + 2k and the top one
    // is first + 2k + 1.
    for (int slice = 0; slice <= slices; ++slice) {
        const float u = static_cast<float>(slice) / slices;
        const float around = 2.0f * kPi * u;
        const float x = std::cos(around);
        const float z = -std::sin(around);
        const Vector3 normal(x, slope, z);
        vertex(Vector3(base.x + x * bottomRadius, base.y, base.z + z * bottomRadius), normal, u * uvRepeat, 0.0f);
        vertex(Vector3(base.x + x * topRadius, base.y + height, base.z + z * topRadius), normal, u * uvRepeat,
               height * uvRepeat / (2.0f * kPi * std::fmax(bottomRadius, 0.05f)));
    }
    for (unsigned int slice = 0; slice < static_cast<unsigned int>(slices); ++slice) {
        const unsigned int a = first + slice * 2;
        triangle(a, a + 2, a + 3);
        // With topRadius 0 the top ring is a single point, and this triangle would have no area.
        if (topRadius > 0.0f) {
            triangle(a, a + 3, a + 1);
        }
    }
    if (!caps) {
        return;
    }
    // Caps get their own vertices with flat normals, so they shade apart from the side; an end
    // whose radius is zero or less gets no cap.
    for (int end = 0; end < 2; ++end) {
        const float radius = end == 0 ? bottomRadius : topRadius;
        if (radius <= 0.0f) {
            continue;
        }
        const float y = base.y + (end == 0 ? 0.0f : height);
        const Vector3 normal(0.0f, end == 0 ? -1.0f : 1.0f, 0.0f);
        const unsigned int centre = vertex(Vector3(base.x, y, base.z), normal, 0.5f, 0.5f);
        for (int slice = 0; slice <= slices; ++slice) {
            const float around = 2.0f * kPi * slice / slices;
            vertex(Vector3(base.x + std::cos(around) * radius, y, base.z - std::sin(around) * radius), normal,
                   0.5f + 0.5f * std::cos(around), 0.5f + 0.5f * std::sin(around));
        }
        for (unsigned int slice = 0; slice < static_cast<unsigned int>(slices); ++slice) {
            if (end == 0) {
                // The bottom cap is wound the other way round, so that it faces down.
                triangle(centre, centre + slice + 2, centre + slice + 1);
            } else {
                triangle(centre, centre + slice + 1, centre + slice + 2);
            }
        }
    }
}

// Builds a flat annulus facing +y, or a full disc when innerRadius is zero or less. u and v map
// the outer circle onto the unit square, so the outer edge reaches 0 and 1 in both.
void MeshBuilder::ring(const Vector3& centre, float innerRadius, float outerRadius, int slices) {
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const auto point = [&](float radius, int slice) {
        const float around = 2.0f * kPi * slice / slices;
        const float x = std::cos(around) * radius;
        const float z = -std::sin(around) * radius;
        return vertex(Vector3(centre.x + x, centre.y, centre.z + z), up, 0.5f + 0.5f * x / outerRadius,
                      0.5f - 0.5f * z / outerRadius);
    };
    if (innerRadius <= 0.0f) {
        // The rim's slices + 1 vertices follow middle, so rim vertex k is middle + k + 1.
        const unsigned int middle = vertex(centre, up, 0.5f, 0.5f);
        for (int slice = 0; slice <= slices; ++slice) {
            point(outerRadius, slice);
        }
        for (unsigned int slice = 0; slice < static_cast<unsigned int>(slices); ++slice) {
            triangle(middle, middle + slice + 1, middle + slice + 2);
        }
        return;
    }
    const unsigned int first = static_cast<unsigned int>(buffer.vertexCount);
    // Inner and outer vertices alternate: the inner one is at first + 2k and the outer one at
    // first + 2k + 1.
    for (int slice = 0; slice <= slices; ++slice) {
        point(innerRadius, slice);
        point(outerRadius, slice);
    }
    for (unsigned int slice = 0; slice < static_cast<unsigned int>(slices); ++slice) {
        const unsigned int inner = first + slice * 2;
        triangle(inner, inner + 1, inner + 3);
        triangle(inner, inner + 3, inner + 2);
    }
}

void MeshBuilder::quad(const Vector3& corner, const Vector3& side, const Vector3& up, const Vector3& normal,
                       float uLength, float vLength) {
    // The normal is taken as given, not computed; the corners are wound so that side × up points
    // along it. uLength and vLength set the texture's repeats along side and up.
    const unsigned int a = vertex(corner, normal, 0.0f, 0.0f);
    vertex(corner + side, normal, uLength, 0.0f);
    vertex(corner + side + up, normal, uLength, vLength);
    vertex(corner + up, normal, 0.0f, vLength);
    triangle(a, a + 1, a + 2);
    triangle(a, a + 2, a + 3);
}

void MeshBuilder::box(const Vector3& minimum, const Vector3& maximum, float uvScale) {
    const float dx = maximum.x - minimum.x;
    const float dy = maximum.y - minimum.y;
    const float dz = maximum.z - minimum.z;
    const Vector3 x(dx, 0.0f, 0.0f);
    const Vector3 y(0.0f, dy, 0.0f);
    const Vector3 z(0.0f, 0.0f, dz);
    const Vector3& m = minimum;
    // Each face from outside: side x up = the outward normal.
    quad(m + z, x, y, Vector3(0, 0, 1), dx * uvScale, dy * uvScale);
    quad(m + x, x * -1.0f, y, Vector3(0, 0, -1), dx * uvScale, dy * uvScale);
    quad(m + x + z, z * -1.0f, y, Vector3(1, 0, 0), dz * uvScale, dy * uvScale);
    quad(m, z, y, Vector3(-1, 0, 0), dz * uvScale, dy * uvScale);
    quad(m + y + z, x, z * -1.0f, Vector3(0, 1, 0), dx * uvScale, dz * uvScale);
    quad(m, x, z, Vector3(0, -1, 0), dx * uvScale, dz * uvScale);
}

void MeshBuilder::face(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                       float uvScale) {
    // The front is the side from which a, b, d run counter-clockwise. c plays no part in the
    // normal, so the four corners should lie in one plane.
    Vector3 normal = (b - a).cross(d - a);
    normal.normalize();
    Vector3 along = b - a;
    along.normalize();
    // The texture runs along a→b and across it within the face, from a at uvScale repeats per
    // unit.
    const Vector3 across = normal.cross(along);
    const auto corner = [&](const Vector3& p) {
        const Vector3 offset = p - a;
        return vertex(p, normal, offset.dot(along) * uvScale, offset.dot(across) * uvScale);
    };
    const unsigned int first = corner(a);
    corner(b);
    corner(c);
    corner(d);
    // When c and d are the same point, as at the sign arm's tip, the second triangle has no area
    // and the face is drawn as one triangle.
    triangle(first, first + 1, first + 2);
    triangle(first, first + 2, first + 3);
}

// Stretches the whole texture once over the four corners, a at (0,0) and c at (1,1), whatever
// their size, so that a board's name fills the board.
void MeshBuilder::picture(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    Vector3 normal = (b - a).cross(d - a);
    normal.normalize();
    const unsigned int first = vertex(a, normal, 0.0f, 0.0f);
    vertex(b, normal, 1.0f, 0.0f);
    vertex(c, normal, 1.0f, 1.0f);
    vertex(d, normal, 0.0f, 1.0f);
    triangle(first, first + 1, first + 2);
    triangle(first, first + 2, first + 3);
}

// height is called five times per vertex and half a cell beyond the edges, so it must be defined
// there; u and v are world x and z times uvScale.
void MeshBuilder::surface(float x0, float z0, float x1, float z1, int cellsX, int cellsZ,
                          const std::function<float(float, float)>& height, float uvScale) {
    const unsigned int first = static_cast<unsigned int>(buffer.vertexCount);
    const float dx = (x1 - x0) / cellsX;
    const float dz = (z1 - z0) / cellsZ;
    for (int k = 0; k <= cellsZ; ++k) {
        const float z = z0 + dz * k;
        for (int i = 0; i <= cellsX; ++i) {
            const float x = x0 + dx * i;
            // The slope across a cell either way gives the normal.
            const float slopeX = (height(x + 0.5f * dx, z) - height(x - 0.5f * dx, z)) / dx;
            const float slopeZ = (height(x, z + 0.5f * dz) - height(x, z - 0.5f * dz)) / dz;
            // For height = 0.5x, slopeX is 0.5 and the normal (−0.5, 1, 0) tilts away from the
            // uphill side before vertex makes it unit length.
            vertex(Vector3(x, height(x, z), z), Vector3(-slopeX, 1.0f, -slopeZ), x * uvScale, z * uvScale);
        }
    }
    const unsigned int row = static_cast<unsigned int>(cellsX + 1);
    for (int k = 0; k < cellsZ; ++k) {
        for (int i = 0; i < cellsX; ++i) {
            const unsigned int corner = first + static_cast<unsigned int>(k) * row + static_cast<unsigned int>(i);
            // With x1 > x0 and z1 > z0 both triangles face +y: (0, 0, dz) × (dx, 0, dz) = (0,
            // dx·dz, 0).
            triangle(corner, corner + row, corner + row + 1);
            triangle(corner, corner + row + 1, corner + 1);
        }
    }
}

#ifndef TOOLS_MESHBUILDER_H
#define TOOLS_MESHBUILDER_H

#include <functional>  // the height of a surface
#include <string>      // the texture name

#include "engine/GeometryBuffer.h"  // what it builds
#include "engine/Vector3.h"         // positions and normals

// Builds one part of a model from simple parametric shapes, each with
// outward unit normals and texture coordinates; triangles wind counter-
// clockwise seen from outside. Shapes stand upright along +y.
class MeshBuilder {
public:
    explicit MeshBuilder(const std::string& textureName);

    // A sphere (or, with different radii, an ellipsoid) around centre, with
    // u once around and v from the south pole (0) to the north pole (1).
    void sphere(const Vector3& centre, float radiusXZ, float radiusY, int slices, int stacks);
    // A frustum of a cone from y = base.y up by height, with the given
    // radii at the bottom and the top (0 makes a tip) and optional caps; u
    // once around, v up the side in units of the texture's repeat.
    void cylinder(const Vector3& base, float bottomRadius, float topRadius, float height, int slices,
                  bool caps, float uvRepeat);
    // A flat ring facing up around centre, from innerRadius (0 makes a disc)
    // to outerRadius, its points at the angles of a cylinder with as many
    // slices, so that the two meet point for point; the texture lies flat
    // on it, once across the outer circle.
    void ring(const Vector3& centre, float innerRadius, float outerRadius, int slices);
    // An axis-aligned box; every face is mapped with uvScale repeats per unit.
    void box(const Vector3& minimum, const Vector3& maximum, float uvScale);
    // A flat face of four corners, counter-clockwise seen from the side it
    // faces (any four-sided shape, not only rectangles); the texture lies
    // flat on it with uvScale repeats per unit, u along a to b.
    void face(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float uvScale);

    // A flat face of four corners like face, with the texture once across
    // it: u from 0 at a to 1 at b, v from 0 at a to 1 at d.
    void picture(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    // A surface facing up over the rectangle from (x0, z0) to (x1, z1), of
    // cellsX by cellsZ cells whose corners stand at height(x, z), with
    // normals of the smooth surface; the texture lies flat on it with
    // uvScale repeats per unit.
    void surface(float x0, float z0, float x1, float z1, int cellsX, int cellsZ,
                 const std::function<float(float, float)>& height, float uvScale);

    // The finished part: counts set, tangents left to the model manager.
    const GeometryBuffer& part() const { return buffer; }

private:
    unsigned int vertex(const Vector3& position, const Vector3& normal, float u, float v);
    void triangle(unsigned int a, unsigned int b, unsigned int c);
    void quad(const Vector3& corner, const Vector3& side, const Vector3& up, const Vector3& normal,
              float uLength, float vLength);

    GeometryBuffer buffer;
};

#endif

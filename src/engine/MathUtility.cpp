/*
 * Unit triangle normal from the cross product of two edges.
 */
#include "engine/MathUtility.h"

Vector3 MathUtility::triangleNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 normal = (b - a).cross(c - a);
    normal.normalize();
    return normal;
}

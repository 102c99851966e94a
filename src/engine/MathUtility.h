#ifndef ENGINE_MATHUTILITY_H
#define ENGINE_MATHUTILITY_H

#include "engine/Vector3.h"  // triangle corners and normals

// Free-standing geometric helpers; an engine member without data.
class MathUtility {
public:
    // The normalised (b - a) x (c - a): a counter-clockwise triangle seen from
    // above has an upward normal; a degenerate one gives (0, 0, 0).
    static Vector3 triangleNormal(const Vector3& a, const Vector3& b, const Vector3& c);
};

#endif

#ifndef ENGINE_FRUSTUM_H
#define ENGINE_FRUSTUM_H

#include "engine/Vector3.h"  // camera axes and sphere centres

// The view volume the culling asks before queueing models. Spheres are
// tested in the camera's own coordinates: distance along the view axis, then
// the sideways and vertical offsets against the widths at that distance.
class Frustum {
public:
    enum { OUTSIDE = 0, INTERSECT = 1, INSIDE = 2 };

    Vector3 X;         // sideways axis, up x Z (points to the left of the view)
    Vector3 Y;         // up axis, Z x X
    Vector3 Z;         // viewing direction
    Vector3 position;  // camera position
    float nearDist;
    float farDist;     // the lighting also sets it for the shadow pass
    float ratio;       // width over height
    float sphereFactorX;
    float sphereFactorY;
    double tang;       // tan of half the vertical view angle
    bool enabled;

    // Axes at zero and culling on; the perspective follows from setPerspective.
    Frustum();

    // angleDeg is the vertical view angle in degrees.
    void setPerspective(float angleDeg, float ratio, float nearDist, float farDist);
    void setCamera(const Vector3& position, const Vector3& lookAt, const Vector3& up);

    // OUTSIDE, INTERSECT or INSIDE; always INSIDE while culling is off. A
    // sphere that just touches a bound from outside is not outside.
    int sphereInFrustum(const Vector3& center, float radius) const;

    void enableCulling();
    void disableCulling();
};

#endif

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
    // A box instead of a pyramid: the sides stand halfWidth and halfHeight
    // off the view axis at every distance, as an orthographic projection's.
    bool orthographic = false;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;

    // Axes at zero and culling on; the perspective follows from setPerspective.
    Frustum();

    // angleDeg is the vertical view angle in degrees.
    void setPerspective(float angleDeg, float ratio, float nearDist, float farDist);
    // The volume of an orthographic projection, until the next
    // setPerspective; the perspective's angle and ratio are kept for it.
    void setOrthographic(float halfWidth, float halfHeight, float nearDist, float farDist);
    void setCamera(const Vector3& position, const Vector3& lookAt, const Vector3& up);

    // OUTSIDE, INTERSECT or INSIDE; always INSIDE while culling is off. A
    // sphere that just touches a bound from outside is not outside.
    int sphereInFrustum(const Vector3& center, float radius) const;
    // False when a sphere moved along the segment from start to end stays
    // beyond one side of the volume all the way, as the shadow a caster
    // throws stays out of a view; always true while culling is off.
    bool sweptSphereReaches(const Vector3& start, const Vector3& end, float radius) const;

    void enableCulling();
    void disableCulling();

private:
    // How far the sphere lies beyond each of the six sides (far, near,
    // left, right, top, bottom); above 0 it is wholly outside that side.
    // Each is an affine function of the centre.
    void distancesBeyondSides(const Vector3& center, float radius, float beyond[6]) const;
};

#endif

#ifndef ENGINE_VECTOR3_H
#define ENGINE_VECTOR3_H

// A position or direction in the world; y is up.
class Vector3 {
public:
    float x;
    float y;
    float z;

    // The only constructor: a zero vector is written Vector3(0, 0, 0).
    Vector3(float x, float y, float z);
    Vector3(const Vector3& other) = default;

    Vector3& operator=(const Vector3& other);

    float dot(const Vector3& other) const;
    // this x other, right-handed.
    Vector3 cross(const Vector3& other) const;

    Vector3 operator+(const Vector3& other) const;
    Vector3 operator-(const Vector3& other) const;
    Vector3 operator*(const float& scalar) const;
    // Callers divide only by values they have tested: 0 gives non-finite parts.
    Vector3 operator/(const float& scalar) const;

    Vector3& operator+=(const Vector3& other);
    Vector3& operator-=(const Vector3& other);
    Vector3& operator*=(const float& scalar);

    float length() const;
    // Scales to unit length in place; a zero vector stays unchanged.
    void normalize();
};

#endif

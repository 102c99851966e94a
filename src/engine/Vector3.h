#ifndef ENGINE_VECTOR3_H
#define ENGINE_VECTOR3_H

#include <cmath>  // std::sqrt

// A position or direction in the world; y is up. The operations are inline:
// building the ground calls them hundreds of millions of times.
class Vector3 {
public:
    float x;
    float y;
    float z;

    // The only constructor: a zero vector is written Vector3(0, 0, 0).
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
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

inline Vector3& Vector3::operator=(const Vector3& other) {
    x = other.x;
    y = other.y;
    z = other.z;
    return *this;
}

inline float Vector3::dot(const Vector3& other) const {
    return x * other.x + y * other.y + z * other.z;
}

inline Vector3 Vector3::cross(const Vector3& o) const {
    return Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

inline Vector3 Vector3::operator+(const Vector3& other) const {
    return Vector3(x + other.x, y + other.y, z + other.z);
}

inline Vector3 Vector3::operator-(const Vector3& other) const {
    return Vector3(x - other.x, y - other.y, z - other.z);
}

inline Vector3 Vector3::operator*(const float& scalar) const {
    return Vector3(x * scalar, y * scalar, z * scalar);
}

inline Vector3 Vector3::operator/(const float& scalar) const {
    return Vector3(x / scalar, y / scalar, z / scalar);
}

inline Vector3& Vector3::operator+=(const Vector3& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

inline Vector3& Vector3::operator-=(const Vector3& other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

inline Vector3& Vector3::operator*=(const float& scalar) {
    x *= scalar;
    y *= scalar;
    z *= scalar;
    return *this;
}

inline float Vector3::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

inline void Vector3::normalize() {
    const float len = length();
    if (len == 0.0f) {
        return;
    }
    const float inverse = 1.0f / len;
    x *= inverse;
    y *= inverse;
    z *= inverse;
}

#endif

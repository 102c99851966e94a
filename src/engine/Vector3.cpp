/*
 * Component-wise vector arithmetic, dot and cross products, and length-based normalisation. Binary
 * operators return new vectors, while the compound ones change this vector and return it for
 * chaining.
 */
#include "engine/Vector3.h"

#include <cmath>  // std::sqrt

Vector3::Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

Vector3& Vector3::operator=(const Vector3& other) {
    x = other.x;
    y = other.y;
    z = other.z;
    return *this;
}

float Vector3::dot(const Vector3& other) const {
    return x * other.x + y * other.y + z * other.z;
}

Vector3 Vector3::cross(const Vector3& o) const {
    // Example: (1, 0, 0) cross (0, 1, 0) gives (0, 0, 1).
    return Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

Vector3 Vector3::operator+(const Vector3& other) const {
    return Vector3(x + other.x, y + other.y, z + other.z);
}

Vector3 Vector3::operator-(const Vector3& other) const {
    return Vector3(x - other.x, y - other.y, z - other.z);
}

Vector3 Vector3::operator*(const float& scalar) const {
    return Vector3(x * scalar, y * scalar, z * scalar);
}

Vector3 Vector3::operator/(const float& scalar) const {
    return Vector3(x / scalar, y / scalar, z / scalar);
}

Vector3& Vector3::operator+=(const Vector3& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

Vector3& Vector3::operator-=(const Vector3& other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

Vector3& Vector3::operator*=(const float& scalar) {
    x *= scalar;
    y *= scalar;
    z *= scalar;
    return *this;
}

float Vector3::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void Vector3::normalize() {
    const float len = length();
    // Only an exact zero length is skipped; any other length is divided out.
    if (len == 0.0f) {
        return;
    }
    // One division and three multiplications instead of three divisions.
    const float inverse = 1.0f / len;
    x *= inverse;
    y *= inverse;
    z *= inverse;
}

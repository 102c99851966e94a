#ifndef ENGINE_MATRIX_H
#define ENGINE_MATRIX_H

#include "engine/Vector3.h"  // points and translations

// A 4x4 matrix of floats in column-major order, exactly as OpenGL reads it:
// element (row r, column c) is m[4c + r]; the translation is m[12..14].
// A pointer to m goes straight to glMultMatrixf.
class Matrix {
public:
    float m[16];

    // The identity.
    Matrix();
    Matrix(const Matrix& other) = default;

    Matrix& operator=(const Matrix& other);

    float determinant() const;
    // In place: adjugate divided by the determinant. Singular matrices give
    // non-finite elements; the only callers invert camera views.
    void invert();

    // this x other: applied to a point, other acts first.
    Matrix multiply(const Matrix& other) const;
    // The affine image of p (w taken as 1, the bottom row ignored).
    Vector3 transformPoint(const Vector3& p) const;
    // The largest factor by which the matrix scales a length: a bounding
    // radius times it bounds the placed model.
    float largestScale() const;

    // Sets m[12..14] only; the rest of the matrix is kept.
    void setTranslation(float x, float y, float z);
    Vector3 getTranslation() const;

    // Each overwrites the whole matrix with a right-handed rotation in
    // degrees (pi taken as 3.1415).
    void setRotationX(float degrees);
    void setRotationY(float degrees);
    void setRotationZ(float degrees);

    // Sets the diagonal m0, m5, m10 only; the rest of the matrix is kept.
    void setScale(float x, float y, float z);

    Matrix multiplyScalar(const float& scalar) const;
    Matrix add(const Matrix& other) const;
};

#endif

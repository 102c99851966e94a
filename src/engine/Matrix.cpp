/*
 * Implements a column-major 4x4 float matrix used for OpenGL transforms. It provides composition,
 * inversion, point transformation, and setters that either overwrite the whole matrix or change a
 * few elements. A rotation setter resets the matrix, so translation and scale must be set after
 * it, or combined through multiply.
 */
#include "engine/Matrix.h"

#include <algorithm>  // std::fill, std::max
#include <cmath>      // std::cos, std::sin, std::sqrt

namespace {

// The game's pi: every rotation in the data was tuned against this value.
const float kRotationPi = 3.1415f;

// Cosine and sine of an angle in degrees, as the rotation setters use them.
void degreesToCosSin(float degrees, float& c, float& s) {
    // The product is formed in double, then narrowed. For 90 degrees the angle is 1.57075 radians,
    // so c is about 0.0000463 rather than exactly 0, and s is about 1.
    const float radians = static_cast<float>(degrees * static_cast<double>(kRotationPi) / 180.0);
    c = std::cos(radians);
    s = std::sin(radians);
}

}  // namespace

// Element (r, c) is m[4c + r], so the diagonal 1s sit at indices 0, 5, 10 and 15.
Matrix::Matrix() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

Matrix& Matrix::operator=(const Matrix& other) {
    for (int i = 0; i < 16; ++i) {
        m[i] = other.m[i];
    }
    return *this;
}

// Cofactor expansion over 2x2 minors of the upper and lower row pairs.
float Matrix::determinant() const {
    const float s0 = m[0] * m[5] - m[4] * m[1];
    const float s1 = m[0] * m[9] - m[8] * m[1];
    const float s2 = m[0] * m[13] - m[12] * m[1];
    const float s3 = m[4] * m[9] - m[8] * m[5];
    const float s4 = m[4] * m[13] - m[12] * m[5];
    const float s5 = m[8] * m[13] - m[12] * m[9];
    const float c5 = m[10] * m[15] - m[14] * m[11];
    const float c4 = m[6] * m[15] - m[14] * m[7];
    const float c3 = m[6] * m[11] - m[10] * m[7];
    const float c2 = m[2] * m[15] - m[14] * m[3];
    const float c1 = m[2] * m[11] - m[10] * m[3];
    const float c0 = m[2] * m[7] - m[6] * m[3];
    // Each 2x2 minor of columns 0 and 1 is paired with the complementary minor of columns 2 and 3,
    // with alternating signs.
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

void Matrix::invert() {
    const float* a = m;
    // The cofactors go into a separate array because every one of them reads the original
    // elements.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] +
             a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] +
             a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] -
              a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] +
              a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

    // The determinant is taken before m is overwritten; the loop that follows is the only write to
    // m.
    const float det = determinant();
    for (int i = 0; i < 16; ++i) {
        m[i] = inv[i] / det;
    }
}

// A fresh identity is used only as storage; every element is overwritten by the loops.
Matrix Matrix::multiply(const Matrix& other) const {
    Matrix result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Row `row` of this is multiplied by column `column` of other, both indexed
                // column-major.
                sum += m[4 * k + row] * other.m[4 * column + k];
            }
            result.m[4 * column + row] = sum;
        }
    }
    return result;
}

Vector3 Matrix::transformPoint(const Vector3& p) const {
    // Example: after setRotationZ(90), the point (1, 0, 0) becomes (m[0], m[1], 0), about (0, 1,
    // 0).
    return Vector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                   m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                   m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

// Measured as the length of each of the first three columns. For example, setScale(2, 3, 1) on the
// identity gives lengths 2, 3 and 1, so the result is 3.
float Matrix::largestScale() const {
    float largest = 0.0f;
    for (int column = 0; column < 3; ++column) {
        const float* axis = &m[4 * column];
        largest =
            std::max(largest, std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]));
    }
    return largest;
}

void Matrix::setTranslation(float x, float y, float z) {
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

Vector3 Matrix::getTranslation() const {
    return Vector3(m[12], m[13], m[14]);
}

void Matrix::setRotationX(float degrees) {
    float c;
    float s;
    degreesToCosSin(degrees, c, s);
    // Clearing first removes any translation, scale or earlier rotation, so the result is a pure
    // rotation.
    std::fill(m, m + 16, 0.0f);
    m[0] = 1.0f;
    m[15] = 1.0f;
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
}

void Matrix::setRotationY(float degrees) {
    float c;
    float s;
    degreesToCosSin(degrees, c, s);
    std::fill(m, m + 16, 0.0f);
    m[5] = 1.0f;
    m[15] = 1.0f;
    m[0] = c;
    // The sine signs are mirrored from X and Z, so +90 degrees turns +z toward +x.
    m[2] = -s;
    m[8] = s;
    m[10] = c;
}

void Matrix::setRotationZ(float degrees) {
    float c;
    float s;
    degreesToCosSin(degrees, c, s);
    std::fill(m, m + 16, 0.0f);
    m[10] = 1.0f;
    m[15] = 1.0f;
    m[0] = c;
    // Column 0 becomes (c, s, 0), the image of the x axis; a positive angle turns it toward +y.
    m[1] = s;
    m[4] = -s;
    m[5] = c;
}

// Only the diagonal is written, so on a rotated matrix this replaces three rotation terms rather
// than scaling the rotation.
void Matrix::setScale(float x, float y, float z) {
    m[0] = x;
    m[5] = y;
    m[10] = z;
}

Matrix Matrix::multiplyScalar(const float& scalar) const {
    Matrix result;
    for (int i = 0; i < 16; ++i) {
        result.m[i] = m[i] * scalar;
    }
    return result;
}

Matrix Matrix::add(const Matrix& other) const {
    Matrix result;
    for (int i = 0; i < 16; ++i) {
        result.m[i] = m[i] + other.m[i];
    }
    return result;
}

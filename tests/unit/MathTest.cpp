/*
 * Exercises the engine's math types: Vector3 arithmetic, Matrix setters, products and inversion,
 * BoundingVolume extents and the triangle normal helper. Matrix keeps 16 floats in m. The
 * expectations put the translation in m[12] to m[14] and the rotation and scale in the first
 * twelve, and a default Matrix serves as identity. Angles are given in degrees and turned into
 * radians with the game's pi of 3.1415, which leaves small errors that some tolerances below are
 * widened for.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <cmath>  // std::cos, std::sin

#include "engine/BoundingVolume.h"  // bounds
#include "engine/MathUtility.h"     // triangle normals
#include "engine/Matrix.h"          // matrices

namespace {

// Compares part by part, within 1e-5 unless a caller widens it for accumulated rounding.
void expectVector(const Vector3& actual, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

}  // namespace

TEST(Vector3Test, ArithmeticAndProducts) {
    const Vector3 a(1, 2, 3);
    const Vector3 b(4, -5, 6);
    EXPECT_FLOAT_EQ(a.dot(b), 4 - 10 + 18);
    // The cross product works out to (12 + 15, 12 - 6, -5 - 8) = (27, 6, -13).
    expectVector(a.cross(b), 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4);
    expectVector(Vector3(1, 0, 0).cross(Vector3(0, 1, 0)), 0, 0, 1);
    expectVector(a - b, -3, 7, -3);
    expectVector(a / 2.0f, 0.5f, 1, 1.5f);
    Vector3 c = a;
    c += b;
    c *= 2.0f;
    // (1 + 4, 2 - 5, 3 + 6) doubled gives (10, -6, 18).
    expectVector(c, 10, -6, 18);
}

TEST(Vector3Test, NormalizeKeepsZeroAndScalesOthers) {
    Vector3 zero(0, 0, 0);
    // A zero vector stays zero instead of being divided by its zero length.
    zero.normalize();
    expectVector(zero, 0, 0, 0);
    Vector3 v(3, 0, 4);
    v.normalize();
    // The length is 5, so (3, 0, 4) becomes (0.6, 0, 0.8).
    expectVector(v, 0.6f, 0, 0.8f);
    EXPECT_NEAR(v.length(), 1.0f, 1e-6f);
}

TEST(MatrixTest, RotationsUseTheGamesPi) {
    Matrix y;
    y.setRotationY(90);
    // 90 * 3.1415 / 180 = 1.570750, about 0.0000463 short of a true right angle, so the cosine is
    // about 0.0000463 rather than 0.
    const float quarter = static_cast<float>(90 * static_cast<double>(3.1415f) / 180.0);
    EXPECT_FLOAT_EQ(y.m[0], std::cos(quarter));
    EXPECT_FLOAT_EQ(y.m[10], std::cos(quarter));
    EXPECT_GT(y.m[0], 0.00004f);  // not 0: pi is 3.1415
    EXPECT_NEAR(y.m[2], -1.0f, 1e-6f);
    EXPECT_NEAR(y.m[8], 1.0f, 1e-6f);

    Matrix z;
    z.setRotationZ(180);
    EXPECT_NEAR(z.m[0], -1.0f, 1e-6f);
    EXPECT_NEAR(z.m[5], -1.0f, 1e-6f);
    // 180 degrees becomes 3.1415 radians, whose sine is about 0.0000927.
    EXPECT_NEAR(z.m[1], 0.0000927f, 0.000001f);
}

TEST(MatrixTest, RotationsAreRightHanded) {
    struct Case {
        const char* axis;
        Vector3 input;
        Vector3 expected;
    };
    // Each quarter turn follows the right-hand rule: y to z about x, x to -z about y, x to y about
    // z. The 1e-4 tolerance covers the short pi.
    const Case cases[] = {
        {"x", Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {"y", Vector3(1, 0, 0), Vector3(0, 0, -1)},
        {"z", Vector3(1, 0, 0), Vector3(0, 1, 0)},
    };
    for (const Case& c : cases) {
        Matrix rotation;
        if (c.axis[0] == 'x') rotation.setRotationX(90);
        if (c.axis[0] == 'y') rotation.setRotationY(90);
        if (c.axis[0] == 'z') rotation.setRotationZ(90);
        SCOPED_TRACE(c.axis);
        expectVector(rotation.transformPoint(c.input), c.expected.x, c.expected.y, c.expected.z,
                     1e-4f);
    }
}

TEST(MatrixTest, SettersKeepOrOverwriteTheRest) {
    Matrix rotated;
    rotated.setRotationX(30);
    Matrix translated = rotated;
    // setTranslation leaves the first twelve elements untouched.
    translated.setTranslation(1, 2, 3);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(translated.m[i], rotated.m[i]) << i;
    }
    expectVector(translated.getTranslation(), 1, 2, 3);

    // A rotation setter rebuilds the whole matrix, so the translation goes back to 0.
    translated.setRotationX(30);
    expectVector(translated.getTranslation(), 0, 0, 0);

    Matrix scaled = rotated;
    // setScale writes only the diagonal and leaves the rotation's off-diagonal elements in place.
    scaled.setScale(2, 3, 4);
    EXPECT_EQ(scaled.m[0], 2);
    EXPECT_EQ(scaled.m[5], 3);
    EXPECT_EQ(scaled.m[10], 4);
    EXPECT_EQ(scaled.m[6], rotated.m[6]);
}

// a.multiply(b) applies b first. Rotating (1,0,0) by 90 degrees about y gives (0,0,-1), and adding
// 10 in x then gives (10,0,-1). Translating first gives (11,0,0), which rotates to (0,0,-11). The
// wider 1e-3 covers the 11 * 0.0000463 left over in x.
TEST(MatrixTest, MultiplyAppliesTheRightFactorFirst) {
    Matrix translation;
    translation.setTranslation(10, 0, 0);
    Matrix rotation;
    rotation.setRotationY(90);
    const Vector3 p(1, 0, 0);
    // Rotate first, then translate.
    expectVector(translation.multiply(rotation).transformPoint(p), 10, 0, -1, 1e-4f);
    // Translate first, then rotate.
    expectVector(rotation.multiply(translation).transformPoint(p), 0, 0, -11, 1e-3f);
}

TEST(MatrixTest, TransformPointIgnoresTheBottomRow) {
    Matrix m;
    m.setTranslation(1, 2, 3);
    // Elements 3 and 15 are moved away from 0 and 1, yet the point still moves only by the
    // translation.
    m.m[3] = 5;
    m.m[15] = 7;
    expectVector(m.transformPoint(Vector3(1, 1, 1)), 2, 3, 4);
}

TEST(MatrixTest, InvertUndoesAPlacement) {
    Matrix placement;
    placement.setRotationZ(33);
    Matrix translation;
    translation.setTranslation(4, -2, 7);
    Matrix scale;
    scale.setScale(2, 2, 2);
    const Matrix m = translation.multiply(placement).multiply(scale);
    // A rotation has determinant 1 and a translation leaves it unchanged, so only the uniform
    // scale counts: 2 * 2 * 2 = 8.
    EXPECT_NEAR(m.determinant(), 8.0f, 1e-4f);
    Matrix inverse = m;
    inverse.invert();
    // A matrix times its inverse must come back to the identity within 1e-5.
    const Matrix identity = m.multiply(inverse);
    const Matrix expected;
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(identity.m[i], expected.m[i], 1e-5f) << i;
    }
}

// multiplyScalar and add work element by element, bottom row included, so doubling a matrix and
// adding it to itself agree; m[13] holds 2 * 2 = 4.
TEST(MatrixTest, ScalarAndSum) {
    Matrix m;
    m.setTranslation(1, 2, 3);
    const Matrix doubled = m.multiplyScalar(2.0f);
    const Matrix sum = m.add(m);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(doubled.m[i], sum.m[i]) << i;
    }
    EXPECT_EQ(sum.m[13], 4.0f);
}

TEST(BoundingVolumeTest, FromVerticesAndMerge) {
    BoundingVolume single;
    const float point[] = {1, 2, 3};
    // A single vertex gives a box of zero size centred on that point.
    single.fromVertices(1, point);
    expectVector(single.min, 1, 2, 3);
    expectVector(single.max, 1, 2, 3);
    expectVector(single.center, 1, 2, 3);
    EXPECT_EQ(single.radius, 0.0f);

    BoundingVolume box;
    const float corners[] = {-1, 0, 2, 3, 4, -2, 0, 1, 0};
    box.fromVertices(3, corners);
    expectVector(box.min, -1, 0, -2);
    expectVector(box.max, 3, 4, 2);
    expectVector(box.center, 1, 2, 0);
    // min (-1,0,-2) and max (3,4,2) give the midpoint as the center and half of the diagonal
    // (4,4,4) as the radius.
    EXPECT_FLOAT_EQ(box.radius, Vector3(4, 4, 4).length() * 0.5f);

    // Merging widens max z to 3 and recomputes the center, whose z becomes (-2 + 3) / 2 = 0.5.
    box.merge(single);
    expectVector(box.max, 3, 4, 3);
    expectVector(box.center, 1, 2, 0.5f);
}

// containsXZ takes only x and z; on each axis it includes the minimum and excludes the maximum.
TEST(BoundingVolumeTest, ContainsXZIsHalfOpen) {
    BoundingVolume box;
    const float corners[] = {0, -5, 0, 10, 5, 10};
    box.fromVertices(2, corners);
    EXPECT_TRUE(box.containsXZ(0, 0));
    EXPECT_TRUE(box.containsXZ(9.99f, 9.99f));
    EXPECT_FALSE(box.containsXZ(10, 5));
    EXPECT_FALSE(box.containsXZ(5, 10));
    EXPECT_FALSE(box.containsXZ(-0.01f, 5));
}

TEST(MathUtilityTest, TriangleNormal) {
    // Counter-clockwise seen from above (from +y looking down).
    expectVector(MathUtility::triangleNormal(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0)),
                 0, 1, 0);
    // Collinear points give the zero vector.
    expectVector(MathUtility::triangleNormal(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2)),
                 0, 0, 0);
}

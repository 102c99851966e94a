/*
 * Checks the view volume against worked numbers on a camera at the origin looking down -z. Each
 * test builds its own Frustum, sets a projection and the camera, then classifies spheres or
 * sweeps. The projection set last decides the shape, and the camera may be set after it. With
 * culling off, every sphere counts as inside and every sweep reaches.
 */
#include <gtest/gtest.h>  // GoogleTest

#include "engine/Frustum.h"  // the view volume

TEST(FrustumTest, PerspectiveFactors) {
    struct Case {
        float angle;
        float ratio;
        double tang;
        float factorX;
        float factorY;
    };
    // tang is the tangent of half the angle; the cases fit sphereFactorY as 1/cos of half the
    // angle and sphereFactorX as sqrt(1 + (tang*ratio)^2), so at 45 degrees and 4:3, tang*ratio
    // 0.55228 gives 1.14237.
    const Case cases[] = {
        {60.0f, 1.0f, 0.57735, 1.1547f, 1.1547f},
        {45.0f, 4.0f / 3.0f, 0.41421, 1.14237f, 1.08239f},
    };
    for (const Case& c : cases) {
        Frustum frustum;
        frustum.setPerspective(c.angle, c.ratio, 0.1f, 100.0f);
        EXPECT_NEAR(frustum.tang, c.tang, 1e-5);
        EXPECT_NEAR(frustum.sphereFactorX, c.factorX, 1e-4f);
        EXPECT_NEAR(frustum.sphereFactorY, c.factorY, 1e-4f);
    }
}

TEST(FrustumTest, CameraAxes) {
    Frustum frustum;
    // The target lies 10 away, yet Z.z is expected as -1, so the axes come out as unit vectors.
    frustum.setCamera(Vector3(0, 0, 0), Vector3(0, 0, -10), Vector3(0, 1, 0));
    EXPECT_NEAR(frustum.Z.z, -1.0f, 1e-6f);
    EXPECT_NEAR(frustum.X.x, -1.0f, 1e-6f);  // up x Z points to the left of the view
    EXPECT_NEAR(frustum.Y.y, 1.0f, 1e-6f);
}

TEST(FrustumTest, SphereClassification) {
    Frustum frustum;
    frustum.setPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    frustum.setCamera(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
    struct Case {
        const char* what;
        Vector3 center;
        float radius;
        int expected;
    };
    // Here tang is 1, so at depth 50 the side and upper bounds lie at 50, and a radius of 5 widens
    // by 1/cos 45 degrees to about 7.07: x 80 is out, x 50 intersects. A sphere as far past the
    // far plane as its radius, 102 against 100 plus 2, still intersects.
    const Case cases[] = {
        {"point in the middle", Vector3(0, 0, -50), 0.0f, Frustum::INSIDE},
        {"sphere well inside", Vector3(0, 0, -50), 5.0f, Frustum::INSIDE},
        {"touching beyond the far plane", Vector3(0, 0, -102), 2.0f, Frustum::INTERSECT},
        {"wholly beyond the far plane", Vector3(0, 0, -103), 2.0f, Frustum::OUTSIDE},
        {"behind the camera", Vector3(0, 0, 10), 5.0f, Frustum::OUTSIDE},
        {"across the near plane", Vector3(0, 0, -1), 0.5f, Frustum::INTERSECT},
        {"far to the side", Vector3(80, 0, -50), 5.0f, Frustum::OUTSIDE},
        {"on the side bound", Vector3(50, 0, -50), 5.0f, Frustum::INTERSECT},
        {"above the view", Vector3(0, 80, -50), 5.0f, Frustum::OUTSIDE},
        {"on the upper bound", Vector3(0, 50, -50), 5.0f, Frustum::INTERSECT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.sphereInFrustum(c.center, c.radius), c.expected) << c.what;
    }
}

TEST(FrustumTest, CullingOffCountsEverythingInside) {
    Frustum frustum;
    frustum.setPerspective(60.0f, 1.0f, 0.1f, 100.0f);
    frustum.setCamera(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
    const Vector3 behind(0, 0, 10);
    EXPECT_EQ(frustum.sphereInFrustum(behind, 1.0f), Frustum::OUTSIDE);
    // With culling off even the sphere behind the eye counts as inside, and enableCulling brings
    // back the plane test.
    frustum.disableCulling();
    EXPECT_EQ(frustum.sphereInFrustum(behind, 1.0f), Frustum::INSIDE);
    frustum.enableCulling();
    EXPECT_EQ(frustum.sphereInFrustum(behind, 1.0f), Frustum::OUTSIDE);
}

TEST(FrustumTest, AnOrthographicBoxKeepsItsWidthAtEveryDistance) {
    Frustum frustum;
    frustum.setPerspective(45.0f, 1.0f, 0.1f, 100.0f);
    // This replaces the perspective, and the later setCamera keeps the box. The cases fit a
    // half-width of 10 and a half-height of 5: x 10.5 with radius 1 straddles 10, while y 6.5
    // minus 1 is 5.5, past 5.
    frustum.setOrthographic(10.0f, 5.0f, 1.0f, 100.0f);
    frustum.setCamera(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
    struct Case {
        const char* what;
        Vector3 center;
        float radius;
        int expected;
    };
    // A pyramid of 45 degrees would be 1.2 wide at 3 and 41 at 99.
    const Case cases[] = {
        {"near the eye, off the axis", Vector3(8, 0, -3), 1.0f, Frustum::INSIDE},
        {"far off, beyond the side", Vector3(12, 0, -99), 1.0f, Frustum::OUTSIDE},
        {"touching the side", Vector3(10.5f, 0, -50), 1.0f, Frustum::INTERSECT},
        {"above the lower height", Vector3(0, 6.5f, -50), 1.0f, Frustum::OUTSIDE},
        {"behind the near side", Vector3(0, 0, 1), 1.0f, Frustum::OUTSIDE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.sphereInFrustum(c.center, c.radius), c.expected) << c.what;
    }
    frustum.setPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    EXPECT_EQ(frustum.sphereInFrustum(Vector3(8, 0, -3), 1.0f), Frustum::OUTSIDE)
        << "a new perspective ends the box";
}

TEST(FrustumTest, ASweptSphereIsOutOnlyWhenItStaysBeyondOneSide) {
    struct Case {
        const char* what;
        Vector3 start;
        Vector3 end;
        bool reaches;
    };
    // 90 degrees wide and high, from the origin along -z, 1 to 100 deep.
    const Case cases[] = {
        {"starts inside", Vector3(0, 0, -50), Vector3(0, 0, 50), true},
        {"behind the eye all the way", Vector3(0, 0, 10), Vector3(0, -20, 30), false},
        {"from behind the eye into the view", Vector3(0, 10, 10), Vector3(0, -10, -30), true},
        {"passes from left to right in front", Vector3(-200, 0, -50), Vector3(200, 0, -50), true},
        {"stays right of the view", Vector3(80, 0, -50), Vector3(60, 0, -20), false},
        {"ends just touching the side", Vector3(80, 0, -50), Vector3(51, 0, -50), true},
        {"crosses the corner outside", Vector3(60, 0, -10), Vector3(20, 0, 10), false},
        {"beyond the far side all the way", Vector3(0, 0, -110), Vector3(0, -50, -120), false},
    };
    Frustum frustum;
    frustum.setPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    frustum.setCamera(Vector3(0, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0));
    for (const Case& c : cases) {
        // A sweep is out only when its whole path stays beyond one plane: left to right, both ends
        // are out but on opposite sides, so it reaches; across the corner, x minus depth falls
        // from 50 to 30, always above 1.414, so it stays right of the view.
        EXPECT_EQ(frustum.sweptSphereReaches(c.start, c.end, 1.0f), c.reaches) << c.what;
        // A sweep of no length is the sphere itself.
        EXPECT_EQ(frustum.sweptSphereReaches(c.start, c.start, 1.0f),
                  frustum.sphereInFrustum(c.start, 1.0f) != Frustum::OUTSIDE)
            << c.what;
    }
    // With culling off, a sweep wholly behind the eye still reaches.
    frustum.disableCulling();
    EXPECT_TRUE(frustum.sweptSphereReaches(Vector3(0, 0, 10), Vector3(0, 0, 20), 1.0f));
}

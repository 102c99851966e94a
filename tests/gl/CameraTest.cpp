#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // matrix queries

#include "GlTestContext.h"  // the shared window
#include "engine/Engine.h"  // settings and the frustum
#include "game/Game.h"      // the camera

namespace {

// A camera of its own over the shared context; both matrix stacks, the
// viewport and the engine's frustum are as they were after each test.
class GlCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.settingManager.loadLines({"window_width\t256", "window_height\t128",
                                         "view_angle\t60", "farplane\t300"});
        savedFrustum = engine.frustum;
        glGetIntegerv(GL_VIEWPORT, savedViewport);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        camera.init();
    }
    void TearDown() override {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
        engine.frustum = savedFrustum;
    }

    Camera camera;
    Frustum savedFrustum;
    GLint savedViewport[4] = {0, 0, 0, 0};
};

}  // namespace

TEST_F(GlCameraTest, PerspectiveIsSetAndReadBack) {
    camera.applyPerspective();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // gluPerspective: m0 = cot(30 degrees) / aspect, m5 = cot(30 degrees).
    EXPECT_NEAR(camera.projection.m[5], 1.7320508f, 1e-5);
    EXPECT_NEAR(camera.projection.m[0], 1.7320508f / 2.0f, 1e-5);
    EXPECT_NEAR(camera.projection.m[11], -1.0f, 1e-6);
    EXPECT_EQ(engine.frustum.farDist, 300.0f);
    EXPECT_EQ(engine.frustum.ratio, 2.0f);

    camera.setViewport();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 256);
    EXPECT_EQ(viewport[3], 128);
}

TEST_F(GlCameraTest, ApplyPlacesTheEyeAndReadsTheViewBack) {
    camera.target = Vector3(5, 1, -7);
    camera.distance = 4.0f;
    glLoadIdentity();
    camera.apply();
    // The view takes the eye to the origin and the target onto the -z axis.
    const Vector3 eye = camera.getEye();
    const Vector3 eyeInView = camera.modelview.transformPoint(eye);
    EXPECT_NEAR(eyeInView.length(), 0.0f, 1e-4);
    const Vector3 targetInView = camera.modelview.transformPoint(camera.target);
    EXPECT_NEAR(targetInView.x, 0.0f, 1e-4);
    EXPECT_NEAR(targetInView.y, 0.0f, 1e-4);
    EXPECT_NEAR(targetInView.z, -4.0f, 1e-4);
    EXPECT_NEAR((eye - camera.target).length(), 4.0f, 1e-5);
    EXPECT_GT(eye.y, camera.target.y);
    EXPECT_EQ(engine.frustum.position.x, eye.x);

    glLoadIdentity();
    camera.skyView();
    const Vector3 sky = camera.getEye();
    EXPECT_EQ(sky.length(), 0.0f);
    // The sky view turns as the camera does but stays at the origin.
    EXPECT_NEAR(camera.modelview.m[12], 0.0f, 1e-6);
    EXPECT_NEAR(camera.modelview.m[14], 0.0f, 1e-6);
    const Vector3 lookedAt = camera.modelview.transformPoint(camera.target - eye);
    EXPECT_NEAR(lookedAt.x, 0.0f, 1e-4);
    EXPECT_LT(lookedAt.z, 0.0f);
}

/*
 * Opens the test program's single GL window by loading size, title and perspective settings into
 * the engine, starting GLUT, then the image library and renderer; ensure guards that with a static
 * flag so any test may call it first. readPixels copies a rectangle of the back buffer.
 */
#include "GlTestContext.h"

#include <GL/glew.h>      // GL entry points
#include <GL/freeglut.h>  // glutInit

#include <string>  // settings lines

#include "engine/Engine.h"  // the engine's renderer, settings and image library

void GlTestContext::ensure() {
    static bool open = false;
    if (open) {
        return;
    }
    open = true;
    openWindow(kWidth, kHeight, "rollcity gl tests");
}

void GlTestContext::openWindow(int width, int height, const std::string& title) {
    engine.settingManager.loadLines({
        "window_width\t" + std::to_string(width),
        "window_height\t" + std::to_string(height),
        "title\t" + title,
        "view_angle\t45",
        "farplane\t1000",
    });
    int argc = 1;
    char name[] = "rollcity_tests";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    engine.ioUtility.init();
    engine.renderer.init();
}

std::vector<uint8_t> GlTestContext::readPixels(int x, int y, int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding, so each row of width w fills exactly w * 4 bytes of the
    // vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

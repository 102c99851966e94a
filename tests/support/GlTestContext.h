#ifndef TESTS_GLTESTCONTEXT_H
#define TESTS_GLTESTCONTEXT_H

#include <cstdint>  // pixel bytes
#include <string>   // window titles
#include <vector>   // pixel rows

// One window with a GL context for the whole test program, opened through
// the engine's own Renderer::init (and the image library started) with a
// small window and a fixed perspective. Needs a display: the test command
// runs every test under Xvfb.
class GlTestContext {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;

    // Opens the window the first time; later calls do nothing.
    static void ensure();
    // Opens a window of the game as main does, through GLUT and the engine's
    // own Renderer::init, with the settings of its size, its title and a
    // fixed perspective, and starts the image library. Its GL context is
    // then current. Once per program.
    static void openWindow(int width, int height, const std::string& title);
    // RGBA bytes of the back buffer, bottom row first (as glReadPixels gives them).
    static std::vector<uint8_t> readPixels(int x, int y, int width, int height);
};

#endif

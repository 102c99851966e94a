#ifndef TESTS_GLTESTCONTEXT_H
#define TESTS_GLTESTCONTEXT_H

#include <cstdint>  // pixel bytes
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
    // RGBA bytes of the back buffer, bottom row first (as glReadPixels gives them).
    static std::vector<uint8_t> readPixels(int x, int y, int width, int height);
};

#endif

#include <GL/freeglut.h>  // the window, the main loop and its callbacks

#include <cstdio>   // the message without a display
#include <cstdlib>  // getenv

#include "engine/Engine.h"         // the engine singleton
#include "engine/GlutCallbacks.h"  // frames and input events
#include "game/Game.h"             // the game singleton
#include "platform/Heap.h"         // freed memory kept for the next frame

namespace {

// GLUT ends the process with a cryptic line when there is no display; say
// plainly what is missing instead.
bool displayAvailable() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

}  // namespace

int main(int argc, char** argv) {
    platform::keepFreedHeap();
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "No display: DISPLAY is not set. Start the game from a desktop session, "
                     "or under Xvfb with: xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    glutInit(&argc, argv);
    if (!engine.init()) {
        return 1;
    }
    registerGlutCallbacks();
    glutSetCursor(GLUT_CURSOR_NONE);
    game.initPhase1();
    glutMainLoop();
    return 0;
}

#include <GL/freeglut.h>  // the window, the main loop and its callbacks

#include <cstdio>   // the message without a display
#include <cstdlib>  // getenv

#include "engine/Engine.h"  // the engine singleton
#include "game/Game.h"      // the game singleton

namespace {

// Display and idle: one frame. The first frame shows the loading screen,
// then the world is built behind it.
void displayCallback() {
    game.update();
    game.render();
    if (game.stateManager.state == GameState::Loading) {
        game.initPhase2();
        game.stateManager.state = GameState::StartText;
    }
}

// The pointer position of key and button events is not used.
void keyboardCallback(unsigned char key, int /*x*/, int /*y*/) {
    engine.inputState.onKeyDown(key);
}

void keyboardUpCallback(unsigned char key, int /*x*/, int /*y*/) {
    engine.inputState.onKeyUp(key);
}

void specialCallback(int key, int /*x*/, int /*y*/) {
    engine.inputState.onSpecialKeyDown(key);
}

void specialUpCallback(int key, int /*x*/, int /*y*/) {
    engine.inputState.onSpecialKeyUp(key);
}

void mouseCallback(int button, int state, int /*x*/, int /*y*/) {
    engine.inputState.onMouseButton(button, state);
}

// The pointer with a button held, and without: handled alike.
void motionCallback(int x, int y) {
    engine.inputState.onMouseMove(x, y);
}

void passiveMotionCallback(int x, int y) {
    engine.inputState.onMouseMove(x, y);
}

// GLUT ends the process with a cryptic line when there is no display; say
// plainly what is missing instead.
bool displayAvailable() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

}  // namespace

int main(int argc, char** argv) {
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "No display: DISPLAY is not set. Start the game from a desktop session, "
                     "or under Xvfb with: xvfb-run -a %s\n",
                     argv[0]);
        return 1;
    }
    glutInit(&argc, argv);
    engine.init();
    glutDisplayFunc(displayCallback);
    glutIdleFunc(displayCallback);
    glutKeyboardFunc(keyboardCallback);
    glutKeyboardUpFunc(keyboardUpCallback);
    glutSpecialFunc(specialCallback);
    glutSpecialUpFunc(specialUpCallback);
    glutMouseFunc(mouseCallback);
    glutMotionFunc(motionCallback);
    glutPassiveMotionFunc(passiveMotionCallback);
    glutSetCursor(GLUT_CURSOR_NONE);
    game.initPhase1();
    glutMainLoop();
    return 0;
}

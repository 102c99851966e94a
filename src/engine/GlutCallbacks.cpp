#include "engine/GlutCallbacks.h"

#include <GL/freeglut.h>  // the callback registration

#include "engine/Engine.h"       // the input state and the renderer
#include "game/Game.h"           // the frame, the game state and the camera
#include "platform/Heap.h"       // loading's freed memory given back
#include "platform/KeyRepeat.h"  // repeats without releases

void displayCallback() {
    game.update();
    game.render();
    if (game.stateManager.state == GameState::Loading) {
        game.initPhase2();
        game.stateManager.state = GameState::StartText;
        // What loading freed would otherwise stay with the process for good.
        platform::returnFreedHeap();
    }
    platform::returnFreedHeapNowAndThen();
}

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

void motionCallback(int x, int y) {
    engine.inputState.onMouseMove(x, y);
}

void passiveMotionCallback(int x, int y) {
    engine.inputState.onMouseMove(x, y);
}

void reshapeCallback(int width, int height) {
    engine.renderer.resizeWindow(width, height);
    game.camera.resizeWindow(width, height);
}

void registerGlutCallbacks() {
    glutDisplayFunc(displayCallback);
    glutIdleFunc(displayCallback);
    glutKeyboardFunc(keyboardCallback);
    glutKeyboardUpFunc(keyboardUpCallback);
    glutSpecialFunc(specialCallback);
    glutSpecialUpFunc(specialUpCallback);
    glutMouseFunc(mouseCallback);
    glutMotionFunc(motionCallback);
    glutPassiveMotionFunc(passiveMotionCallback);
    glutReshapeFunc(reshapeCallback);
    // Key actions fire on release, so a repeated release would repeat them;
    // held keys stay flagged without the repeats.
    glutIgnoreKeyRepeat(1);
    // X sends a held key's repeats as pairs of releases and presses, and
    // freeglut tells them from a real release by asking whether the key is
    // still down when it reads the release: a busy frame that reads it after
    // the key was let go takes the repeat for the release. Repeated presses
    // alone only flag the key again.
    platform::repeatHeldKeysAsPressesOnly();
}

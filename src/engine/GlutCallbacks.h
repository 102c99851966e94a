#ifndef ENGINE_GLUTCALLBACKS_H
#define ENGINE_GLUTCALLBACKS_H

// The callbacks through which every frame and every input event enters the
// system. main registers them with GLUT; the scenario tests call them
// directly, as GLUT would. The pointer position of key and button events
// is not used.

// Display and idle: one frame. The first frame shows the loading screen,
// then the world is built behind it.
void displayCallback();
void keyboardCallback(unsigned char key, int x, int y);
void keyboardUpCallback(unsigned char key, int x, int y);
void specialCallback(int key, int x, int y);
void specialUpCallback(int key, int x, int y);
void mouseCallback(int button, int state, int x, int y);
// The pointer with a button held, and without: handled alike.
void motionCallback(int x, int y);
void passiveMotionCallback(int x, int y);
// The window has a new size: the view follows it.
void reshapeCallback(int width, int height);

// Registers the callbacks above with GLUT, in their fixed order, for the
// current window, and has GLUT drop the keyboard's auto-repeat there: a held
// key arrives as one press and, when let go, one release.
void registerGlutCallbacks();

#endif

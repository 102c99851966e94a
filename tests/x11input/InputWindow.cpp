#include "InputWindow.h"

#include <GL/freeglut.h>  // the event loop and the callbacks' registration

#include "GlTestContext.h"         // the game's window
#include "Waiting.h"               // the bound on waiting for what must come
#include "engine/GlutCallbacks.h"  // the callbacks as main registers them

// Last: their X11 macros (None, Bool, Status) clash with names of the headers above.
#include <GL/glx.h>                // freeglut's X connection and the window's X id
#include <X11/XKBlib.h>            // the keyboard's repeat rate
#include <X11/Xlib.h>              // the test's own X connection
#include <X11/extensions/XTest.h>  // keyboard and pointer events made by the server

namespace {

const int kDeliveryPauseMs = 5;
const unsigned kRepeatDelayMs = 20;
const unsigned kRepeatIntervalMs = 20;

bool opened = false;
bool ready = false;
// The test's own connection, through which XTest works the keyboard and
// the mouse.
Display* devices = nullptr;
Window window = 0;

// The connection freeglut reads its events from.
Display* gameConnection() {
    return glXGetCurrentDisplay();
}

// Frames are no part of these tests: the callbacks alone run.
void noFrame() {}

bool isViewable() {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(devices, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

void sendKey(const std::string& keyName, bool down) {
    const KeyCode code = XKeysymToKeycode(devices, XStringToKeysym(keyName.c_str()));
    XTestFakeKeyEvent(devices, code, down ? True : False, CurrentTime);
    InputWindow::deliver();
}

}  // namespace

bool InputWindow::open() {
    if (opened) {
        return ready;
    }
    opened = true;
    devices = XOpenDisplay(nullptr);
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (devices == nullptr ||
        !XTestQueryExtension(devices, &eventBase, &errorBase, &major, &minor)) {
        return false;
    }
    GlTestContext::openWindow(kWidth, kHeight, "rollcity input tests");
    registerGlutCallbacks();
    glutDisplayFunc(noFrame);
    glutIdleFunc(nullptr);
    window = glXGetCurrentDrawable();
    // One step of the mouse is so many pixels, however fast it comes.
    XChangePointerControl(devices, True, True, 1, 1, 0);
    // Held keys repeat soon and often, so that a test need not wait long.
    XAutoRepeatOn(devices);
    XkbSetAutoRepeatRate(devices, XkbUseCoreKbd, kRepeatDelayMs, kRepeatIntervalMs);
    if (!deliverUntil(isViewable)) {
        return false;
    }
    XSetInputFocus(devices, window, RevertToParent, CurrentTime);
    deliver();
    ready = true;
    return true;
}

void InputWindow::centrePointer() {
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(devices, window, DefaultRootWindow(devices), kWidth / 2, kHeight / 2,
                          &x, &y, &child);
    XTestFakeMotionEvent(devices, DefaultScreen(devices), x, y, CurrentTime);
    deliver();
}

void InputWindow::movePointer(const std::vector<std::pair<int, int>>& steps) {
    for (const auto& [dx, dy] : steps) {
        XTestFakeRelativeMotionEvent(devices, dx, dy, CurrentTime);
    }
}

void InputWindow::press(const std::string& keyName) {
    sendKey(keyName, true);
}

void InputWindow::release(const std::string& keyName) {
    sendKey(keyName, false);
}

void InputWindow::deliver() {
    // Each sync returns with the server's answer, which comes after the
    // events of every request before it: first those the test asked for,
    // then those of the warps that the callbacks asked for in between.
    for (int round = 0; round < 2; ++round) {
        XSync(devices, False);
        XSync(gameConnection(), False);
        glutMainLoopEvent();
    }
}

bool InputWindow::deliverUntil(const std::function<bool()>& arrived) {
    return waitUntil([&arrived] {
        deliver();
        return arrived();
    }, kDeliveryPauseMs);
}

#ifndef TESTS_INPUTWINDOW_H
#define TESTS_INPUTWINDOW_H

#include <functional>  // what delivering waits for
#include <string>      // X key names
#include <utility>     // pointer steps
#include <vector>      // lists of steps

// The game's window with its GLUT callbacks registered as main registers
// them, fed by the X server from a keyboard and a mouse that the test works
// through XTest: the events take the whole way a player's do, through the
// server and freeglut. No frames are drawn; the callbacks alone run. The
// pointer and the keyboard focus belong to the whole display, so the test
// program needs a display no other program uses (the test command gives
// it one of its own from xvfb-run -a).
class InputWindow {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    // Opens the window and its X connections the first time; later calls do
    // nothing. False when there is no display with XTest, or the window
    // never showed.
    static bool open();

    // Puts the pointer in the middle of the window and hands the move over.
    static void centrePointer();
    // Moves the pointer by each step in turn, one pointer event per step, as
    // a mouse reports its movement; deliver hands them over.
    static void movePointer(const std::vector<std::pair<int, int>>& steps);
    // A key pressed or let go on the keyboard, by its X key name ("w",
    // "Shift_L", "equal", "F11"), handed over at once. A held key repeats
    // after a few milliseconds, many times a second.
    static void press(const std::string& keyName);
    static void release(const std::string& keyName);

    // Waits until the server has sent the game every event asked for so
    // far, and the events that the game's own warps of the pointer make,
    // and has freeglut hand them all to the callbacks.
    static void deliver();
    // Delivers until what the events do is there, such as a held key's
    // repeat; false only when it never came.
    static bool deliverUntil(const std::function<bool()>& arrived);
};

#endif

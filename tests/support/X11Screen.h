#ifndef TESTS_X11SCREEN_H
#define TESTS_X11SCREEN_H

#include <cstdint>     // pixel bytes
#include <functional>  // the condition a frame is waited for
#include <map>         // key presses seen, by key code
#include <string>      // window titles
#include <vector>      // pixel rows

// Red, green and blue bytes of a window's content, top row first.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // The pixel at column x, row y (from the top).
    const uint8_t* pixel(int x, int y) const;
    // Number of distinct colours, a cheap test for "more than a blank frame".
    size_t distinctColours() const;
    // Writes a binary PPM, for looking at a failing frame.
    void savePpm(const std::string& path) const;
};

// Reads windows of the X display named by DISPLAY, as another program
// would: the tests look at the game the way a player does.
class X11Screen {
public:
    X11Screen();
    ~X11Screen();
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;

    bool connected() const;
    // The root window, whose size is the screen's.
    unsigned long root() const;
    // Waits until a window with this exact title is mapped; 0 when none came
    // within a hang's bound (Waiting.h).
    unsigned long waitForWindow(const std::string& title);
    // The window's size in pixels.
    bool size(unsigned long window, int& width, int& height);
    // The window's content.
    Screenshot capture(unsigned long window);
    // Captures the window until a capture satisfies shown; false when none
    // did within a hang's bound. A frame reaches the window in bands, so one
    // look is not enough.
    bool waitForFrame(unsigned long window, const std::function<bool(const Screenshot&)>& shown);

    // From now on, this connection too receives the key events that reach
    // the window, as the window's own program does (auto-repeat included).
    void watchKeys(unsigned long window);
    // The presses of the key with this X name (such as "p") that reached the
    // watched window so far.
    int keyPressesSeen(const std::string& keyName);

private:
    unsigned long findWindow(unsigned long parent, const std::string& title);

    struct _XDisplay* display = nullptr;
    // Key codes of the presses seen so far, as counts.
    std::map<unsigned int, int> keyPresses;
};

#endif

/*
 * Inspects windows of an X display from outside the program under test. The constructor connects
 * and replaces Xlib's fatal error handling. It also redirects the root's subwindows off-screen so
 * that covered windows keep their pixels. waitForWindow searches the window tree by title, and
 * capture copies a window's pixels into a Screenshot of RGB bytes. watchKeys followed by
 * keyPressesSeen counts key presses delivered to a watched window. root, watchKeys and
 * keyPressesSeen use the display without checking it, so connected() is checked first.
 */
#include "X11Screen.h"

#include <X11/Xlib.h>                   // display connection, window tree, images
#include <X11/Xutil.h>                  // XGetPixel
#include <X11/extensions/Xcomposite.h>  // windows drawn off-screen

#include <cstdio>  // PPM output
#include <set>     // distinct colours

#include "Waiting.h"  // waiting for windows and frames

const uint8_t* Screenshot::pixel(int x, int y) const {
    // Rows are laid out row-major with three bytes per pixel: (2, 1) in a width of 4 starts at (1
    // x 4 + 2) x 3 = 18. No bounds are checked.
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
}

size_t Screenshot::distinctColours() const {
    std::set<uint32_t> colours;
    // The bound i + 2 < size skips a trailing partial pixel. Each pixel is packed as 0xRRGGBB, so
    // equal colours land on one set entry.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        colours.insert(static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
    }
    return colours.size();
}

void Screenshot::savePpm(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return;
    }
    // The rows follow the header in the order rgb holds them, top row first.
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    std::fwrite(rgb.data(), 1, rgb.size(), file);
    std::fclose(file);
}

namespace {

// Windows of other programs come and go while the tree is walked; asking
// about one that just went is no reason to end the test program, which is
// what Xlib's default handler does.
int ignoreErrors(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

}  // namespace

X11Screen::X11Screen() : display(XOpenDisplay(nullptr)) {
    // The error handler applies to the whole process, not to this one connection.
    XSetErrorHandler(ignoreErrors);
    // Windows of tests that run side by side open at the same place. Kept
    // off-screen by the compositing extension, each window keeps its own
    // pixels where others cover it, for as long as this connection lasts.
    int eventBase = 0;
    int errorBase = 0;
    if (display != nullptr && XCompositeQueryExtension(display, &eventBase, &errorBase)) {
        // With automatic redirection the server still paints the windows on screen while each
        // keeps its own off-screen copy.
        XCompositeRedirectSubwindows(display, DefaultRootWindow(display),
                                     CompositeRedirectAutomatic);
        // XSync makes the redirection take effect before the first capture.
        XSync(display, False);
    }
}

X11Screen::~X11Screen() {
    if (display != nullptr) {
        XCloseDisplay(display);
    }
}

bool X11Screen::connected() const {
    return display != nullptr;
}

// The search is depth-first. A window matches only when its name equals title and it is viewable,
// meaning it and all its ancestors are mapped. Otherwise its children are searched in stacking
// order, bottom first, and the first match ends the loop.
unsigned long X11Screen::findWindow(unsigned long parent, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, parent, &name) && name != nullptr) {
        const bool match = title == name;
        XFree(name);
        XWindowAttributes attributes;
        if (match && XGetWindowAttributes(display, parent, &attributes) &&
            attributes.map_state == IsViewable) {
            return parent;
        }
    }
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // This fails for a window that disappeared during the walk, which then contributes 0.
    if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count)) {
        return 0;
    }
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        found = findWindow(children[i], title);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

unsigned long X11Screen::waitForWindow(const std::string& title) {
    unsigned long window = 0;
    if (display != nullptr) {
        // The assignment inside the condition keeps the last search's result, so this returns the
        // window on success and 0 on timeout. The tree is searched every 50 ms.
        waitUntil([&] { return (window = findWindow(DefaultRootWindow(display), title)) != 0; }, 50);
    }
    return window;
}

bool X11Screen::waitForFrame(unsigned long window,
                             const std::function<bool(const Screenshot&)>& shown) {
    // A window that cannot be read yields an empty Screenshot, and shown is asked about that too.
    return waitUntil([&] { return shown(capture(window)); });
}

unsigned long X11Screen::root() const {
    return DefaultRootWindow(display);
}

bool X11Screen::size(unsigned long window, int& width, int& height) {
    XWindowAttributes attributes;
    if (display == nullptr || !XGetWindowAttributes(display, window, &attributes)) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

Screenshot X11Screen::capture(unsigned long window) {
    Screenshot shot;
    int width = 0;
    int height = 0;
    // A vanished window or a missing connection gives a 0 x 0 Screenshot with no pixels.
    if (!size(window, width, height)) {
        return shot;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return shot;
    }
    shot.width = width;
    shot.height = height;
    shot.rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long value = XGetPixel(image, x, y);
            // The fixed shifts fit masks of 0xff0000, 0xff00 and 0xff, so a value of 0x336699
            // gives bytes 0x33, 0x66 and 0x99.
            shot.rgb.push_back(static_cast<uint8_t>((value & image->red_mask) >> 16));
            shot.rgb.push_back(static_cast<uint8_t>((value & image->green_mask) >> 8));
            shot.rgb.push_back(static_cast<uint8_t>(value & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return shot;
}

void X11Screen::watchKeys(unsigned long window) {
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask);
    // XSync puts the selection in place before the test sends any key.
    XSync(display, False);
}

int X11Screen::keyPressesSeen(const std::string& keyName) {
    // This drains every queued event but counts only KeyPress events, by keycode. The counts
    // accumulate across calls.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress) {
            ++keyPresses[event.xkey.keycode];
        }
    }
    // The name becomes a keysym and then this display's keycode. A name X does not know maps to a
    // code no press was counted under, giving 0.
    const KeySym symbol = XStringToKeysym(keyName.c_str());
    return keyPresses[XKeysymToKeycode(display, symbol)];
}

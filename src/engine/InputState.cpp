/*
 * Tracks which keys and mouse buttons are held, as flags in key and mouseButton, fed by the GLUT
 * keyboard, special-key, button and motion callbacks. A character key is identified by its code
 * without Shift or Ctrl. A release under any modifier clears every code of that key and reports
 * the code its hold began with, kept in pressedAs. Releases, button changes and pointer deltas go
 * on to game.inputProcessor after the flags change; presses never do. Motion is measured from the
 * last position, and a strayed pointer is warped to the window centre, with pending warps counted
 * so their events give no delta.
 */
#include "engine/InputState.h"

#include <GL/freeglut.h>  // key codes, window size, pointer warp

#include <cstdlib>  // abs
#include <cstring>  // strcmp, strlen, memset

#include "game/Game.h"  // the input processor that acts on the events

namespace {

// GLUT delivers Esc as a character code, so its flag lies among indices 0 to 255 and "esc" names
// that index directly.
const int kEscapeCode = 27;
// The first and last of the GLUT buttons that stand for wheel notches: up,
// down, left, right.
const int kFirstWheelButton = 3;
const int kLastWheelButton = 6;

// The symbols of a US keyboard typed with Shift, and below each the symbol
// of the same key without it.
const char kShiftedSymbols[] = "!@#$%^&*()_+{}|:\"<>?~";
// Matched by position: '+' is at index 11 of kShiftedSymbols, and kPlainSymbols[11] is '='.
const char kPlainSymbols[] = "1234567890-=[]\\;',./`";
// Equal sizes guarantee that every position found in the shifted string is also a valid position
// in the plain one.
static_assert(sizeof kShiftedSymbols == sizeof kPlainSymbols, "one plain symbol per shifted one");
// Ctrl with a letter gives the letter's place in the alphabet, 1 to 26.
const unsigned char kLastControlLetter = 26;

struct NamedKey {
    const char* name;
    int index;
};

// Searched in order by keyIndex; names of one character never reach it.
const NamedKey kNamedKeys[] = {
    {"esc", kEscapeCode},
    {"left", InputState::KEY_LEFT},
    {"right", InputState::KEY_RIGHT},
    {"up", InputState::KEY_UP},
    {"down", InputState::KEY_DOWN},
    {"page_up", InputState::KEY_PAGE_UP},
    {"page_down", InputState::KEY_PAGE_DOWN},
    {"end", InputState::KEY_END},
    {"home", InputState::KEY_HOME},
    {"f1", InputState::KEY_F1},
    {"f2", InputState::KEY_F1 + 1},
    {"f3", InputState::KEY_F1 + 2},
    {"f4", InputState::KEY_F1 + 3},
    {"f5", InputState::KEY_F1 + 4},
    {"f6", InputState::KEY_F1 + 5},
    {"f7", InputState::KEY_F1 + 6},
    {"f8", InputState::KEY_F1 + 7},
    {"f9", InputState::KEY_F1 + 8},
    {"f10", InputState::KEY_F1 + 9},
    {"f11", InputState::KEY_F1 + 10},
    {"f12", InputState::KEY_F1 + 11},
    {"insert", InputState::KEY_INSERT},
};

}  // namespace

// pressedAs and the pointer tracking are left as they are; pressedAs is read only for a held key,
// and after this no key is held.
void InputState::clear() {
    std::memset(key, 0, sizeof key);
    std::memset(mouseButton, 0, sizeof mouseButton);
    mouseDeltaX = 0;
    mouseDeltaY = 0;
}

void InputState::onKeyDown(unsigned char code) {
    // isHeld runs before key[code] is set, so it sees only earlier codes of this hold. For
    // example, 'w' then a Shift repeat 'W' keeps pressedAs['w'] at 'w' and also sets key['W'].
    const unsigned char unmodified = unmodifiedKey(code);
    if (!isHeld(unmodified)) {
        pressedAs[unmodified] = code;
    }
    key[code] = 1;
}

void InputState::onKeyUp(unsigned char code) {
    const unsigned char unmodified = unmodifiedKey(code);
    // A key already down when the window got the keyboard acts as released.
    const unsigned char pressed = isHeld(unmodified) ? pressedAs[unmodified] : code;
    // Every one of the 256 codes is scanned, because any code that maps to the same key may be
    // set: 'w', 'W' and Ctrl-W (23) all clear together.
    for (int held = 0; held < kCharacterCount; ++held) {
        if (unmodifiedKey(static_cast<unsigned char>(held)) == unmodified) {
            key[held] = 0;
        }
    }
    // Called after the flags are cleared, so isKeyDown inside the handler already reports the key
    // as up.
    game.inputProcessor.onKeyUp(pressed);
}

bool InputState::isHeld(unsigned char unmodified) const {
    for (int code = 0; code < kCharacterCount; ++code) {
        if (key[code] != 0 && unmodifiedKey(static_cast<unsigned char>(code)) == unmodified) {
            return true;
        }
    }
    return false;
}

unsigned char InputState::unmodifiedKey(unsigned char code) {
    if (code >= 'A' && code <= 'Z') {
        return static_cast<unsigned char>(code - 'A' + 'a');
    }
    if (code >= 1 && code <= kLastControlLetter) {
        return static_cast<unsigned char>(code - 1 + 'a');
    }
    // strchr would match code 0 against the string's terminating null, so 0 is excluded and
    // returned unchanged.
    const char* shifted = code != 0 ? std::strchr(kShiftedSymbols, code) : nullptr;
    if (shifted != nullptr) {
        return static_cast<unsigned char>(kPlainSymbols[shifted - kShiftedSymbols]);
    }
    return code;
}

// Presses are only recorded; nothing is forwarded until the release.
void InputState::onSpecialKeyDown(int glutCode) {
    const int index = specialKeyIndex(glutCode);
    if (index != kNoFlag) {
        key[index] = 1;
    }
}

void InputState::onSpecialKeyUp(int glutCode) {
    const int index = specialKeyIndex(glutCode);
    if (index == kNoFlag) {
        return;
    }
    key[index] = 0;
    game.inputProcessor.onSpecialKeyUp(glutCode);
}

void InputState::onMouseButton(int glutButton, int glutState) {
    if (glutButton >= kFirstWheelButton && glutButton <= kLastWheelButton) {
        return;
    }
    // GLUT_RIGHT_BUTTON and any other non-wheel button share index 2.
    int index = 2;
    if (glutButton == GLUT_LEFT_BUTTON) {
        index = 0;
    } else if (glutButton == GLUT_MIDDLE_BUTTON) {
        index = 1;
    }
    // Any state other than GLUT_DOWN counts as a release.
    mouseButton[index] = glutState == GLUT_DOWN ? 1 : 0;
    game.inputProcessor.onMouseButton(index, glutState);
}

void InputState::onMouseMove(int x, int y) {
    // The centre is read at every event, so it follows the current window size.
    const int centreX = glutGet(GLUT_WINDOW_WIDTH) / 2;
    const int centreY = glutGet(GLUT_WINDOW_HEIGHT) / 2;
    const bool strayed = trackPointer(x, y, centreX, centreY);
    game.inputProcessor.onMouseMotion(mouseDeltaX, mouseDeltaY);
    // The warp comes after the processor call so that this event's own delta is still delivered;
    // trackPointer has already counted it.
    if (strayed) {
        glutWarpPointer(centreX, centreY);
    }
}

bool InputState::trackPointer(int x, int y, int centreX, int centreY) {
    // On the first event the last position becomes the current one, so the delta is 0.
    if (!pointerSeen) {
        pointerSeen = true;
        lastX = x;
        lastY = y;
    }
    const bool warpLanded = warpsUnderway > 0 && x == centreX && y == centreY;
    if (warpLanded) {
        // The pointer was put there, the mouse did not move it.
        --warpsUnderway;
    }
    // Example: centre (400, 300), last (400, 300), event (700, 300) gives delta 300 and a warp. A
    // late event at (705, 300) gives 5, then (400, 300) gives 0 and the count returns to 0.
    mouseDeltaX = warpLanded ? 0 : x - lastX;
    mouseDeltaY = warpLanded ? 0 : y - lastY;
    lastX = x;
    lastY = y;
    // The limit is strict on each axis: 250 pixels off the centre is not strayed, 251 is.
    const bool strayed =
        std::abs(centreX - x) > kWarpDistance || std::abs(centreY - y) > kWarpDistance;
    if (strayed) {
        ++warpsUnderway;
    }
    return strayed;
}

int InputState::specialKeyIndex(int glutCode) {
    if (glutCode >= GLUT_KEY_F1 && glutCode <= GLUT_KEY_F12) {
        // GLUT numbers F1 to F12 consecutively; GLUT_KEY_F5 gives 268 + 4 = 272.
        return KEY_F1 + glutCode - GLUT_KEY_F1;
    }
    if (glutCode >= GLUT_KEY_SHIFT_L && glutCode <= GLUT_KEY_SUPER_R) {
        return kNoFlag;
    }
    switch (glutCode) {
        case GLUT_KEY_RIGHT: return KEY_RIGHT;
        case GLUT_KEY_UP: return KEY_UP;
        case GLUT_KEY_DOWN: return KEY_DOWN;
        case GLUT_KEY_PAGE_UP: return KEY_PAGE_UP;
        case GLUT_KEY_PAGE_DOWN: return KEY_PAGE_DOWN;
        case GLUT_KEY_END: return KEY_END;
        case GLUT_KEY_HOME: return KEY_HOME;
        case GLUT_KEY_INSERT: return KEY_INSERT;
        // GLUT_KEY_LEFT itself arrives here, together with any code not listed above.
        default: return KEY_LEFT;
    }
}

bool InputState::isKeyDown(const char* name) const {
    const int index = keyIndex(name);
    return index >= 0 && key[index] != 0;
}

// Example: "a" gives 97 and "W" gives 87, the flag of the Shift-held code only; "" has length 0,
// matches no name and gives -1.
int InputState::keyIndex(const char* name) {
    if (std::strlen(name) == 1) {
        return static_cast<unsigned char>(name[0]);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (std::strcmp(named.name, name) == 0) {
            return named.index;
        }
    }
    return -1;
}

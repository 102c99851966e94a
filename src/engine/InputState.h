#ifndef ENGINE_INPUTSTATE_H
#define ENGINE_INPUTSTATE_H

// Which keys and mouse buttons are held, fed by the GLUT callbacks. Releases,
// button events and pointer movement go on to the game's input processor;
// held keys are polled by name every frame. The hidden pointer is kept near
// the middle of the window so that mouse movement never runs out.
class InputState {
public:
    static constexpr int kKeyCount = 512;
    static constexpr int kButtonCount = 3;
    // Beyond this distance from the window centre the pointer is warped back.
    static constexpr int kWarpDistance = 250;

    // Flag indices of the keys that have no character code.
    enum SpecialKeyIndex {
        KEY_LEFT = 260,
        KEY_RIGHT = 261,
        KEY_UP = 262,
        KEY_DOWN = 263,
        KEY_PAGE_UP = 264,
        KEY_PAGE_DOWN = 265,
        KEY_END = 266,
        KEY_HOME = 267,
        KEY_F1 = 268,  // F1 to F12 follow in order up to 279
        KEY_INSERT = 280,
    };

    // Flags by key index: 0 to 255 are the GLUT character codes, 260 to 280
    // the special keys (see specialKeyIndex). 1 while held.
    unsigned char key[kKeyCount];
    // 0 left, 1 middle, 2 any other button. 1 while held.
    unsigned char mouseButton[kButtonCount];
    // Movement of the last pointer event, in window pixels (y downward).
    int mouseDeltaX;
    int mouseDeltaY;

    // Every key and button released, both deltas 0.
    void clear();

    // Character keys by the code GLUT delivers: "w" and "W" are two keys. A
    // held key repeats as presses, each as Shift and Ctrl stand at that
    // moment, so one key may come to be held as "w" and "W", or "=" and "+".
    void onKeyDown(unsigned char code);
    // Ends the key, under every code it was pressed or repeated as, then
    // hands it to the input processor as its first press came. GLUT delivers
    // a release as Shift and Ctrl stand at that moment, so a key pressed as
    // "w" may come back as "W" or Ctrl-W, and one pressed as "+" as "=": the
    // codes of one key of a US keyboard all end together.
    void onKeyUp(unsigned char code);
    // Modifier keys (Shift, Ctrl, Alt, Super) set no flag and go nowhere.
    void onSpecialKeyDown(int glutCode);
    // Clears the flag, then hands the GLUT code (not the index) on.
    void onSpecialKeyUp(int glutCode);
    // Records the press or release, then hands the button index and the GLUT
    // state to the input processor. Wheel notches, which GLUT delivers as
    // buttons 3 to 6, are no buttons: they go nowhere.
    void onMouseButton(int glutButton, int glutState);
    // Serves the motion and the passive motion callback alike: hands the
    // delta to the input processor, then warps a strayed pointer back.
    void onMouseMove(int x, int y);

    // Records a pointer event at (x, y): the delta from the last position,
    // measured from (x, y) itself on the very first event. True when the
    // pointer lies more than kWarpDistance from the centre on either axis
    // and must be warped there. X delivers the events it sent before the
    // warp took effect after it, still far from the centre: they go on from
    // the last position, and the event the warp itself makes, the next one
    // at the centre, yields a zero delta.
    bool trackPointer(int x, int y, int centreX, int centreY);

    // The flag index of a GLUT special key; kNoFlag for the modifier keys; any
    // other code without a key of its own shares the left arrow's flag.
    static int specialKeyIndex(int glutCode);
    static constexpr int kNoFlag = -1;

    // The key a character code comes from on a US keyboard, as typed without
    // Shift or Ctrl: "w" for "W" and Ctrl-W, "=" for "+", "1" for "!".
    static unsigned char unmodifiedKey(unsigned char code);

    // The flag of a named key: one ASCII character names itself; "esc",
    // "left", "right", "up", "down", "page_up", "page_down", "end", "home",
    // "f1" to "f12" and "insert" name the others. Any other name is not held.
    bool isKeyDown(const char* name) const;

private:
    // The index of a key name, -1 for a name no key has.
    static int keyIndex(const char* name);
    static constexpr int kCharacterCount = 256;

    // Whether the key typed without Shift or Ctrl as `unmodified` is held
    // under any of its codes.
    bool isHeld(unsigned char unmodified) const;

    // By the key as typed without Shift or Ctrl: the code its hold began
    // with. Meaningful while the key is held.
    unsigned char pressedAs[kCharacterCount] = {};
    bool pointerSeen = false;
    int lastX = 0;
    int lastY = 0;
    // Warps asked for whose own event has not come yet.
    int warpsUnderway = 0;
};

#endif

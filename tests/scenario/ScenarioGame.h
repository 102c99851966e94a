#ifndef TESTS_SCENARIOGAME_H
#define TESTS_SCENARIOGAME_H

#include <functional>  // observers of every frame, conditions played until
#include <string>      // log lines
#include <vector>      // lines

#include "X11Screen.h"       // the window's pixels
#include "engine/Vector3.h"  // the ball's position and speed

// The real engine and game, brought up once per process on the shipped data
// folder, and driven from the outside as GLUT and a player would: frames
// through the display callback, keys through the keyboard callbacks, and a
// clock that the harness advances by each frame's length: a sixtieth of a
// second unless a test asks for the frame rates a player on a software
// renderer meets. Needs a display (the test command runs everything under
// Xvfb).
class ScenarioGame {
public:
    static constexpr int kFramesPerSecond = 60;
    // The frame rate that stands for uneven frames: a fixed random order of
    // frames from a sixtieth to a tenth of a second, now and then a longer
    // one, as a software renderer delivers them while the view changes.
    static constexpr int kUnevenFrames = 0;

    // Every frame from now on lasts 1 / rate seconds of game time, or, with
    // kUnevenFrames, as that order gives it, starting from its beginning.
    static void setFrameRate(int rate);
    static int frameRate();
    // How long the frame played last lasted.
    static double lastFrameSeconds();
    // Seconds of game time played since the game came up.
    static double gameTime();

    // The window the game opens, in place of the shipped settings' size; only
    // before the game is first brought up. The rest of the data stays as
    // shipped.
    static void useWindowSize(int width, int height);
    // Brings the game up the first time, through the loading frame, and
    // leaves it at its start text; later calls do nothing.
    static void launch();
    // Whether the game has been brought up in this process.
    static bool isUp();
    // Brings the game up if it is not yet and leaves the start text with a
    // key; every call then puts the ball back at rest at its start and the
    // camera behind it, in game mode with no key held, and lets the world
    // settle for a moment.
    static void start();
    // Called after every frame from now on, in the order given, until
    // stopEveryFrame is given the number returned.
    static int onEveryFrame(const std::function<void()>& observer);
    static void stopEveryFrame(int observer);

    static void frames(int count);
    // As many frames as the seconds of game time take, at least one.
    static void play(double seconds);
    // The same stretch of game time, updated frame by frame on the same
    // clock but never drawn: for long waits with no pixels to look at.
    static void playWithoutDrawing(double seconds);
    // Plays without drawing, a frame at a time, until holds is true; false
    // when the seconds of game time ran out first. holds is asked before
    // every frame and once more at the end.
    static bool playWithoutDrawingUntil(const std::function<bool()>& holds, double seconds);
    static void press(unsigned char key);
    static void release(unsigned char key);
    // A key pressed and released, as a player taps it.
    static void tap(unsigned char key);
    // GLUT special keys: function keys, arrows, modifiers.
    static void pressSpecial(int glutKey);
    static void releaseSpecial(int glutKey);
    // Resizes the game's window as a player dragging its edge would, and
    // waits until GLUT has reported the new size; false when it never did.
    static bool resizeWindow(int width, int height);
    // A mouse button pressed and released in the middle of the window.
    static void click(int button);
    // Moves the mouse sideways by dx pixels, turning the camera.
    static void moveMouse(int dx);

    // Rolls the ball as a player would, with the mouse and W and Q, until it
    // all but rests within reach of the target (measured on the ground);
    // false when it did not get there within the seconds.
    static bool rollTo(const Vector3& target, float reach, double seconds);

    // Puts the ball at rest on the ground at (x, z).
    static void placeBall(float x, float z);
    // Puts the ball's middle at rest exactly at the point.
    static void putBallAt(const Vector3& middle);
    // When on, every reading of the clock also moves it by one count, so
    // that the stage times of the timing report measure something; the
    // frames stay a sixtieth of a second apart, give or take a few counts.
    static void clockMovesWhileDrawing(bool on);

    static Vector3 ballPosition();
    static Vector3 ballVelocity();
    // Where the ball is, for the message of a step that failed.
    static std::string ballAt();
    // The distance of two points on the ground plane.
    static float groundDistance(Vector3 a, const Vector3& b);

    // Every line of the log since the game came up.
    static std::vector<std::string> logLines();
    // The game's window as the display shows it.
    static Screenshot shownFrame();
};

#endif

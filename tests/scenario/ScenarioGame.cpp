#include "ScenarioGame.h"

#include <GL/glew.h>      // glFinish; must precede the other GL headers
#include <GL/freeglut.h>  // glutInit, resizing the window, mouse button states

#include <algorithm>   // std::min
#include <cmath>       // std::lround, std::atan2, std::remainder, std::sqrt
#include <cstdlib>     // std::abs
#include <filesystem>  // the data folder's entries
#include <fstream>     // the settings with another window size
#include <map>         // observers of every frame

#include "TempDataDir.h"                  // the working folder and its log file
#include "Waiting.h"                      // the display's answer to a resize
#include "X11Screen.h"                    // the window as a player sees it
#include "engine/Engine.h"                // the engine singleton
#include "engine/GlutCallbacks.h"         // frames and keys as GLUT delivers them
#include "game/Game.h"                    // the game singleton
#include "platform/PerformanceCounter.h"  // the frame clock

// Last: its X11 macros (None, Bool) clash with names of the headers above.
#include <GL/glx.h>  // the window's X id

namespace fs = std::filesystem;

namespace {

// The performance counter the game reads: the tests advance it.
int64_t clockCounts = 0;
bool countsOnReading = false;

int rate = ScenarioGame::kFramesPerSecond;
double lastFrame = 0.0;
double playedSeconds = 0.0;
// The state of the uneven frames' random order (xorshift32).
uint32_t unevenState = 1;

// The length of an uneven frame: mostly from a sixtieth to a tenth of a
// second, one in twenty a stall of up to a fifth.
double unevenFrameSeconds() {
    unevenState ^= unevenState << 13;
    unevenState ^= unevenState >> 17;
    unevenState ^= unevenState << 5;
    const double unit = static_cast<double>(unevenState % 10000) / 10000.0;
    const bool stall = unevenState % 20 == 0;
    return stall ? 0.1 + 0.1 * unit : 1.0 / 60.0 + unit * (0.1 - 1.0 / 60.0);
}

// Moves the clock on by one frame of the current rate.
void advanceClock() {
    lastFrame = rate == ScenarioGame::kUnevenFrames ? unevenFrameSeconds() : 1.0 / rate;
    playedSeconds += lastFrame;
    clockCounts += std::llround(lastFrame * static_cast<double>(platform::queryPerformanceFrequency()));
}

// Plays frames of the current rate until the seconds have passed.
void playFor(double seconds, const std::function<void()>& frame) {
    // Against the rounding of many small steps.
    const double kTolerance = 1e-6;
    double played = 0.0;
    do {
        frame();
        played += lastFrame;
    } while (played < seconds - kTolerance);
}

int64_t readClock() {
    // Ten microseconds: more than the report's six decimals of a second.
    if (countsOnReading) {
        clockCounts += platform::queryPerformanceFrequency() / 100000;
    }
    return clockCounts;
}

// Where the harness left the pointer, in window pixels; the input state
// warps a pointer that strays too far back to the middle of the window.
int pointerX = 0;
int pointerY = 0;

// Where the input state warps the pointer back to: the middle of the
// window as it is now.
int windowMiddleX() {
    return glutGet(GLUT_WINDOW_WIDTH) / 2;
}

int windowMiddleY() {
    return glutGet(GLUT_WINDOW_HEIGHT) / 2;
}

// Units per second at which the harness rolls the ball where it wants, and
// below which it counts the ball as come to rest.
const float kTopSpeed = 8.0f;
const float kRestingSpeed = 0.5f;

// The camera yaw, in degrees, at which the ball rolls along (dx, dz).
float yawTowards(float dx, float dz) {
    return std::atan2(-dx, dz) * 180.0f / 3.14159265f;
}

// The angle from one yaw to another, in degrees from -180 to 180.
float turnBetween(float from, float to) {
    return std::remainder(to - from, 360.0f);
}

// The window size asked for in place of the shipped one; 0 keeps it.
int windowWidth = 0;
int windowHeight = 0;

bool launched = false;

// By the number onEveryFrame returned, which grows with every call.
std::map<int, std::function<void()>>& frameObservers() {
    static std::map<int, std::function<void()>> observers;
    return observers;
}

// The shipped data folder, entry by entry, in a folder of the test's own,
// so that the game's log goes there and not into the checkout.
TempDataDir& workingFolder() {
    static TempDataDir dir;
    return dir;
}

// The shipped settings with the window size replaced.
void writeSettings(const fs::path& shipped, const fs::path& copy) {
    std::ifstream in(shipped);
    std::ofstream out(copy);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("window_width\t", 0) == 0) {
            line = "window_width\t" + std::to_string(windowWidth);
        } else if (line.rfind("window_height\t", 0) == 0) {
            line = "window_height\t" + std::to_string(windowHeight);
        }
        out << line << '\n';
    }
}

void linkShippedData(const std::string& folder) {
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(ROLLCITY_SOURCE_DIR) / "data")) {
        const fs::path name = entry.path().filename();
        const fs::path link = fs::path(folder) / "data" / name;
        if (name == "settings.ini" && windowWidth > 0) {
            writeSettings(entry.path(), link);
        } else if (name != "logfile.txt") {
            fs::create_symlink(entry.path(), link);
        }
    }
}

// Opened before the game's window, so that the window keeps its pixels for
// the screenshots wherever other windows of tests running side by side lie.
X11Screen& screen() {
    static X11Screen connection;
    return connection;
}

void bringUp() {
    screen();
    linkShippedData(workingFolder().path());
    fs::current_path(workingFolder().path());
    platform::setPerformanceCounterSource(readClock);
    int argc = 1;
    char name[] = "scenario_tests";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    engine.init();
    registerGlutCallbacks();
    game.initPhase1();
    ScenarioGame::frames(1);
    // The first pointer event only tells the input state where it is.
    pointerX = windowMiddleX();
    pointerY = windowMiddleY();
    motionCallback(pointerX, pointerY);
}

void putBallAtRest(const Matrix& placement) {
    platform::PhysicsActor* ball = game.prince.getActor()->getActor();
    const platform::PhysicsVector still;
    ball->setLinearVelocity(still);
    ball->setAngularVelocity(still);
    game.prince.setWorldMatrix(placement);
}

// Puts the ball back where the settings start it, at rest.
void resetBall() {
    putBallAtRest(StringUtility::parseTransform(engine.settingManager.getString("PrinceStartPos")));
}

}  // namespace

void ScenarioGame::useWindowSize(int width, int height) {
    if (!launched) {
        windowWidth = width;
        windowHeight = height;
    }
}

bool ScenarioGame::isUp() {
    return launched;
}

void ScenarioGame::launch() {
    if (!launched) {
        launched = true;
        bringUp();
    }
}

void ScenarioGame::start() {
    launch();
    if (game.stateManager.state == GameState::StartText) {
        // Any key leaves the start text.
        tap(' ');
    }
    for (const unsigned char key : {'w', 'a', 's', 'd', 'q'}) {
        engine.inputState.onKeyDown(key);
        engine.inputState.onKeyUp(key);
    }
    game.stateManager.mode = GameMode::Game;
    game.camera.init();
    resetBall();
    play(1.0);
}

int ScenarioGame::onEveryFrame(const std::function<void()>& observer) {
    static int last = 0;
    frameObservers()[++last] = observer;
    return last;
}

void ScenarioGame::stopEveryFrame(int observer) {
    frameObservers().erase(observer);
}

void ScenarioGame::setFrameRate(int framesPerSecond) {
    rate = framesPerSecond;
    unevenState = 1;
}

int ScenarioGame::frameRate() {
    return rate;
}

double ScenarioGame::lastFrameSeconds() {
    return lastFrame;
}

double ScenarioGame::gameTime() {
    return playedSeconds;
}

void ScenarioGame::frames(int count) {
    for (int i = 0; i < count; ++i) {
        advanceClock();
        displayCallback();
        for (const auto& [number, observer] : frameObservers()) {
            observer();
        }
    }
}

void ScenarioGame::play(double seconds) {
    playFor(seconds, [] { frames(1); });
}

void ScenarioGame::playWithoutDrawing(double seconds) {
    playFor(seconds, [] {
        advanceClock();
        game.update();
        for (const auto& [number, observer] : frameObservers()) {
            observer();
        }
    });
}

bool ScenarioGame::playWithoutDrawingUntil(const std::function<bool()>& holds, double seconds) {
    const double end = playedSeconds + seconds;
    while (playedSeconds < end) {
        if (holds()) {
            return true;
        }
        playWithoutDrawing(0.0);
    }
    return holds();
}

void ScenarioGame::press(unsigned char key) {
    keyboardCallback(key, 0, 0);
}

void ScenarioGame::release(unsigned char key) {
    keyboardUpCallback(key, 0, 0);
}

void ScenarioGame::tap(unsigned char key) {
    press(key);
    release(key);
}

void ScenarioGame::pressSpecial(int glutKey) {
    specialCallback(glutKey, 0, 0);
}

void ScenarioGame::releaseSpecial(int glutKey) {
    specialUpCallback(glutKey, 0, 0);
}

bool ScenarioGame::resizeWindow(int width, int height) {
    glutReshapeWindow(width, height);
    const bool resized = waitUntil([width, height] {
        // Hands the resize to the display and its answer to the callbacks.
        glutMainLoopEvent();
        glFinish();
        return glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height;
    }, 10);
    glutMainLoopEvent();
    return resized;
}

void ScenarioGame::placeBall(float x, float z) {
    const float radius = 0.5f;
    const Vector3 ground = engine.physicEngine.raycast(Vector3(x, 1000.0f, z), Vector3(0, -1, 0));
    // The ball's own setter lifts what it is given by half a unit.
    Matrix placement;
    placement.setTranslation(x, ground.y + radius - CharacterEntity::kLift, z);
    putBallAtRest(placement);
}

void ScenarioGame::putBallAt(const Vector3& middle) {
    // The ball's own setter lifts what it is given by half a unit.
    Matrix placement;
    placement.setTranslation(middle.x, middle.y - CharacterEntity::kLift, middle.z);
    putBallAtRest(placement);
}

void ScenarioGame::clockMovesWhileDrawing(bool on) {
    countsOnReading = on;
}

void ScenarioGame::moveMouse(int dx) {
    pointerX += dx;
    motionCallback(pointerX, pointerY);
    if (std::abs(pointerX - windowMiddleX()) > InputState::kWarpDistance) {
        // The input state warped the pointer back; X reports the warp as a
        // move to the middle.
        pointerX = windowMiddleX();
        motionCallback(pointerX, pointerY);
    }
}

bool ScenarioGame::rollTo(const Vector3& target, float reach, double seconds) {
    const double end = gameTime() + seconds;
    while (gameTime() < end) {
        const Vector3 ball = ballPosition();
        const float dx = target.x - ball.x;
        const float dz = target.z - ball.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        Vector3 velocity = ballVelocity();
        velocity.y = 0.0f;
        const float speed = velocity.length();
        if (distance <= reach && speed < kRestingSpeed) {
            release('w');
            release('q');
            return true;
        }
        const float turn = turnBetween(game.camera.yaw, yawTowards(dx, dz));
        if (distance > reach && std::lround(turn) != 0) {
            moveMouse(static_cast<int>(std::lround(turn)));
        }
        // Slower the nearer it gets: brake above the wanted speed, push
        // below it once it faces the target. Braking stops the ball within
        // about a sixth of its speed in units.
        const float wanted = distance <= reach ? 0.0f : std::min(kTopSpeed, 3.0f * distance);
        release('w');
        release('q');
        if (distance <= reach || speed > wanted + 0.3f) {
            press('q');
        } else if (speed < wanted && std::abs(turn) < 30.0f) {
            press('w');
        }
        frames(1);
    }
    release('w');
    release('q');
    return false;
}

void ScenarioGame::click(int button) {
    mouseCallback(button, GLUT_DOWN, windowMiddleX(), windowMiddleY());
    mouseCallback(button, GLUT_UP, windowMiddleX(), windowMiddleY());
}

Vector3 ScenarioGame::ballPosition() {
    return game.prince.getPosition();
}

Vector3 ScenarioGame::ballVelocity() {
    const platform::PhysicsVector v = game.prince.getActor()->getActor()->getLinearVelocity();
    return Vector3(v.x, v.y, v.z);
}

std::string ScenarioGame::ballAt() {
    const Vector3 ball = ballPosition();
    return "ball at " + std::to_string(ball.x) + ", " + std::to_string(ball.y) + ", " + std::to_string(ball.z);
}

float ScenarioGame::groundDistance(Vector3 a, const Vector3& b) {
    a = a - b;
    a.y = 0.0f;
    return a.length();
}

std::vector<std::string> ScenarioGame::logLines() {
    return IoUtility::splitLines(workingFolder().readFile("data/logfile.txt"));
}

Screenshot ScenarioGame::shownFrame() {
    glFinish();
    return screen().capture(glXGetCurrentDrawable());
}

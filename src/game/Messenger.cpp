/*
 * Keeps and draws the head-up display: timed text lines, one timed image and optional debug lines.
 * addMessage and addHint append to the line list; update ages the lines by the engine's frame time
 * and trims them, and renderMessages draws each line with an opacity from fadeAlpha. render stops
 * depth writes and turns texturing off for the text, then back on for the image. Both the image
 * and drawScreen go through drawTexturedRect's temporary window-pixel projection. The debug lines
 * keep a ring of recent frame times for framesPerSecond.
 */
#include "game/Messenger.h"

#include <GL/glew.h>      // drawing; must precede the other GL headers
#include <GL/freeglut.h>  // window size

#include <algorithm>  // find_if, min
#include <cstdio>     // snprintf
#include <numeric>    // accumulate
#include <utility>    // move

#include "engine/Engine.h"  // timer, settings, renderer, textures
#include "game/Game.h"      // the game state and mode

namespace {

// Window-pixel positions for drawText; the fixed debug lines count up from the bottom, while the
// message lines count down from the top.
const int kTextLeft = 20;
const int kFirstLineBelowTop = 40;
const int kLineSpacing = 20;
const int kFpsLineY = 20;
const int kModeLineY = 40;
const int kQueueLineY = 100;

// Fixed quad sizes in window pixels, not scaled to the window.
const float kScreenWidth = 1024.0f;
const float kScreenHeight = 768.0f;
const float kImageWidth = 800.0f;
const float kImageHeight = 600.0f;

float windowWidth() {
    return static_cast<float>(glutGet(GLUT_WINDOW_WIDTH));
}

float windowHeight() {
    return static_cast<float>(glutGet(GLUT_WINDOW_HEIGHT));
}

// The named texture on a rectangle of window pixels, origin lower left, in
// full colour. Both matrix stacks are left as they were, modelview selected.
void drawTexturedRect(const std::string& name, float left, float bottom, float width,
                      float height) {
    // Pushing both stacks before loading identities lets the caller's projection and camera come
    // back untouched after the quad.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit per window pixel with y up, so (0, 0) is the lower left corner.
    glOrtho(0, windowWidth(), 0, windowHeight(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glColor3f(1.0f, 1.0f, 1.0f);
    engine.textureManager.getScreenTexture(name)->bind();
    const float right = left + width;
    const float top = bottom + height;
    glBegin(GL_QUADS);
    // v = 1 at the top edge, matching GL's bottom-up texture origin so that the image stands
    // upright.
    glTexCoord2f(0, 1);
    glVertex2f(left, top);
    glTexCoord2f(0, 0);
    glVertex2f(left, bottom);
    glTexCoord2f(1, 0);
    glVertex2f(right, bottom);
    glTexCoord2f(1, 1);
    glVertex2f(right, top);
    glEnd();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

}  // namespace

void Messenger::init() {
    engine.logger.logMessage("Initiating Messenger");
    imageTimeLeft = 0.0f;
    debugInfo = false;
    imageActive = false;
}

void Messenger::addMessage(std::string text) {
    // Appended at the back, so the list stays oldest first and newer lines are drawn lower.
    messages.push_back(Message{kMessageLifetime, std::move(text)});
}

void Messenger::addHint(std::string text) {
    // Exact text comparison; a match only refreshes the time and leaves the line at its place in
    // the list.
    for (Message& message : messages) {
        if (message.text == text) {
            message.timeLeft = kMessageLifetime;
            return;
        }
    }
    addMessage(std::move(text));
}

void Messenger::showImage(std::string name) {
    imageName = std::move(name);
    imageTimeLeft = kImageLifetime;
    imageActive = true;
}

void Messenger::update() {
    // In any other state the display's time stands still: lines and image keep what they have
    // left.
    if (game.stateManager.state != GameState::Running) {
        return;
    }
    const double frameTime = engine.timer.getFrameTime();
    for (Message& message : messages) {
        message.timeLeft = static_cast<float>(message.timeLeft - frameTime);
    }
    // All lines age alike, so the expired ones are always at the front.
    const auto firstAlive = std::find_if(messages.begin(), messages.end(),
                                         [](const Message& message) { return message.timeLeft > 0; });
    messages.erase(messages.begin(), firstAlive);

    // Keeps counting below 0 while no image is shown; showImage overwrites it.
    imageTimeLeft = static_cast<float>(imageTimeLeft - frameTime);
    if (imageTimeLeft < 0.0f) {
        imageActive = false;
    }
}

void Messenger::render() {
    // Text and image go over the scene without touching its depth buffer; texturing is off for the
    // text and on again for the image, which needs its texture.
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    renderMessages();
    if (debugInfo) {
        renderDebugInfo();
    }
    glEnable(GL_TEXTURE_2D);
    if (imageActive && !imageName.empty()) {
        renderImage();
    }
    glDepthMask(GL_TRUE);
}

void Messenger::renderMessages() const {
    // The configured height, not the real one: lines start below the top of
    // a window of the size the settings ask for.
    int y = engine.settingManager.getInt("window_height") - kFirstLineBelowTop;
    // Each line stands 20 pixels below the one before: with a window_height of 768, the first is
    // at 728 and the second at 708.
    for (const Message& message : messages) {
        glColor4f(1.0f, 1.0f, 1.0f, fadeAlpha(message.timeLeft));
        engine.renderer.drawText(kTextLeft, y, message.text.c_str());
        y -= kLineSpacing;
    }
}

void Messenger::renderDebugInfo() {
    // A frame is recorded only when the debug lines are drawn, so the rate covers the last ten
    // frames shown with them.
    frameTimes[frameIndex] = static_cast<float>(engine.timer.getFrameTime());
    // Wraps after ten writes, overwriting the oldest time.
    frameIndex = (frameIndex + 1) % kFrameRingSize;

    char line[96];
    glColor3f(1.0f, 1.0f, 1.0f);
    std::snprintf(line, sizeof line, "%.2f fps", framesPerSecond(frameTimes));
    engine.renderer.drawText(kTextLeft, kFpsLineY, line);
    const bool editor = game.stateManager.mode == GameMode::Editor;
    engine.renderer.drawText(kTextLeft, kModeLineY, editor ? "Mode: Editor" : "Mode: Game");
    std::snprintf(line, sizeof line, "Buffered Models / Transforms: %d / %d",
                  engine.renderer.getModelsDrawn(), engine.renderer.getInstanceCount());
    engine.renderer.drawText(kTextLeft, kQueueLineY, line);
}

void Messenger::renderImage() const {
    // 800 x 600, centred horizontally on the bottom edge: in a 1024-wide window its left edge is
    // 512 - 400 = 112.
    drawTexturedRect(imageName, windowWidth() / 2 - kImageWidth / 2, 0.0f, kImageWidth,
                     kImageHeight);
}

void Messenger::drawScreen(std::string name) const {
    // In an 800 x 600 window the quad starts at 400 - 512 = -112 and 300 - 384 = -84, so it is
    // clipped on all four sides.
    drawTexturedRect(name, windowWidth() / 2 - kScreenWidth / 2,
                     windowHeight() / 2 - kScreenHeight / 2, kScreenWidth, kScreenHeight);
}

float Messenger::fadeAlpha(float timeLeft) {
    // With kFadeTime 5 and a lifetime of 8, a line is opaque for its first 3 seconds; at 2.5
    // seconds left its alpha is 0.5.
    return std::min(1.0f, timeLeft / kFadeTime);
}

float Messenger::framesPerSecond(const std::array<float, kFrameRingSize>& ring) {
    const float total = std::accumulate(ring.begin(), ring.end(), 0.0f);
    // Ten frames of 0.02 s sum to 0.2 s and give 10 / 0.2 = 50.
    return total > 0.0f ? static_cast<float>(kFrameRingSize) / total : 0.0f;
}

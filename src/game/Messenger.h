#ifndef GAME_MESSENGER_H
#define GAME_MESSENGER_H

#include <array>   // the ring of frame times
#include <string>  // texts and image names
#include <vector>  // the message lines

#include "game/Message.h"  // one timed line

// The head-up display: timed text lines that fade out, one timed message
// image, and the debug lines (frames per second, mode, queue counts). Drawn
// last in every frame after loading, over the state screen.
class Messenger {
public:
    static constexpr float kMessageLifetime = 8.0f;
    // A line fades out over its last seconds.
    static constexpr float kFadeTime = 5.0f;
    static constexpr float kImageLifetime = 5.0f;
    static constexpr int kFrameRingSize = 10;

    bool debugInfo = false;
    std::vector<Message> messages;  // oldest first
    bool imageActive = false;
    std::string imageName;  // a texture name
    float imageTimeLeft = 0.0f;

    // Debug lines and image off; the lines and the image name stay as built.
    void init();

    // A line for kMessageLifetime seconds, below the older ones.
    void addMessage(std::string text);
    // A line that tells the player what the world did: as addMessage, but
    // the same line still shown is given its full time again instead of
    // being added twice, so that a key pressed again and again shows it once.
    void addHint(std::string text);
    // Shows the image for kImageLifetime seconds, replacing one still shown.
    // The texture is loaded when it is first drawn.
    void showImage(std::string name);

    // Ages the lines and the image by the frame time, in the state Running
    // only; lines whose time is up are dropped from the front.
    void update();
    // Lines, debug lines and image, without writing depth.
    void render();

    // One screen image as a 1024 x 768 quad centred in the window, whatever
    // its size. Leaves both matrix stacks as they were and the texture bound.
    void drawScreen(std::string name) const;

    // The opacity of a line with this much time left: full for the first
    // seconds, then falling linearly to 0 at the end of its life.
    static float fadeAlpha(float timeLeft);
    // Frames per second over the ring of the last frame times; 0 while the
    // ring holds no time at all.
    static float framesPerSecond(const std::array<float, kFrameRingSize>& ring);

private:
    void renderMessages() const;
    void renderDebugInfo();
    void renderImage() const;

    std::array<float, kFrameRingSize> frameTimes{};
    int frameIndex = 0;
};

#endif

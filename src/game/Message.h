#ifndef GAME_MESSAGE_H
#define GAME_MESSAGE_H

#include <string>  // the text

// One timed line of the on-screen display.
struct Message {
    float timeLeft;    // seconds until the line is dropped
    std::string text;  // shown as it is
};

#endif

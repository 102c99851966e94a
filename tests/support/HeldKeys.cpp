/*
 * Scans every key code of the engine's input state and appends each held one after a space.
 */
#include "HeldKeys.h"

#include "engine/Engine.h"  // the engine's input state

std::string heldKeyCodes() {
    std::string held;
    for (int code = 0; code < InputState::kKeyCount; ++code) {
        if (engine.inputState.key[code] != 0) {
            held += " " + std::to_string(code);
        }
    }
    return held;
}

#ifndef TESTS_HELD_KEYS_H
#define TESTS_HELD_KEYS_H

#include <string>  // the codes as text

// The codes of the keys the engine's input state holds, each after a space,
// in rising order: "" when none is held, so that a failure names the keys.
std::string heldKeyCodes();

#endif

#ifndef PLATFORM_KEYREPEAT_H
#define PLATFORM_KEYREPEAT_H

namespace platform {

// Asks the window system of the current GL context to repeat a held key
// as presses alone, without a release before each, as the game's input
// expects: a release then always means the key was let go. Does nothing
// without a current context.
void repeatHeldKeysAsPressesOnly();

}  // namespace platform

#endif

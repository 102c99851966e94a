#include "platform/KeyRepeat.h"

#include <GL/glx.h>      // the X display of the current context
#include <X11/XKBlib.h>  // detectable auto-repeat

namespace platform {

void repeatHeldKeysAsPressesOnly() {
    if (Display* display = glXGetCurrentDisplay()) {
        XkbSetDetectableAutoRepeat(display, True, nullptr);
    }
}

}  // namespace platform

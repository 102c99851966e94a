#ifndef PLATFORM_SOUNDVECTOR_H
#define PLATFORM_SOUNDVECTOR_H

namespace platform {

// A position, direction or velocity as the sound engine takes it: right-handed
// with y up, like the world, so a sound is heard on the right when it lies
// along lookDirection x up from the listener.
struct SoundVector {
    float x;
    float y;
    float z;
};

}  // namespace platform

#endif

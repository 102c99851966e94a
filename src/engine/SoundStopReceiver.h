#ifndef ENGINE_SOUNDSTOPRECEIVER_H
#define ENGINE_SOUNDSTOPRECEIVER_H

#include "platform/SoundStopEventReceiver.h"  // the sound engine's stop report

// Releases a one-shot sound when it ends. The sound engine calls it on its
// own thread; it touches nothing but the stopped instance, which the program
// no longer references, so it needs no lock.
class SoundStopReceiver : public platform::SoundStopEventReceiver {
public:
    ~SoundStopReceiver() override;
    void OnSoundStopped(platform::SoundInstance* sound, platform::SoundStopCause cause,
                        void* userData) override;
};

#endif

#ifndef PLATFORM_SOUNDSTOPEVENTRECEIVER_H
#define PLATFORM_SOUNDSTOPEVENTRECEIVER_H

namespace platform {

class SoundInstance;

// Why a playing ended.
enum class SoundStopCause {
    Finished,        // it reached its end by itself
    StoppedByUser,   // SoundInstance::stop
    EngineDestroyed  // the engine went away while it played
};

// Told when a tracked playing ends. The engine calls it from its own thread
// (from SoundEngine::render for a loopback engine), once per playing, never
// while it holds its lock: the receiver may drop the instance.
class SoundStopEventReceiver {
public:
    virtual ~SoundStopEventReceiver() = default;
    virtual void OnSoundStopped(SoundInstance* sound, SoundStopCause cause, void* userData) = 0;
};

}  // namespace platform

#endif

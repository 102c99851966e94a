#ifndef PLATFORM_SOUNDINSTANCE_H
#define PLATFORM_SOUNDINSTANCE_H

#include <AL/al.h>  // the source name

#include <atomic>  // the reference count, dropped from any thread
#include <memory>  // the stream of a streamed playing

#include "platform/SoundStopEventReceiver.h"  // told when the playing ends
#include "platform/SoundVector.h"             // positions

namespace platform {

class SoundEngine;
class SoundSource;
class SoundStream;

// One playing of a sound source, handed out by the play calls that ask to
// track it. The caller's reference ends with drop(); the engine keeps its own
// while the sound plays and until its stop has been reported. Operations come
// from the thread that owns the engine, except drop(), which a stop receiver
// may call on the engine's thread. Once the playing has ended, or its engine
// has gone away, the operations do nothing.
class SoundInstance {
public:
    // Only for 3D playings.
    void setPosition(SoundVector position);
    // 0 is silent, 1 the sound as recorded; negative values count as 0.
    void setVolume(float volume);
    // Up to this distance the sound is heard at full volume; beyond it the
    // volume falls as minDistance / distance. 1 unless set.
    void setMinDistance(float distance);
    void setIsPaused(bool paused);
    // True once the playing has ended or was stopped.
    bool isFinished() const;
    void stop();
    // receiver (may be null) is told once when the playing ends, with userData.
    void setSoundStopEventReceiver(SoundStopEventReceiver* receiver, void* userData);

    void grab();
    // Releases one reference; true when it was the last and the instance is gone.
    bool drop();

    // Instances in existence in this process, ended or not: a handle that is
    // never dropped shows here.
    static int getLiveCount();

private:
    friend class SoundEngine;

    enum class StartResult { Started, NoSourceLeft, Failed };

    SoundInstance(SoundEngine* engine, SoundSource* source, bool looped, bool positional);
    ~SoundInstance();
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;

    // The engine's side, always under its lock.
    // Makes the OpenAL source and queues the sound. NoSourceLeft when every
    // source the context allows is taken.
    StartResult start(SoundVector position, bool paused, bool spatializeExtension);
    // Keeps a stream fed and restarts a source that ran dry; true once the
    // playing has ended.
    bool service();
    // Frees the OpenAL source and buffers and records why the playing ended.
    void finish(SoundStopCause endCause);

    // Runs call with the OpenAL source under the engine's lock, while there
    // is one.
    template <typename Call>
    void withVoice(Call call) const;

    SoundEngine* engine;  // null once the engine has let go of the instance
    SoundSource* source;
    bool looped;
    bool positional;
    std::unique_ptr<SoundStream> stream;
    ALuint voice = 0;
    std::atomic<int> references{1};

    bool stopRequested = false;
    bool ended = false;
    bool stopReported = false;
    SoundStopCause cause = SoundStopCause::Finished;
    SoundStopEventReceiver* receiver = nullptr;
    void* userData = nullptr;
};

}  // namespace platform

#endif

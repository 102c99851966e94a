/*
 * A single playing of a SoundSource on one OpenAL source, the voice, shared by engine and owner
 * through an atomic reference count. The engine calls start under its lock, then service on each
 * pass and finish once the voice has ended. The owner's setters go through withVoice, which takes
 * the engine's Guard and does nothing once the engine has let go (engine null) or the voice is
 * deleted (0). stop sets stopRequested, which makes finish record StoppedByUser whatever ended the
 * playing.
 */
#include "platform/SoundInstance.h"

#include <AL/alext.h>  // AL_SOURCE_SPATIALIZE_SOFT

#include <cmath>  // std::isnan

#include "platform/SoundEngine.h"  // the lock and context of the engine
#include "platform/SoundSource.h"  // the sound to play
#include "platform/SoundStream.h"  // streamed playing

namespace platform {
namespace {

// Atomic because instances can be created and deleted on different threads, e.g. by the drop in
// deliver on the service thread.
std::atomic<int> liveCount{0};

// OpenAL rejects negative gains; NaN from a bad setting reads as silence.
float validVolume(float volume) {
    // -0.5 and NaN both become 0; 2.0 passes unchanged.
    return std::isnan(volume) || volume < 0.0f ? 0.0f : volume;
}

}  // namespace

SoundInstance::SoundInstance(SoundEngine* owner, SoundSource* playedSource, bool loops,
                             bool isPositional)
    : engine(owner), source(playedSource), looped(loops), positional(isPositional) {
    ++liveCount;
}

SoundInstance::~SoundInstance() {
    --liveCount;
}

int SoundInstance::getLiveCount() {
    return liveCount;
}

template <typename Call>
void SoundInstance::withVoice(Call call) const {
    if (engine == nullptr) {
        return;
    }
    const SoundEngine::Guard guard(*engine);
    if (voice != 0) {
        call(voice);
    }
}

void SoundInstance::setPosition(SoundVector position) {
    // Non-positional voices stay relative to the listener, so position changes are ignored.
    if (positional) {
        withVoice([position](ALuint name) {
            alSource3f(name, AL_POSITION, position.x, position.y, position.z);
        });
    }
}

void SoundInstance::setVolume(float volume) {
    withVoice([gain = validVolume(volume)](ALuint name) { alSourcef(name, AL_GAIN, gain); });
}

void SoundInstance::setMinDistance(float distance) {
    // A negative or NaN distance leaves the previous one in place.
    if (std::isnan(distance) || distance < 0.0f) {
        return;
    }
    withVoice([distance](ALuint name) { alSourcef(name, AL_REFERENCE_DISTANCE, distance); });
}

void SoundInstance::setIsPaused(bool paused) {
    withVoice([this, paused](ALuint name) {
        // Unpausing after stop must not start the voice again.
        if (stopRequested) {
            return;
        }
        if (paused) {
            alSourcePause(name);
        } else {
            alSourcePlay(name);
        }
    });
}

bool SoundInstance::isFinished() const {
    if (engine == nullptr) {
        return true;
    }
    const SoundEngine::Guard guard(*engine);
    // A stop counts as finished at once, before the next service pass ends the playing.
    return ended || stopRequested;
}

void SoundInstance::stop() {
    if (engine == nullptr) {
        return;
    }
    const SoundEngine::Guard guard(*engine);
    stopRequested = true;
    if (voice != 0) {
        alSourceStop(voice);
    }
}

void SoundInstance::setSoundStopEventReceiver(SoundStopEventReceiver* newReceiver,
                                              void* newUserData) {
    if (engine == nullptr) {
        return;
    }
    const SoundEngine::Guard guard(*engine);
    receiver = newReceiver;
    userData = newUserData;
}

void SoundInstance::grab() {
    references.fetch_add(1, std::memory_order_relaxed);
}

bool SoundInstance::drop() {
    // The last drop deletes; acq_rel makes earlier writes by other holders visible to the thread
    // that deletes.
    if (references.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return false;
    }
    delete this;
    return true;
}

SoundInstance::StartResult SoundInstance::start(SoundVector position, bool paused,
                                                bool spatializeExtension) {
    // Clears any earlier error so the next alGetError reports only on alGenSources.
    alGetError();
    alGenSources(1, &voice);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        voice = 0;
        // OpenAL Soft's answer once the context's source limit is reached.
        return error == AL_OUT_OF_MEMORY ? StartResult::NoSourceLeft : StartResult::Failed;
    }
    // With inverse-clamped distance, reference 1 and rolloff 1 give gain 1/distance beyond 1, e.g.
    // 0.25 at distance 4.
    alSourcef(voice, AL_REFERENCE_DISTANCE, 1.0f);
    alSourcef(voice, AL_ROLLOFF_FACTOR, 1.0f);
    if (positional) {
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(voice, AL_POSITION, position.x, position.y, position.z);
        if (spatializeExtension) {
            // Stereo files are placed in the world too, not played as they are.
            alSourcei(voice, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
        }
    } else {
        // At the listener, whichever way it turns.
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    bool queued = false;
    if (source->isStreamed()) {
        stream = std::make_unique<SoundStream>(source->getPath(), looped);
        queued = stream->start(voice);
    } else if (source->getBuffer() != 0) {
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(source->getBuffer()));
        alSourcei(voice, AL_LOOPING, looped ? AL_TRUE : AL_FALSE);
        queued = true;
    }
    if (!queued) {
        // finish deletes the voice; the engine then drops the instance.
        finish(SoundStopCause::Finished);
        return StartResult::Failed;
    }
    // A paused start leaves the voice unstarted until setIsPaused(false).
    if (!paused) {
        alSourcePlay(voice);
    }
    return StartResult::Started;
}

bool SoundInstance::service() {
    if (stream) {
        stream->refill(voice);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (state != AL_STOPPED) {
        return false;
    }
    // A stream that ran dry but has buffers again after refill is restarted rather than ended,
    // unless the owner asked to stop.
    if (!stopRequested && stream && stream->hasQueuedBuffers(voice)) {
        alSourcePlay(voice);
        return false;
    }
    return true;
}

void SoundInstance::finish(SoundStopCause endCause) {
    if (voice != 0) {
        alSourceStop(voice);
        if (stream) {
            stream->release(voice);
        }
        // The buffer is detached before the source is deleted, so a buffer shared through the
        // SoundSource stays intact.
        alSourcei(voice, AL_BUFFER, 0);
        alDeleteSources(1, &voice);
        voice = 0;
    }
    stream.reset();
    ended = true;
    cause = stopRequested ? SoundStopCause::StoppedByUser : endCause;
}

}  // namespace platform

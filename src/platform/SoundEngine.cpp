/*
 * Owns an OpenAL device and context and the sources and instances played on them, all under one
 * mutex that Guard takes while also making the context current on the calling thread. An output
 * engine runs serviceLoop on its own thread, calling update about every 10 ms; a loopback engine
 * has no thread and calls update between the slices render mixes. update moves instances whose
 * voice has stopped from playing to ended and gathers their stop events under the lock, then
 * delivers them after unlocking, since a receiver that calls back into an instance takes the same
 * non-recursive mutex. releaseEnded, run at the start of the owner's calls, lets go of ended
 * instances.
 */
#include "platform/SoundEngine.h"

#include <AL/al.h>     // listener, distance model, extensions
#include <AL/alext.h>  // loopback rendering, thread contexts, HRTF and limiter switches

#include <algorithm>  // std::min, std::stable_partition
#include <chrono>     // the service interval
#include <cmath>      // the orientation test
#include <utility>    // std::move

namespace platform {
namespace {

// How often the service thread feeds streams and looks for ended playings;
// a loopback engine serves as often per second of sound it mixes.
const int kServicePassesPerSecond = 100;

// OpenAL Soft allows 256 sources unless the context asks for more, and every
// playing holds one: a world full of looped sounds needs many more. Mixing
// costs only for the sources that play.
const ALCint kMonoSources = 4096;
const ALCint kStereoSources = 64;
// 1000 / 100 gives 10 ms between service passes.
const std::chrono::milliseconds kServiceInterval(1000 / kServicePassesPerSecond);

// A function-local static is built on its first call; while it is empty, createSoundEngine falls
// back to openOutput.
std::function<std::unique_ptr<SoundEngine>()>& engineFactory() {
    static std::function<std::unique_ptr<SoundEngine>()> factory;
    return factory;
}

SoundVector cross(SoundVector a, SoundVector b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float length(SoundVector v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

// The lock member is built before the body runs, so the context is switched only while the mutex
// is held.
SoundEngine::Guard::Guard(const SoundEngine& engine) : lock(engine.mutex) {
    alcSetThreadContext(engine.context);
}

std::unique_ptr<SoundEngine> SoundEngine::openOutput() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return nullptr;
    }
    // With nothing given this is just the two source counts and the terminating 0.
    ALCcontext* context = alcCreateContext(device, contextAttributes({}).data());
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    // A loopback rate of 0 marks an output device; the thread starts only once the engine is fully
    // built and is joined in the destructor before any member goes.
    std::unique_ptr<SoundEngine> engine(new SoundEngine(device, context, 0));
    engine->serviceThread = std::thread(&SoundEngine::serviceLoop, engine.get());
    return engine;
}

std::unique_ptr<SoundEngine> SoundEngine::openLoopback(int sampleRate) {
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (device == nullptr) {
        return nullptr;
    }
    // Plain panning, no headphone filters and no limiter: levels stay linear.
    const std::vector<ALCint> attributes = contextAttributes({
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
        ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
        ALC_FREQUENCY,            sampleRate,
        ALC_HRTF_SOFT,            ALC_FALSE,
        ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE});
    ALCcontext* context = nullptr;
    // The context is created only when the device accepts stereo float at this rate; otherwise the
    // device is closed and null returned.
    if (alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        context = alcCreateContext(device, attributes.data());
    }
    if (context == nullptr) {
        alcCloseDevice(device);
        return nullptr;
    }
    // No service thread here: render drives update itself.
    return std::unique_ptr<SoundEngine>(new SoundEngine(device, context, sampleRate));
}

std::vector<ALCint> SoundEngine::contextAttributes(std::vector<ALCint> given) {
    // The list is key/value pairs ending in 0, so the counts follow the caller's pairs and the
    // terminator comes last, e.g. {} becomes {ALC_MONO_SOURCES, 4096, ALC_STEREO_SOURCES, 64, 0}.
    given.insert(given.end(),
                 {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources, 0});
    return given;
}

SoundEngine::SoundEngine(ALCdevice* openedDevice, ALCcontext* createdContext, int mixRate)
    : device(openedDevice), context(createdContext), loopbackRate(mixRate) {
    const Guard guard(*this);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    spatializeExtension = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
    // What the device granted, which a user's OpenAL configuration may cap.
    ALCint mono = 0;
    ALCint stereo = 0;
    alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
    alcGetIntegerv(device, ALC_STEREO_SOURCES, 1, &stereo);
    // With both requests granted this is 4096 + 64 = 4160.
    maxPlayings = mono + stereo;
}

SoundEngine::~SoundEngine() {
    // Only output engines have a joinable thread; stopping is set under stopMutex so the wait's
    // predicate cannot miss it, and the join ends update passes before the state they touch is
    // torn down.
    if (serviceThread.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(stopMutex);
            stopping = true;
        }
        stopSignal.notify_one();
        serviceThread.join();
    }
    releaseEnded();
    std::vector<StopEvent> events;
    {
        const Guard guard(*this);
        for (SoundInstance* instance : playing) {
            // finish deletes the voice; moving the instance to ended lets takeStopEvents report it
            // like any other stop.
            instance->finish(SoundStopCause::EngineDestroyed);
            ended.push_back(instance);
        }
        playing.clear();
        events = takeStopEvents();
    }
    deliver(events);
    {
        const Guard guard(*this);
        for (SoundInstance* instance : ended) {
            // With engine null, every method on a handle the owner still holds returns early
            // instead of touching the destroyed engine.
            instance->engine = nullptr;
        }
        for (const std::unique_ptr<SoundSource>& source : sources) {
            // Buffers are freed while this context is current, before the sources that hold them
            // are destroyed.
            source->releaseBuffer();
        }
        sources.clear();
    }
    // Drops the engine's reference; an instance the owner still holds lives until the owner drops
    // it too.
    for (SoundInstance* instance : ended) {
        instance->drop();
    }
    // The context is taken off this thread before it is destroyed.
    alcSetThreadContext(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

SoundSource* SoundEngine::addSoundSourceFromFile(const std::string& path, SoundStreamMode mode) {
    releaseEnded();
    std::unique_ptr<SoundSource> source = SoundSource::open(path, mode);
    if (!source) {
        return nullptr;
    }
    const Guard guard(*this);
    sources.push_back(std::move(source));
    return sources.back().get();
}

SoundInstance* SoundEngine::play2D(SoundSource* source, bool looped, bool paused, bool track) {
    return startPlaying(source, false, {0.0f, 0.0f, 0.0f}, looped, paused, track);
}

SoundInstance* SoundEngine::play2D(const std::string& path, bool looped, bool paused, bool track,
                                   SoundStreamMode mode) {
    // A file that cannot be opened gives a null source, which startPlaying turns into a null
    // result.
    return play2D(addSoundSourceFromFile(path, mode), looped, paused, track);
}

SoundInstance* SoundEngine::play3D(SoundSource* source, SoundVector position, bool looped,
                                   bool paused, bool track) {
    return startPlaying(source, true, position, looped, paused, track);
}

SoundInstance* SoundEngine::startPlaying(SoundSource* source, bool positional, SoundVector position,
                                         bool looped, bool paused, bool track) {
    releaseEnded();
    if (source == nullptr) {
        return nullptr;
    }
    const Guard guard(*this);
    // drop on failure discards the instance; with track the extra grab is the caller's, so a count
    // above 1 later means someone besides the engine holds it.
    SoundInstance* instance = new SoundInstance(this, source, looped, positional);
    const SoundInstance::StartResult started = instance->start(position, paused, spatializeExtension);
    if (started != SoundInstance::StartResult::Started) {
        // Only ever set, never cleared, so takeNoSourceLeftNotice can report the first shortage
        // once.
        noSourceLeft = noSourceLeft || started == SoundInstance::StartResult::NoSourceLeft;
        instance->drop();
        return nullptr;
    }
    playing.push_back(instance);
    if (!track) {
        // An untracked playing still plays, held only by the engine's reference in playing.
        return nullptr;
    }
    instance->grab();
    return instance;
}

void SoundEngine::setListenerPosition(SoundVector position, SoundVector lookDirection,
                                      SoundVector velocity, SoundVector up) {
    releaseEnded();
    const Guard guard(*this);
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
    // OpenAL derives the listener's right from look x up; when that is zero
    // (or not a number) the mix would be undefined.
    const float side = length(cross(lookDirection, up));
    // Look (0,0,-1) with up (0,1,0) crosses to (1,0,0), length 1, and is applied; a look along up
    // crosses to zero and the old orientation stays.
    if (side > 1e-6f && std::isfinite(side)) {
        const ALfloat orientation[] = {
            lookDirection.x, lookDirection.y, lookDirection.z, up.x, up.y, up.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }
}

SoundVector SoundEngine::getListenerPosition() const {
    const Guard guard(*this);
    SoundVector position{0.0f, 0.0f, 0.0f};
    alGetListener3f(AL_POSITION, &position.x, &position.y, &position.z);
    return position;
}

bool SoundEngine::render(float* samples, int frames) {
    if (loopbackRate == 0) {
        return false;
    }
    releaseEnded();
    // At 48000 Hz a slice is 480 frames, so update runs once per 10 ms of mixed sound; rates under
    // 100 still give slices of 1 frame.
    const int framesPerPass = std::max(1, loopbackRate / kServicePassesPerSecond);
    while (frames > 0) {
        const int slice = std::min(frames, framesPerPass);
        {
            const Guard guard(*this);
            alcRenderSamplesSOFT(device, samples, slice);
        }
        update();
        // Two floats, left and right, per frame.
        samples += 2 * slice;
        frames -= slice;
    }
    releaseEnded();
    return true;
}

int SoundEngine::getMaxPlayings() const {
    return maxPlayings;
}

bool SoundEngine::takeNoSourceLeftNotice() {
    const Guard guard(*this);
    if (!noSourceLeft || noSourceLeftNoticed) {
        return false;
    }
    noSourceLeftNoticed = true;
    return true;
}

void SoundEngine::update() {
    std::vector<StopEvent> events;
    {
        const Guard guard(*this);
        // service feeds the stream and says whether the voice has ended; finish and the erase
        // happen under the same lock.
        for (auto it = playing.begin(); it != playing.end();) {
            SoundInstance* instance = *it;
            if (instance->service()) {
                instance->finish(SoundStopCause::Finished);
                ended.push_back(instance);
                it = playing.erase(it);
            } else {
                ++it;
            }
        }
        events = takeStopEvents();
    }
    deliver(events);
}

std::vector<SoundEngine::StopEvent> SoundEngine::takeStopEvents() {
    std::vector<StopEvent> events;
    for (SoundInstance* instance : ended) {
        // stopReported makes each stop reported at most once; instances without a receiver give no
        // event.
        if (instance->stopReported || instance->receiver == nullptr) {
            continue;
        }
        instance->stopReported = true;
        // The grab keeps the instance alive through delivery even if the owner drops it meanwhile;
        // deliver drops it again.
        instance->grab();
        events.push_back({instance, instance->receiver, instance->cause, instance->userData});
    }
    return events;
}

void SoundEngine::deliver(const std::vector<StopEvent>& events) {
    for (const StopEvent& event : events) {
        event.receiver->OnSoundStopped(event.instance, event.cause, event.userData);
        event.instance->drop();
    }
}

void SoundEngine::releaseEnded() {
    std::vector<SoundInstance*> released;
    {
        const Guard guard(*this);
        // The front keeps, in order, instances whose stop is not yet reported and that have a
        // receiver waiting or another holder; the tail is let go.
        const auto kept =
            std::stable_partition(ended.begin(), ended.end(), [](SoundInstance* instance) {
                const bool heldElsewhere = instance->references.load() > 1;
                return !instance->stopReported && (instance->receiver != nullptr || heldElsewhere);
            });
        released.assign(kept, ended.end());
        ended.erase(kept, ended.end());
        for (SoundInstance* instance : released) {
            // Nulling engine under the lock makes any handle still held inert before the engine's
            // reference is dropped.
            instance->engine = nullptr;
        }
    }
    for (SoundInstance* instance : released) {
        instance->drop();
    }
}

void SoundEngine::serviceLoop() {
    std::unique_lock<std::mutex> lock(stopMutex);
    // The predicate makes wait_for return true only once stopping is set; each timeout runs one
    // pass, with stopMutex unlocked so the destructor never waits for a pass to set stopping.
    while (!stopSignal.wait_for(lock, kServiceInterval, [this] { return stopping; })) {
        lock.unlock();
        update();
        lock.lock();
    }
    // Clears the context that Guard made current on this thread.
    alcSetThreadContext(nullptr);
}

std::unique_ptr<SoundEngine> createSoundEngine() {
    const std::function<std::unique_ptr<SoundEngine>()>& factory = engineFactory();
    return factory ? factory() : SoundEngine::openOutput();
}

void setSoundEngineFactory(std::function<std::unique_ptr<SoundEngine>()> factory) {
    engineFactory() = std::move(factory);
}

}  // namespace platform

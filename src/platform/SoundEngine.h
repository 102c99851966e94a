#ifndef PLATFORM_SOUNDENGINE_H
#define PLATFORM_SOUNDENGINE_H

#include <AL/alc.h>  // the OpenAL device and context

#include <condition_variable>  // waking the service thread to stop
#include <functional>          // the test seam
#include <memory>              // owned sources, engines handed out
#include <mutex>               // the lock shared with the service thread
#include <string>              // file paths
#include <thread>              // the service thread
#include <vector>              // sources, playings, context attributes

#include "platform/SoundInstance.h"           // playings
#include "platform/SoundSource.h"             // sound files
#include "platform/SoundStopEventReceiver.h"  // stop reports
#include "platform/SoundVector.h"             // positions

namespace platform {

// The sound device: 2D and 3D playing of sound files through OpenAL Soft,
// decoded by libsndfile. Distances attenuate as minDistance / distance beyond
// each playing's minimum distance (rolloff 1). All calls come from one
// thread, the owner; the engine keeps streams fed and reports the ends of
// playings on a thread of its own.
class SoundEngine {
public:
    // The output OpenAL chooses; null when no output device can be opened.
    static std::unique_ptr<SoundEngine> openOutput();
    // An engine that renders stereo float samples into memory when render()
    // asks, faster than real time, and reports stops from render() on the
    // owner's thread; null when OpenAL Soft lacks the loopback extension.
    static std::unique_ptr<SoundEngine> openLoopback(int sampleRate);

    // Ends every playing (telling their receivers, cause EngineDestroyed),
    // frees the sources and closes the device. Handles still held stay valid
    // to drop and do nothing else.
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // A source for the file, owned by the engine; null when libsndfile cannot
    // read it or it holds no sound. Only the header is read here: a short
    // file is decoded at its first playing, a long one as it plays.
    SoundSource* addSoundSourceFromFile(const std::string& path, SoundStreamMode mode);

    // Starts a playing of the source, null or not. With track the caller gets
    // the instance and one reference to it; otherwise, and when the sound
    // cannot play, the result is null. A paused playing waits for
    // SoundInstance::setIsPaused(false).
    SoundInstance* play2D(SoundSource* source, bool looped, bool paused, bool track);
    // The same for a file, which becomes a source of its own.
    SoundInstance* play2D(const std::string& path, bool looped, bool paused, bool track,
                          SoundStreamMode mode);
    // A playing placed in the world at position.
    SoundInstance* play3D(SoundSource* source, SoundVector position, bool looped, bool paused,
                          bool track);

    // Places and turns the listener. A look direction that is zero or runs
    // along up gives no orientation; the listener then keeps its last one.
    void setListenerPosition(SoundVector position, SoundVector lookDirection, SoundVector velocity,
                             SoundVector up);
    SoundVector getListenerPosition() const;

    // Loopback engines only (false otherwise): mixes the next frames into
    // samples, two floats (left, right) per frame, serving streams and
    // reporting stops between slices as the service thread would.
    bool render(float* samples, int frames);

    // How many playings the device lets play at once: each holds an OpenAL
    // source from its start until it ends.
    int getMaxPlayings() const;
    // True once per engine, at the first call after a playing could not
    // start because every source was taken; the caller says so in its log.
    bool takeNoSourceLeftNotice();

private:
    friend class SoundInstance;

    // Holds the engine's lock and makes its context current on this thread.
    class Guard {
    public:
        explicit Guard(const SoundEngine& engine);

    private:
        std::lock_guard<std::mutex> lock;
    };

    struct StopEvent {
        SoundInstance* instance;
        SoundStopEventReceiver* receiver;
        SoundStopCause cause;
        void* userData;
    };

    // loopbackRate: the rate render() mixes at; 0 for an output device.
    SoundEngine(ALCdevice* device, ALCcontext* context, int loopbackRate);
    // The context's attributes: those given, then the number of sources.
    static std::vector<ALCint> contextAttributes(std::vector<ALCint> given);

    SoundInstance* startPlaying(SoundSource* source, bool positional, SoundVector position,
                                bool looped, bool paused, bool track);
    // One service pass: feeds streams, ends finished playings and reports
    // their stops.
    void update();
    // Under the lock: the stops not yet reported to an attached receiver,
    // each holding a reference until it is delivered.
    std::vector<StopEvent> takeStopEvents();
    static void deliver(const std::vector<StopEvent>& events);
    // Lets go of ended playings whose stop has been reported or that nobody
    // else holds. Runs only within the owner's calls on the engine, so a
    // handle stays valid through the calls its owner makes on it in between
    // (a one-shot's receiver may fire before its volume is set).
    void releaseEnded();
    void serviceLoop();

    ALCdevice* device;
    ALCcontext* context;
    int loopbackRate;
    bool spatializeExtension = false;
    int maxPlayings = 0;
    bool noSourceLeft = false;
    bool noSourceLeftNoticed = false;

    mutable std::mutex mutex;
    std::vector<std::unique_ptr<SoundSource>> sources;
    std::vector<SoundInstance*> playing;
    std::vector<SoundInstance*> ended;

    std::mutex stopMutex;
    std::condition_variable stopSignal;
    bool stopping = false;
    std::thread serviceThread;
};

// The engine SoundManager starts: openOutput(), unless a test has put a
// factory in its place (an empty function restores openOutput).
std::unique_ptr<SoundEngine> createSoundEngine();
void setSoundEngineFactory(std::function<std::unique_ptr<SoundEngine>()> factory);

}  // namespace platform

#endif

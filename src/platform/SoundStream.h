#ifndef PLATFORM_SOUNDSTREAM_H
#define PLATFORM_SOUNDSTREAM_H

#include <AL/al.h>  // source and buffer names

#include <array>    // the queued buffers
#include <cstdint>  // samples
#include <string>   // the file path
#include <vector>   // one buffer's worth of samples

#include "platform/SoundDecoder.h"  // the file being played

namespace platform {

// A file decoded while it plays: a few OpenAL buffers queued on one source
// and refilled as the source finishes them. All calls need the engine's
// context and lock.
class SoundStream {
public:
    SoundStream(const std::string& path, bool looped);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Fills the buffers and queues them on the source; false when the file
    // gives nothing to play.
    bool start(ALuint source);
    // Refills and requeues the buffers the source has finished.
    void refill(ALuint source);
    // True while buffers wait on the source, so a stopped source has only
    // run dry (the refill came late) rather than reached the end.
    bool hasQueuedBuffers(ALuint source) const;
    // Takes the buffers off the (stopped) source and deletes them.
    void release(ALuint source);

private:
    // Decodes the next piece into the buffer; false at the end of a sound
    // that does not loop.
    bool fill(ALuint buffer);

    SoundDecoder decoder;
    bool looped;
    std::array<ALuint, 4> buffers{};
    std::vector<int16_t> samples;
};

}  // namespace platform

#endif

/*
 * Plays a file by decoding it piece by piece into four OpenAL buffers queued on one source. start
 * fills and queues them, refill recycles the buffers the source has finished, hasQueuedBuffers
 * tells a source that ran dry from one at its end, and release detaches and deletes them. The
 * samples vector is sized in start and reused by every fill, so start must come first.
 */
#include "platform/SoundStream.h"

namespace platform {
namespace {

// About a fifth of a second at 44.1 kHz per buffer: enough that a late
// service pass does not starve the source, small enough to start at once.
const int64_t kFramesPerBuffer = 8192;

}  // namespace

SoundStream::SoundStream(const std::string& path, bool loops) : decoder(path), looped(loops) {}

SoundStream::~SoundStream() = default;

bool SoundStream::start(ALuint source) {
    if (!decoder.isOpen()) {
        return false;
    }
    alGetError();
    alGenBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        // Zeroed names make release skip the delete.
        buffers.fill(0);
        return false;
    }
    samples.resize(static_cast<size_t>(kFramesPerBuffer) * decoder.getChannels());
    for (ALuint buffer : buffers) {
        // A short, unlooped file may fill only some buffers; the rest stay unqueued.
        if (!fill(buffer)) {
            break;
        }
        alSourceQueueBuffers(source, 1, &buffer);
    }
    return hasQueuedBuffers(source);
}

void SoundStream::refill(ALuint source) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        // A buffer left empty at the end stays off the queue, so the queue drains to nothing.
        if (fill(buffer)) {
            alSourceQueueBuffers(source, 1, &buffer);
        }
    }
}

bool SoundStream::hasQueuedBuffers(ALuint source) const {
    ALint queued = 0;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    // Finished buffers still count as queued until they are unqueued.
    return queued > processed;
}

void SoundStream::release(ALuint source) {
    // Detaching the buffer unqueues them all, so they can be deleted.
    alSourcei(source, AL_BUFFER, 0);
    if (buffers[0] != 0) {
        alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
        buffers.fill(0);
    }
}

bool SoundStream::fill(ALuint buffer) {
    int64_t frames = decoder.read(samples.data(), kFramesPerBuffer);
    // On a short read, a looped file rewinds and writes on after the frames read: with 3000 frames
    // left, it reads 5192 more from the start.
    while (looped && frames < kFramesPerBuffer && decoder.rewind()) {
        const int64_t more = decoder.read(samples.data() + frames * decoder.getChannels(),
                                          kFramesPerBuffer - frames);
        // Stops when the rewound file gives nothing, so it cannot loop forever.
        if (more <= 0) {
            break;
        }
        frames += more;
    }
    if (frames <= 0) {
        return false;
    }
    const size_t bytes = static_cast<size_t>(frames) * decoder.getChannels() * sizeof(int16_t);
    alBufferData(buffer, decoder.getFormat(), samples.data(), static_cast<ALsizei>(bytes),
                 decoder.getSampleRate());
    return true;
}

}  // namespace platform

#include "platform/SoundSource.h"

#include <cstdint>  // sample counts
#include <utility>  // std::move
#include <vector>   // the decoded samples

#include "platform/SoundDecoder.h"  // reading the file

namespace platform {
namespace {

// Files longer than this stream in automatic mode; shorter ones (effects)
// are decoded once so that every playing can start at once.
const int64_t kLongestDecodedSeconds = 5;

// The whole file in a new OpenAL buffer; 0 when it cannot be decoded.
ALuint decodeIntoBuffer(const std::string& path) {
    SoundDecoder decoder(path);
    std::vector<int16_t> samples(static_cast<size_t>(decoder.getFrameCount()) *
                                 decoder.getChannels());
    const int64_t frames = decoder.read(samples.data(), decoder.getFrameCount());
    if (frames <= 0) {
        return 0;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    const size_t bytes = static_cast<size_t>(frames) * decoder.getChannels() * sizeof(int16_t);
    alBufferData(buffer, decoder.getFormat(), samples.data(), static_cast<ALsizei>(bytes),
                 decoder.getSampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

}  // namespace

std::unique_ptr<SoundSource> SoundSource::open(const std::string& path, SoundStreamMode mode) {
    const SoundDecoder decoder(path);
    if (!decoder.isOpen() || decoder.getFrameCount() <= 0) {
        return nullptr;
    }
    const bool streamed =
        mode == SoundStreamMode::Stream ||
        decoder.getFrameCount() > kLongestDecodedSeconds * decoder.getSampleRate();
    return std::unique_ptr<SoundSource>(new SoundSource(path, streamed));
}

SoundSource::SoundSource(std::string filePath, bool isStreamedSource)
    : path(std::move(filePath)), streamed(isStreamedSource) {}

const std::string& SoundSource::getPath() const {
    return path;
}

bool SoundSource::isStreamed() const {
    return streamed;
}

ALuint SoundSource::getBuffer() {
    if (buffer == 0 && !decodingFailed) {
        buffer = decodeIntoBuffer(path);
        decodingFailed = buffer == 0;
    }
    return buffer;
}

void SoundSource::releaseBuffer() {
    if (buffer != 0) {
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
}

}  // namespace platform

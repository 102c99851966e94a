/*
 * Opens a sound file with libsndfile and hands out its frames as 16-bit integers, one or two
 * channels per frame. The constructor closes the file again when the header has no channels or an
 * implausible sample rate, so every later method treats a null file as nothing to read. read
 * passes mono and stereo frames straight through and averages wider frames into one channel
 * through a scratch buffer kept between calls.
 */
#include "platform/SoundDecoder.h"

#include <algorithm>  // std::min

namespace platform {
namespace {

// Frames read per pass when folding; the scratch buffer holds this many frames times the file's
// channel count.
const int kFoldingFrames = 4096;

// Sample rates outside this range are corrupt headers, not sounds.
const int kLowestSampleRate = 1000;
const int kHighestSampleRate = 384000;

}  // namespace

SoundDecoder::SoundDecoder(const std::string& path) {
    file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return;
    }
    if (info.channels < 1 || info.samplerate < kLowestSampleRate ||
        info.samplerate > kHighestSampleRate) {
        sf_close(file);
        file = nullptr;
        return;
    }
    // Floating-point files would otherwise be read as nearly silent integers.
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
}

SoundDecoder::~SoundDecoder() {
    if (file != nullptr) {
        sf_close(file);
    }
}

bool SoundDecoder::isOpen() const {
    return file != nullptr;
}

int SoundDecoder::getChannels() const {
    // Files with more than two channels report 1 because read folds them, e.g. a 6-channel file
    // reads as mono.
    return info.channels <= 2 ? info.channels : 1;
}

ALenum SoundDecoder::getFormat() const {
    return getChannels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

int SoundDecoder::getSampleRate() const {
    return info.samplerate;
}

int64_t SoundDecoder::getFrameCount() const {
    return info.frames;
}

int64_t SoundDecoder::read(int16_t* samples, int64_t frameCount) {
    if (file == nullptr || frameCount <= 0) {
        return 0;
    }
    if (info.channels <= 2) {
        return sf_readf_short(file, samples, frameCount);
    }
    const int channels = info.channels;
    folding.resize(static_cast<size_t>(kFoldingFrames) * channels);
    int64_t done = 0;
    while (done < frameCount) {
        const int64_t wanted = std::min<int64_t>(kFoldingFrames, frameCount - done);
        const int64_t got = sf_readf_short(file, folding.data(), wanted);
        for (int64_t frame = 0; frame < got; ++frame) {
            int sum = 0;
            for (int channel = 0; channel < channels; ++channel) {
                sum += folding[static_cast<size_t>(frame * channels + channel)];
            }
            // The average truncates toward zero: channels 100, 101, 102 and 103 sum to 406, and
            // 406 / 4 gives 101.
            samples[done + frame] = static_cast<int16_t>(sum / channels);
        }
        done += got;
        // A short read means the data ended or failed, so folding stops rather than asking again.
        if (got < wanted) {
            break;
        }
    }
    return done;
}

bool SoundDecoder::rewind() {
    return file != nullptr && sf_seek(file, 0, SEEK_SET) == 0;
}

}  // namespace platform

#ifndef PLATFORM_SOUNDDECODER_H
#define PLATFORM_SOUNDDECODER_H

#include <AL/al.h>    // the format of the samples it reads
#include <sndfile.h>  // libsndfile: WAV, OGG/Vorbis, FLAC, MP3 and more

#include <cstdint>  // sample and frame counts
#include <string>   // paths
#include <vector>   // the scratch buffer of folded frames

namespace platform {

// Reads a sound file as 16-bit samples with one or two channels: files with
// more channels are folded into one, since nothing plays them as surround.
class SoundDecoder {
public:
    // Opens the file; isOpen() tells whether libsndfile could read its header.
    explicit SoundDecoder(const std::string& path);
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    bool isOpen() const;
    // 1 or 2.
    int getChannels() const;
    // The OpenAL buffer format of the samples read: 16-bit mono or stereo.
    ALenum getFormat() const;
    int getSampleRate() const;
    // As the file's header says; the data may end sooner.
    int64_t getFrameCount() const;

    // Reads up to frameCount frames into samples (interleaved, getChannels()
    // per frame); returns the frames read, 0 at the end of the data.
    int64_t read(int16_t* samples, int64_t frameCount);
    // Goes back to the first frame; false when the file cannot seek.
    bool rewind();

private:
    SNDFILE* file = nullptr;
    SF_INFO info{};
    std::vector<int16_t> folding;
};

}  // namespace platform

#endif

/*
 * Writes constant-level sound files with libsndfile and measures the root-mean-square level of one
 * channel of interleaved stereo output, so a test can play a known level and read it back.
 */
#include "SoundFiles.h"

#include <cmath>       // sqrt
#include <filesystem>  // parent folders

void writeSoundFile(const std::string& path, const TestSound& sound) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SF_INFO info{};
    info.samplerate = sound.sampleRate;
    info.channels = sound.channels;
    info.format = sound.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return;
    }
    // The frame count is seconds times rate, truncated: 0.2 s at 44100 gives 8820 frames, each
    // with one sample per channel at the same level.
    const auto frames = static_cast<sf_count_t>(sound.seconds * sound.sampleRate);
    const std::vector<float> samples(static_cast<size_t>(frames * sound.channels), sound.level);
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}

double channelLevel(const std::vector<float>& stereo, int channel, int firstFrame, int frameCount) {
    double sum = 0.0;
    for (int frame = firstFrame; frame < firstFrame + frameCount; ++frame) {
        // Interleaved stereo puts frame f's left sample at 2f and its right sample at 2f + 1. at()
        // throws for a frame past the data.
        const double sample = stereo.at(static_cast<size_t>(2 * frame + channel));
        sum += sample * sample;
    }
    // A frameCount of zero or less yields 0 rather than dividing by zero.
    return frameCount > 0 ? std::sqrt(sum / frameCount) : 0.0;
}

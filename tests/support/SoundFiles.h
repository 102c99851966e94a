#ifndef TESTS_SOUNDFILES_H
#define TESTS_SOUNDFILES_H

#include <sndfile.h>  // file formats

#include <string>  // paths
#include <vector>  // rendered samples

// A sound file for a test: a constant level, so that mixed playings add up
// exactly and a level can be read from any stretch of the output.
struct TestSound {
    double seconds = 0.2;
    float level = 0.25f;
    int channels = 1;
    int sampleRate = 44100;
    // A libsndfile format: container and encoding.
    int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
};

// Writes the sound in its format (creating folders on the way).
void writeSoundFile(const std::string& path, const TestSound& sound);

// The root mean square of one channel (0 left, 1 right) of interleaved
// stereo samples over the frames [firstFrame, firstFrame + frameCount).
double channelLevel(const std::vector<float>& stereo, int channel, int firstFrame, int frameCount);

#endif

#ifndef TESTS_SOUNDFILES_H
#define TESTS_SOUNDFILES_H

#include <string>  // paths
#include <vector>  // rendered samples

// A sound file for a test: a constant level, so that mixed playings add up
// exactly and a level can be read from any stretch of the output.
struct TestSound {
    double seconds = 0.2;
    float level = 0.25f;
    int channels = 1;
    int sampleRate = 44100;
};

// Writes the sound as a 16-bit WAV file (creating folders on the way).
void writeSoundFile(const std::string& path, const TestSound& sound);

// The root mean square of one channel (0 left, 1 right) of interleaved
// stereo samples over the frames [firstFrame, firstFrame + frameCount).
double channelLevel(const std::vector<float>& stereo, int channel, int firstFrame, int frameCount);

#endif

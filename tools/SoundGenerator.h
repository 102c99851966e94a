#ifndef TOOLS_SOUNDGENERATOR_H
#define TOOLS_SOUNDGENERATOR_H

#include <string>  // file names and encoded bytes
#include <vector>  // samples and the list of sounds

// The synthesised sounds of the game: mono (so that the sound engine can
// place them in 3D), 22050 samples per second, encoded as 16-bit WAV through
// libsndfile. The loops ("hintergrund.wav", "tuer.wav") end where they begin,
// so they repeat without a click.
class SoundGenerator {
public:
    static constexpr int kSampleRate = 22050;

    // The file names under "data/sounds/".
    static std::vector<std::string> files();
    // The samples of one sound, -1 to 1; an unknown name gives none.
    static std::vector<float> samples(const std::string& file);
    // The samples as a mono 16-bit WAV file; empty when libsndfile fails.
    static std::string encodeWav(const std::vector<float>& samples);
};

#endif

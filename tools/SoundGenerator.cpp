#include "SoundGenerator.h"

#include <sndfile.h>  // libsndfile: WAV encoding

#include <algorithm>  // std::max, std::min
#include <cmath>      // std::sin, std::exp, std::pow, std::fabs
#include <cstdint>    // random draws
#include <cstring>    // std::memcpy

#include "Noise.h"  // white noise and the melody's choices

namespace {

const float kTau = 6.2831853f;
const float kRate = static_cast<float>(SoundGenerator::kSampleRate);

// Frequency of a MIDI note number (69 is A at 440 Hz).
float noteFrequency(int note) {
    return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

int sampleCount(float seconds) {
    return static_cast<int>(seconds * kRate);
}

// Scales the samples so that the loudest one has the given level.
void normalise(std::vector<float>& samples, float level) {
    float peak = 0.0f;
    for (float value : samples) {
        peak = std::max(peak, std::fabs(value));
    }
    if (peak > 0.0f) {
        for (float& value : samples) {
            value *= level / peak;
        }
    }
}

// Adds a tone to a looping buffer: the part that runs past the end wraps to
// the beginning, so the loop has no seam. harmonics weights the partials
// 1, 2, 3, ...; the envelope rises over attack and falls exponentially with
// the given decay time after it.
void addTone(std::vector<float>& loop, float start, float frequency, float seconds, float volume,
             float attack, float decay, const std::vector<float>& harmonics) {
    const int first = sampleCount(start);
    const int length = sampleCount(seconds);
    const int size = static_cast<int>(loop.size());
    for (int i = 0; i < length; ++i) {
        const float t = i / kRate;
        const float rise = std::min(1.0f, t / attack);
        const float fall = std::exp(-std::max(0.0f, t - attack) / decay);
        const float end = std::min(1.0f, (length - i) / (0.05f * kRate));  // no click at the cut
        float value = 0.0f;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            value += harmonics[h] * std::sin(kTau * frequency * (h + 1) * t);
        }
        loop[static_cast<size_t>((first + i) % size)] += value * volume * rise * fall * end;
    }
}

// A calm loop in C major at 96 beats per minute: eight bars of C, A minor,
// F and G with a soft pad, a bass on the strong beats and a plucked melody
// on the pentatonic scale whose notes come from a fixed random stream.
std::vector<float> backgroundLoop() {
    const float beat = 60.0f / 96.0f;
    const int bars = 8;
    std::vector<float> loop(static_cast<size_t>(sampleCount(bars * 4 * beat)), 0.0f);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int roots[4] = {36, 33, 41, 43};
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = bar / 2;
        const float barStart = bar * 4 * beat;
        if (bar % 2 == 0) {
            for (int note : chords[chord]) {
                addTone(loop, barStart, noteFrequency(note), 8 * beat + 1.5f, 0.10f, 0.6f, 3.0f,
                        {1.0f, 0.3f, 0.1f});
            }
        }
        for (int half = 0; half < 2; ++half) {
            addTone(loop, barStart + half * 2 * beat, noteFrequency(roots[chord]), 2 * beat, 0.22f,
                    0.02f, 0.5f, {1.0f, 0.5f, 0.2f});
        }
    }
    const Noise choice(5);
    const int scale[] = {72, 74, 76, 79, 81, 84};
    for (int step = 0; step < bars * 8; ++step) {
        if (choice.random(static_cast<uint32_t>(step)) < 0.45f) {
            continue;
        }
        const int note = scale[static_cast<int>(choice.random(static_cast<uint32_t>(step) + 1000) * 6.0f) % 6];
        addTone(loop, step * beat / 2.0f, noteFrequency(note), 1.2f, 0.07f, 0.005f, 0.25f,
                {1.0f, 0.4f, 0.25f, 0.1f});
    }
    normalise(loop, 0.6f);
    return loop;
}

// The creak and rumble of a heavy door turning; a two-second loop.
std::vector<float> doorLoop() {
    std::vector<float> loop(static_cast<size_t>(sampleCount(2.0f)), 0.0f);
    const Noise noise(9);
    const size_t size = loop.size();
    float low = 0.0f;
    // Two rounds of a one-pole low-pass over the looping noise, so that the
    // filter has settled when the second round writes the samples.
    for (size_t round = 0; round < 2; ++round) {
        for (size_t i = 0; i < size; ++i) {
            const float white = noise.random(static_cast<uint32_t>(i)) * 2.0f - 1.0f;
            low += (white - low) * 0.04f;
            if (round == 1) {
                const float t = i / kRate;
                // Whole cycles per loop keep the ends joined.
                const float creak = std::sin(kTau * 180.0f * t + 3.0f * std::sin(kTau * 3.0f * t));
                const float swell = 0.6f + 0.4f * std::sin(kTau * 1.0f * t);
                loop[i] = low * 0.8f + creak * 0.12f * swell + std::sin(kTau * 55.0f * t) * 0.1f;
            }
        }
    }
    normalise(loop, 0.7f);
    return loop;
}

// A switch: a sharp tick, then a lower clunk.
std::vector<float> switchClick() {
    std::vector<float> sound(static_cast<size_t>(sampleCount(0.25f)), 0.0f);
    const Noise noise(10);
    for (size_t i = 0; i < sound.size(); ++i) {
        const float t = i / kRate;
        const float tick = (noise.random(static_cast<uint32_t>(i)) * 2.0f - 1.0f) * std::exp(-t / 0.004f);
        const float clunk = std::sin(kTau * 220.0f * t) * std::exp(-std::max(0.0f, t - 0.03f) / 0.04f) *
                            (t > 0.03f ? 1.0f : 0.0f);
        sound[i] = tick * 0.8f + clunk * 0.6f;
    }
    normalise(sound, 0.8f);
    return sound;
}

// Picking something up: a rising arpeggio of bell tones.
std::vector<float> collectChime() {
    std::vector<float> sound(static_cast<size_t>(sampleCount(0.9f)), 0.0f);
    const int notes[] = {84, 88, 91, 96};
    for (int k = 0; k < 4; ++k) {
        addTone(sound, k * 0.07f, noteFrequency(notes[k]), 0.9f - k * 0.07f, 0.25f, 0.003f, 0.18f,
                {1.0f, 0.0f, 0.35f, 0.0f, 0.15f});
    }
    normalise(sound, 0.8f);
    return sound;
}

// A teleport: a rising, warbling sweep.
std::vector<float> teleportSweep() {
    std::vector<float> sound(static_cast<size_t>(sampleCount(1.0f)), 0.0f);
    float phase = 0.0f;
    for (size_t i = 0; i < sound.size(); ++i) {
        const float t = i / kRate;
        const float frequency = 200.0f * std::pow(8.0f, t) * (1.0f + 0.03f * std::sin(kTau * 12.0f * t));
        phase += kTau * frequency / kRate;
        const float envelope = std::min(1.0f, t / 0.05f) * std::min(1.0f, (1.0f - t) / 0.2f);
        sound[i] = (std::sin(phase) + 0.3f * std::sin(2.0f * phase)) * envelope;
    }
    normalise(sound, 0.7f);
    return sound;
}

// A finger snap with a short ring: the collect box's sound.
std::vector<float> fingerSnap() {
    std::vector<float> sound(static_cast<size_t>(sampleCount(0.35f)), 0.0f);
    const Noise noise(11);
    float band = 0.0f;
    for (size_t i = 0; i < sound.size(); ++i) {
        const float t = i / kRate;
        const float white = noise.random(static_cast<uint32_t>(i)) * 2.0f - 1.0f;
        band += (white - band) * 0.35f;
        const float snap = (white - band) * std::exp(-t / 0.012f);
        const float ring = std::sin(kTau * 1320.0f * t) * std::exp(-t / 0.08f);
        sound[i] = snap + ring * 0.35f;
    }
    normalise(sound, 0.8f);
    return sound;
}

struct SoundRecipe {
    const char* file;
    std::vector<float> (*make)();
};

const SoundRecipe kSounds[] = {
    {"hintergrund.wav", backgroundLoop}, {"tuer.wav", doorLoop},
    {"schalter.wav", switchClick},       {"sammeln.wav", collectChime},
    {"teleport.wav", teleportSweep},     {"zub_finger.wav", fingerSnap},
};

// libsndfile writes through these callbacks into a string in memory.
struct MemoryFile {
    std::string bytes;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    MemoryFile* file = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) {
        base = file->position;
    } else if (whence == SEEK_END) {
        base = static_cast<sf_count_t>(file->bytes.size());
    }
    file->position = std::max<sf_count_t>(0, base + offset);
    return file->position;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
    MemoryFile* file = static_cast<MemoryFile*>(user);
    const sf_count_t available = static_cast<sf_count_t>(file->bytes.size()) - file->position;
    const sf_count_t taken = std::max<sf_count_t>(0, std::min(count, available));
    std::memcpy(out, file->bytes.data() + file->position, static_cast<size_t>(taken));
    file->position += taken;
    return taken;
}

sf_count_t memoryWrite(const void* in, sf_count_t count, void* user) {
    MemoryFile* file = static_cast<MemoryFile*>(user);
    const size_t end = static_cast<size_t>(file->position + count);
    if (file->bytes.size() < end) {
        file->bytes.resize(end, '\0');
    }
    std::memcpy(&file->bytes[static_cast<size_t>(file->position)], in, static_cast<size_t>(count));
    file->position += count;
    return count;
}

sf_count_t memoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

}  // namespace

std::vector<std::string> SoundGenerator::files() {
    std::vector<std::string> names;
    for (const SoundRecipe& recipe : kSounds) {
        names.emplace_back(recipe.file);
    }
    return names;
}

std::vector<float> SoundGenerator::samples(const std::string& file) {
    for (const SoundRecipe& recipe : kSounds) {
        if (file == recipe.file) {
            return recipe.make();
        }
    }
    return {};
}

std::string SoundGenerator::encodeWav(const std::vector<float>& samples) {
    SF_VIRTUAL_IO io = {memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryFile file;
    SF_INFO info = {};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (sound == nullptr) {
        return {};
    }
    const sf_count_t written = sf_write_float(sound, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(sound);
    if (written != static_cast<sf_count_t>(samples.size())) {
        return {};
    }
    return file.bytes;
}

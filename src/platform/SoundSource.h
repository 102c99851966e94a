#ifndef PLATFORM_SOUNDSOURCE_H
#define PLATFORM_SOUNDSOURCE_H

#include <AL/al.h>  // buffer names

#include <memory>  // the source as its engine owns it
#include <string>  // the file path

namespace platform {

// How a source keeps its samples.
enum class SoundStreamMode {
    AutoDetect,  // long files stream; short ones are decoded once and shared
    Stream       // every playing decodes the file as it goes
};

// A sound file added to an engine, from which any number of playings start.
// The engine owns it until the engine goes away.
class SoundSource {
public:
    const std::string& getPath() const;
    bool isStreamed() const;

private:
    friend class SoundEngine;
    friend class SoundInstance;

    // Checks that libsndfile can read the file and chooses the stream mode;
    // null when it cannot be read or holds no frames.
    static std::unique_ptr<SoundSource> open(const std::string& path, SoundStreamMode mode);
    SoundSource(std::string path, bool streamed);

    // The whole file in one OpenAL buffer, decoded on the first call; 0 when
    // decoding fails. Needs the engine's context, like releaseBuffer.
    ALuint getBuffer();
    void releaseBuffer();

    std::string path;
    bool streamed;
    ALuint buffer = 0;
    bool decodingFailed = false;
};

}  // namespace platform

#endif

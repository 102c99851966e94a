#ifndef ENGINE_SOUND_H
#define ENGINE_SOUND_H

#include <map>     // looped playings by key
#include <memory>  // the stop receiver
#include <string>  // keys

#include "engine/SoundStopReceiver.h"  // releases finished one-shots

namespace platform {
class SoundEngine;
class SoundInstance;
class SoundSource;
}  // namespace platform

// The sound engine hears the world at a hundredth of its size: every
// position handed to it (instances and the listener) is scaled by this.
const float kSoundPositionScale = 0.01f;

// One sound file, played two ways: one-shots that overlap freely and release
// themselves when they end, and at most one looped 3D playing per key, which
// its user places, adjusts and stops. A Sound without a source (its file
// could not be read) plays nothing; one without a device (no output) does
// nothing at all. When a playing cannot start because the device has no
// source left, the log says so once a run; the game goes on and the sound is
// skipped. Owned by the SoundManager.
class Sound {
public:
    // source may be null; device is null when the game runs without sound.
    Sound(platform::SoundEngine* device, platform::SoundSource* source);
    // Stops and releases its looped playings. A one-shot still playing would
    // report its end to the receiver this Sound owns: close the device first.
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // One unplaced playing at volume; the key is not used.
    void play2D(std::string key, float volume);
    // Starts a looped 3D playing at the origin under key, unless one is
    // stored there; logs "failed playing sound" when none can start.
    void playLooped3D(std::string key);

    // The operations below act on the playing stored under key, if any.
    // Places it at world position (x, y, z).
    void setPosition(std::string key, float x, float y, float z);
    void setVolume(std::string key, float volume);
    // In sound-engine units: the distance is not scaled like positions.
    void setMinDistance(std::string key, float distance);
    // Ends it and frees the key, so it can be played again.
    void stop(std::string key);

private:
    // The playing stored under key; null when there is none.
    platform::SoundInstance* getInstance(const std::string& key) const;

    std::unique_ptr<SoundStopReceiver> stopReceiver;
    platform::SoundEngine* device;
    platform::SoundSource* source;
    std::map<std::string, platform::SoundInstance*> instances;
};

#endif

/*
 * Wraps one sound source of the device in two kinds of playing. One-shots from play2D are never
 * stored: the stop receiver is attached so the device reports their end to it. Looped 3D playings
 * are stored in instances by key. The setters look them up through getInstance and do nothing for
 * an unknown or stopped key. A failed start asks the device for its no-source-left notice, so the
 * log line appears only when the device has one to hand out.
 */
#include "engine/Sound.h"

#include "engine/Engine.h"           // the log
#include "platform/SoundEngine.h"    // playing the source
#include "platform/SoundInstance.h"  // the playings

namespace {

// A playing also fails when every source of the device is taken: a world
// with more sounds than that goes on without the rest, and says so once.
void reportIfNoSourceLeft(platform::SoundEngine& device) {
    // The line is written only when the device hands out its notice; a failed start with no notice
    // pending adds nothing here.
    if (device.takeNoSourceLeftNotice()) {
        engine.logger.logMessage(
            "... All %d sound sources are playing: further sounds are skipped until one ends",
            device.getMaxPlayings());
    }
}

}  // namespace

Sound::Sound(platform::SoundEngine* soundDevice, platform::SoundSource* soundSource)
    : stopReceiver(std::make_unique<SoundStopReceiver>()),
      device(soundDevice),
      source(soundSource) {}

Sound::~Sound() {
    for (const auto& [key, instance] : instances) {
        // stop leaves its key in the map holding null, so entries without a playing are skipped
        // here.
        if (instance != nullptr) {
            instance->stop();
            instance->drop();
        }
    }
}

void Sound::play2D(std::string /*key*/, float volume) {
    if (device == nullptr) {
        return;
    }
    // The returned instance is not kept, so Sound cannot stop or release it later.
    platform::SoundInstance* instance = device->play2D(source, false, false, true);
    if (instance == nullptr) {
        reportIfNoSourceLeft(*device);
        return;
    }
    // Without the receiver nothing would release this playing's reference once it ends, since no
    // pointer to it is kept.
    instance->setSoundStopEventReceiver(stopReceiver.get(), nullptr);
    instance->setVolume(volume);
}

void Sound::playLooped3D(std::string key) {
    // A key that was stopped holds null, so getInstance returns null and a new playing may start
    // under it.
    if (device == nullptr || getInstance(key) != nullptr) {
        return;
    }
    platform::SoundInstance* instance =
        device->play3D(source, {0.0f, 0.0f, 0.0f}, true, false, true);
    if (instance == nullptr) {
        engine.logger.logMessage("failed playing sound");
        reportIfNoSourceLeft(*device);
        return;
    }
    // This reference is released by stop or by the destructor, whichever comes first.
    instances[key] = instance;
}

void Sound::setPosition(std::string key, float x, float y, float z) {
    if (platform::SoundInstance* instance = getInstance(key)) {
        // World units become sound-engine units: x = 250 is placed at 2.5.
        instance->setPosition(
            {x * kSoundPositionScale, y * kSoundPositionScale, z * kSoundPositionScale});
    }
}

void Sound::setVolume(std::string key, float volume) {
    if (platform::SoundInstance* instance = getInstance(key)) {
        instance->setVolume(volume);
    }
}

void Sound::setMinDistance(std::string key, float distance) {
    if (platform::SoundInstance* instance = getInstance(key)) {
        instance->setMinDistance(distance);
    }
}

void Sound::stop(std::string key) {
    if (platform::SoundInstance* instance = getInstance(key)) {
        instance->stop();
        instance->drop();
        // Assigning null rather than erasing keeps the key in the map; getInstance then reports it
        // as free.
        instances[key] = nullptr;
    }
}

platform::SoundInstance* Sound::getInstance(const std::string& key) const {
    const auto found = instances.find(key);
    return found == instances.end() ? nullptr : found->second;
}

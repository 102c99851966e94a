#include "engine/Sound.h"

#include "engine/Engine.h"           // the log
#include "platform/SoundEngine.h"    // playing the source
#include "platform/SoundInstance.h"  // the playings

Sound::Sound(platform::SoundEngine* soundDevice, platform::SoundSource* soundSource)
    : stopReceiver(std::make_unique<SoundStopReceiver>()),
      device(soundDevice),
      source(soundSource) {}

Sound::~Sound() {
    for (const auto& [key, instance] : instances) {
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
    platform::SoundInstance* instance = device->play2D(source, false, false, true);
    if (instance != nullptr) {
        instance->setSoundStopEventReceiver(stopReceiver.get(), nullptr);
        instance->setVolume(volume);
    }
}

void Sound::playLooped3D(std::string key) {
    if (device == nullptr || getInstance(key) != nullptr) {
        return;
    }
    platform::SoundInstance* instance =
        device->play3D(source, {0.0f, 0.0f, 0.0f}, true, false, true);
    if (instance == nullptr) {
        engine.logger.logMessage("failed playing sound");
        return;
    }
    instances[key] = instance;
}

void Sound::setPosition(std::string key, float x, float y, float z) {
    if (platform::SoundInstance* instance = getInstance(key)) {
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
        instances[key] = nullptr;
    }
}

platform::SoundInstance* Sound::getInstance(const std::string& key) const {
    const auto found = instances.find(key);
    return found == instances.end() ? nullptr : found->second;
}

#include "engine/SoundManager.h"

#include "engine/Engine.h"           // the log and the settings
#include "platform/FilePath.h"       // data file paths
#include "platform/SoundEngine.h"    // the device
#include "platform/SoundInstance.h"  // the background loop

namespace {

platform::SoundVector soundVector(const Vector3& vector) {
    return {vector.x, vector.y, vector.z};
}

std::string soundPath(const std::string& name) {
    return platform::nativePath("data/sounds/" + name);
}

}  // namespace

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    device.reset();
    if (backgroundLoop != nullptr) {
        backgroundLoop->drop();
    }
}

void SoundManager::init() {
    engine.logger.logMessage("Initiating Sound Manager");
    device = platform::createSoundEngine();
    if (!device) {
        engine.logger.logMessage("error starting up sound engine");
    }
}

bool SoundManager::exists(std::string name) const {
    return sounds.count(name) != 0;
}

void SoundManager::loadSound(std::string name) {
    platform::SoundSource* source = nullptr;
    if (device) {
        source =
            device->addSoundSourceFromFile(soundPath(name), platform::SoundStreamMode::AutoDetect);
        if (source == nullptr) {
            engine.logger.logMessage("... Could not read sound: %s", name.c_str());
        }
    }
    std::unique_ptr<Sound>& entry = sounds[name];
    if (entry) {
        replacedSounds.push_back(std::move(entry));
    }
    entry = std::make_unique<Sound>(device.get(), source);
}

Sound* SoundManager::getSound(std::string name) {
    if (!exists(name)) {
        if (device) {
            engine.logger.logMessage("...... Loading Sound: %s", name.c_str());
        }
        loadSound(name);
    }
    return sounds[name].get();
}

void SoundManager::setListener(Vector3 position, Vector3 lookDirection, Vector3 velocity,
                               Vector3 up) {
    if (device) {
        device->setListenerPosition(soundVector(position * kSoundPositionScale),
                                    soundVector(lookDirection), soundVector(velocity),
                                    soundVector(up));
    }
}

void SoundManager::startBackgroundLoop() {
    if (!device) {
        return;
    }
    const std::string name = engine.settingManager.getString("BackgroundLoop");
    backgroundLoop =
        device->play2D(soundPath(name), true, false, true, platform::SoundStreamMode::AutoDetect);
    if (backgroundLoop == nullptr) {
        engine.logger.logMessage("... Could not play the background loop: %s", name.c_str());
        return;
    }
    backgroundLoop->setVolume(
        static_cast<float>(engine.settingManager.getFloat("BackgroundVolume")));
}

/*
 * Owns the sound device and every Sound, keyed by file name. getSound creates Sounds lazily
 * through loadSound. loadSound asks the device to read a file only when a device exists and the
 * name gives a path, and it stores a Sound either way. Listener placement and the background loop
 * go to the device only when one opened. Teardown closes the device explicitly before the members
 * that hold Sounds are destroyed.
 */
#include "engine/SoundManager.h"

#include "engine/Engine.h"           // the log and the settings
#include "platform/FilePath.h"       // data file paths
#include "platform/SoundEngine.h"    // the device
#include "platform/SoundInstance.h"  // the background loop

namespace {

// The reason IoUtility::loadFault is given for the log line when a load or playing fails.
const char kUndecodable[] = "it is no sound the game can decode";

platform::SoundVector soundVector(const Vector3& vector) {
    return {vector.x, vector.y, vector.z};
}

// Empty text for a refused name (logged by the path check).
std::string soundPath(const std::string& name) {
    const std::string path = engine.ioUtility.dataPath("data/sounds/", name);
    // An empty path passes through unchanged so that callers can test it for a refused name.
    return path.empty() ? path : platform::nativePath(path);
}

}  // namespace

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    // Members are destroyed in reverse order of declaration, which would end device last, after
    // sounds and replacedSounds.
    device.reset();
    if (backgroundLoop != nullptr) {
        backgroundLoop->drop();
    }
}

void SoundManager::init() {
    engine.logger.logMessage("Initiating Sound Manager");
    // device stays null when no output opens, and every later method tests it first.
    device = platform::createSoundEngine();
    if (!device) {
        engine.logger.logMessage("error starting up sound engine");
    }
}

bool SoundManager::exists(std::string name) const {
    return sounds.count(name) != 0;
}

void SoundManager::loadSound(std::string name) {
    // source stays null without a device, with a refused name or with an unreadable file; a Sound
    // is stored in every case.
    platform::SoundSource* source = nullptr;
    const std::string path = soundPath(name);
    if (device && !path.empty()) {
        if (IoUtility::whyUnreadable(path).empty()) {
            source = device->addSoundSourceFromFile(path, platform::SoundStreamMode::AutoDetect);
        }
        // Covers both a file that fails the readability check and one the device would not decode;
        // neither a refused name nor a missing device reaches this line.
        if (source == nullptr) {
            engine.logger.logMessage("... Could not read sound: %s (%s)", name.c_str(),
                                     IoUtility::loadFault(path, kUndecodable).c_str());
        }
    }
    // operator[] inserts an empty entry on a first load; a filled entry means the name is being
    // loaded again.
    std::unique_ptr<Sound>& entry = sounds[name];
    if (entry) {
        // Kept rather than destroyed, because getSound has already handed out raw pointers to it.
        replacedSounds.push_back(std::move(entry));
    }
    entry = std::make_unique<Sound>(device.get(), source);
}

Sound* SoundManager::getSound(std::string name) {
    if (!exists(name)) {
        if (device) {
            // Without a device the load is silent, since nothing could be played anyway.
            engine.logger.logMessage("...... Loading Sound: %s", name.c_str());
        }
        loadSound(name);
    }
    // loadSound has stored an entry by now, so operator[] only looks it up.
    return sounds[name].get();
}

void SoundManager::setListener(Vector3 position, Vector3 lookDirection, Vector3 velocity,
                               Vector3 up) {
    if (device) {
        // Only the position is scaled: (100, 0, -300) becomes (1, 0, -3).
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
    const std::string path = soundPath(name);
    if (path.empty()) {
        return;
    }
    // backgroundLoop stays null when the file fails the check, so the test below logs that case
    // too.
    if (IoUtility::whyUnreadable(path).empty()) {
        backgroundLoop =
            device->play2D(path, true, false, true, platform::SoundStreamMode::AutoDetect);
    }
    if (backgroundLoop == nullptr) {
        engine.logger.logMessage("... Could not play the background loop: %s (%s)", name.c_str(),
                                 IoUtility::loadFault(path, kUndecodable).c_str());
        return;
    }
    backgroundLoop->setVolume(
        static_cast<float>(engine.settingManager.getFloat("BackgroundVolume")));
}

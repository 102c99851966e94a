#ifndef ENGINE_SOUNDMANAGER_H
#define ENGINE_SOUNDMANAGER_H

#include <map>     // sounds by file name
#include <memory>  // the device and the sounds it owns
#include <string>  // names
#include <vector>  // sounds replaced by a reload

#include "engine/Sound.h"    // the sounds it hands out
#include "engine/Vector3.h"  // listener placement

namespace platform {
class SoundEngine;
class SoundInstance;
}  // namespace platform

// Starts the sound device, loads sounds from "data/sounds/" by file name on
// the first request and keeps them for the run, places the listener every
// frame and plays the looping background sound. Without a device (no output
// can be opened) everything after init does nothing and the game is silent.
class SoundManager {
public:
    SoundManager();
    // Closes the device before the sounds go, so that no stop report reaches
    // a sound that is gone.
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Opens the output; logs "error starting up sound engine" when none opens.
    void init();

    bool exists(std::string name) const;
    // Adds "data/sounds/<name>" as a new Sound under the name. A file that
    // cannot be read gives a Sound without a source and one log line.
    void loadSound(std::string name);
    // The Sound of that name, loaded (and logged) on the first request. The
    // pointer stays valid for the whole run.
    Sound* getSound(std::string name);

    // Places the listener at position (world units, scaled for the sound
    // engine) looking along lookDirection; velocity and up pass unscaled.
    void setListener(Vector3 position, Vector3 lookDirection, Vector3 velocity, Vector3 up);

    // Loops "data/sounds/<BackgroundLoop>" at the volume BackgroundVolume for
    // the rest of the run; a file that cannot be played gives one log line.
    void startBackgroundLoop();

private:
    std::unique_ptr<platform::SoundEngine> device;
    std::map<std::string, std::unique_ptr<Sound>> sounds;
    platform::SoundInstance* backgroundLoop = nullptr;
    // Sounds that a reload replaced stay alive: their users still hold them.
    std::vector<std::unique_ptr<Sound>> replacedSounds;
};

#endif

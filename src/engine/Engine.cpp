#include "engine/Engine.h"

#include <unistd.h>  // getcwd

#include <cstdio>  // the console line of a start without settings

// Constructed before the game singleton and destroyed after it: the game's
// members may use engine services until the very end.
Engine engine __attribute__((init_priority(1000)));

namespace {

// The console line of a start without settings: the logger has no outputs
// yet, and the window would only be black.
void reportMissingSettings(const std::string& fault) {
    char folder[4096];
    if (getcwd(folder, sizeof folder) == nullptr) {
        std::snprintf(folder, sizeof folder, "the current folder");
    }
    std::fprintf(stderr,
                 "Cannot start the game: %s (in %s). The game reads data/ from the folder it "
                 "is started in: start it in the folder that holds data/, or with "
                 "./scripts/play.sh from the game's folder.\n",
                 fault.c_str(), folder);
}

}  // namespace

bool Engine::init() {
    const std::string settingsFault = settingManager.init();
    if (!settingsFault.empty()) {
        reportMissingSettings(settingsFault);
        return false;
    }
    ioUtility.init();
    logger.logSessionStart();
    logger.logMessage("=======================================================");
    logger.logMessage("Initiating Engine");
    logger.logMessage("--------------------------------------------------------");
    timer.init();
    inputState.clear();
    renderer.init();
    modelManager.init();
    textureManager.init();
    shaderManager.init();
    soundManager.init();
    physicEngine.init();
    logger.logMessage("--------------------------------------------------------");
    logger.logMessage("Initiating Engine: Completed");
    return true;
}

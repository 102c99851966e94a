#include "engine/Engine.h"

// Constructed before the game singleton and destroyed after it: the game's
// members may use engine services until the very end.
Engine engine __attribute__((init_priority(1000)));

void Engine::init() {
    settingManager.init();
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
}

#ifndef ENGINE_ENGINE_H
#define ENGINE_ENGINE_H

#include "engine/Frustum.h"            // view-frustum culling
#include "engine/InputState.h"         // held keys and mouse buttons
#include "engine/IoUtility.h"          // images and text files
#include "engine/Logger.h"             // every log line
#include "engine/MathUtility.h"        // triangle normals
#include "engine/ModelGroupManager.h"  // model groups by file name
#include "engine/ModelManager.h"       // models by file name
#include "engine/PhysicEngine.h"       // rigid-body physics
#include "engine/Renderer.h"           // window, GL state and the render queue
#include "engine/SettingManager.h"     // data/settings.ini
#include "engine/ShaderManager.h"      // GLSL programs by file name
#include "engine/SoundManager.h"       // sounds by name, the listener, the background loop
#include "engine/StringUtility.h"      // tokenizer and transform text
#include "engine/TextureManager.h"     // textures by file name
#include "engine/Timer.h"              // frame time

// The engine singleton: owns every engine service by value for the whole
// run. Everything else reaches the services through the global `engine`.
class Engine {
public:
    Timer timer;
    IoUtility ioUtility;
    StringUtility stringUtility;
    SettingManager settingManager;
    InputState inputState;
    Renderer renderer;
    Logger logger;
    TextureManager textureManager;
    ModelManager modelManager;
    ModelGroupManager modelGroupManager;
    ShaderManager shaderManager;
    SoundManager soundManager;
    MathUtility mathUtility;
    Frustum frustum;
    PhysicEngine physicEngine;

    // Brings the services up in their fixed order; a failing step is logged
    // and start-up goes on. Resources, GL objects and platform engines are
    // never released: they live until the process ends. Without settings
    // (no data/ folder, no readable or an empty "data/settings.ini") nothing
    // starts: one console line names the file, the folder and how to start
    // the game, and the result is false.
    bool init();
};

extern Engine engine;

#endif

#ifndef GAME_GAME_H
#define GAME_GAME_H

#include "engine/Vector3.h"          // the ball's position for the water test
#include "game/Camera.h"             // the view of every pass
#include "game/EntityManager.h"      // the world's entities by name
#include "game/HeightSampler.h"      // ground heights of listed points, for the log
#include "game/InputProcessor.h"     // key and mouse actions
#include "game/InteractionHelper.h"  // what the interaction key acts on
#include "game/Lighting.h"           // day and night, the sun and its shadow map
#include "game/MapManager.h"         // the legend of the city map
#include "game/Messenger.h"          // on-screen lines, images and debug lines
#include "game/Skybox.h"             // the sky domes, the sun and the moon
#include "game/StateManager.h"       // the game state and its screens
#include "game/Terrain.h"            // the ground and the entities' draw index
#include "game/Water.h"              // the reflecting water surface
#include "game/entities/Prince.h"    // the player's ball
#include "game/entities/Princess.h"  // the goal

// The game singleton: owns every game component by value for the whole run
// and drives the frame. Constructed after the engine and destroyed before
// it; everything reaches the components through the global `game`.
class Game {
public:
    Camera camera;
    Lighting lighting;
    Terrain terrain;
    EntityManager entityManager;
    Skybox skybox;
    Prince prince;
    Princess princess;
    Water water;
    InputProcessor inputProcessor;
    StateManager stateManager;
    InteractionHelper interactionHelper;
    Messenger messenger;
    HeightSampler heightSampler;
    MapManager mapManager;

    // Called once by main after Engine::init: state Loading, input, messages.
    void initPhase1();
    // Called once at the end of the first frame, while the loading screen is
    // up: builds the world and loads every state screen, so that nothing is
    // loaded during play.
    void initPhase2();

    // First thing of every frame: the timer always; the world only in the
    // states in which it moves (Running, Won and StartText).
    void update();
    // The loading screen alone while loading; otherwise the stages of the
    // frame, the state screen and the messages. Every 100th frame, starting
    // with the first, the stage times go to the log. After the first frame
    // of the world, settings of the file that the game does not know are
    // named in the log.
    void render();

    // True when the water reflection and refraction stages are worth
    // drawing with the ball at this position: outside one stretch of the
    // city where no water can be seen.
    static bool waterStagesRun(const Vector3& ballPosition);

    // The two water stages, each of which can be drawn alone: they draw the
    // render queue as it stands (the collection stage fills it) through the
    // camera, the world above the water mirrored, with the sky behind it,
    // into the reflection target, and the world below the water into the
    // refraction target.
    void renderReflectionStage();
    void renderRefractionStage();

private:
    // Seconds spent in each stage of a reporting frame; stages that did not
    // run report 0.
    struct StageTimes {
        double shadow = 0.0;
        double collection = 0.0;
        double reflection = 0.0;
        double refraction = 0.0;
        double rendering = 0.0;
    };

    // The render queue's draw calls of each pass of a frame; passes that
    // did not run report 0.
    struct PassDrawCalls {
        int shadow = 0;
        int reflection = 0;
        int refraction = 0;
        int final = 0;
    };

    void renderLoadingScreen();
    // The shadow casters into the shadow map, seen from the sun.
    void renderShadowStage();
    // Fills the render queue with the frame's models, drawn by later stages.
    void renderCollectionStage();
    // The sky, the scene, the state screen and the messages.
    void renderFinalStage();
    void logTimingReport(const StageTimes& times, const PassDrawCalls& drawCalls) const;

    // Counts frames modulo 100; the stages are timed when it is 0.
    int frameCounter = 0;
    // The first frame has loaded the last shaders, which may name settings.
    bool settingsReviewed = false;
};

extern Game game;

#endif

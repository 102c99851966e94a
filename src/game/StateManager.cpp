/*
 * Picks and draws the full-window screen for the current game state. init puts the game into the
 * loading state in game mode. render asks screenImage for the state's texture name, passing the
 * input processor's quit answer, and hands any name to the messenger to draw.
 */
#include "game/StateManager.h"

#include <GL/glew.h>  // depth mask

#include "engine/Engine.h"  // the logger
#include "game/Game.h"      // the quit answer and the screen drawing

namespace {

// Texture names; the backslash separates the folder inside the texture folder.
const char kWonScreen[] = "states\\gewonnen.png";
const char kPauseScreen[] = "states\\pause.png";
const char kQuitYesScreen[] = "states\\beenden_ja.png";
const char kQuitNoScreen[] = "states\\beenden_nein.png";
const char kStartTextScreen[] = "states\\start_text.png";
const char kHelpScreen[] = "states\\hilfetext.png";
const char kLoadingScreen[] = "states\\wirdgeladen.png";

}  // namespace

// screenImage returns the named constants directly and never indexes this array, so its order need
// not follow the GameState values.
const char* const StateManager::kScreenImages[kScreenCount] = {
    kWonScreen,       kPauseScreen, kQuitYesScreen,   kQuitNoScreen,
    kStartTextScreen, kHelpScreen,  kLoadingScreen,
};

void StateManager::init() {
    engine.logger.logMessage("Initiating State Manager");
    state = GameState::Loading;
    mode = GameMode::Game;
}

void StateManager::render() const {
    // With depth writes off, the screen quad leaves the scene's depth values as they were; writing
    // is turned back on afterwards.
    glDepthMask(GL_FALSE);
    const char* image = screenImage(state, game.inputProcessor.quitAnswer);
    if (image != nullptr) {
        game.messenger.drawScreen(image);
    }
    glDepthMask(GL_TRUE);
}

const char* StateManager::screenImage(int gameState, bool quitAnswer) {
    switch (gameState) {
        case GameState::Loading: return kLoadingScreen;
        case GameState::Paused: return kPauseScreen;
        case GameState::Won: return kWonScreen;
        // Only this state depends on quitAnswer; every other case ignores it.
        case GameState::QuitDialog: return quitAnswer ? kQuitYesScreen : kQuitNoScreen;
        case GameState::StartText: return kStartTextScreen;
        case GameState::Help: return kHelpScreen;
        default: return nullptr;
    }
}

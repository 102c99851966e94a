#include "GlutInputTest.h"

#include "engine/Engine.h"  // the engine's input state
#include "game/Game.h"      // the input processor and the game state

void GlutInputTest::SetUp() {
    engine.inputState.clear();
    game.inputProcessor = InputProcessor();
    game.stateManager.state = GameState::Running;
    game.stateManager.mode = GameMode::Game;
}

void GlutInputTest::TearDown() {
    engine.inputState.clear();
}

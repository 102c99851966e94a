#ifndef GAME_STATEMANAGER_H
#define GAME_STATEMANAGER_H

// The game states, the values of StateManager::state.
namespace GameState {
enum : int {
    Loading = 0,     // the loading screen alone, no world
    Running = 1,     // the world moves, nothing on top
    Paused = 2,      // the world stands under the pause screen
    Won = 3,         // the world moves under the won screen
    QuitDialog = 4,  // the world stands under the quit question
    StartText = 5,   // the world moves under the start text
    Help = 6,        // the world stands under the help screen
};
}  // namespace GameState

// The values of StateManager::mode.
namespace GameMode {
enum : int {
    Game = 0,
    Editor = 1,
};
}  // namespace GameMode

// The game state and the game or editor mode that all of the game reads,
// and the full-window screen image of each state drawn over the frame.
class StateManager {
public:
    int state = GameState::Loading;
    int mode = GameMode::Game;

    // Loading, in game mode.
    void init();

    // The screen of the current state, over the finished scene and without
    // touching the depth buffer. Nothing in Running.
    void render() const;

    // The texture name of a state's screen, null for Running and for values
    // that are no state. The quit dialog shows the selected answer.
    static const char* screenImage(int gameState, bool quitAnswer);

    static constexpr int kScreenCount = 7;
    // Every screen image, in the order the second start-up phase loads them.
    static const char* const kScreenImages[kScreenCount];
};

#endif

#ifndef GAME_INPUTPROCESSOR_H
#define GAME_INPUTPROCESSOR_H

#include "engine/Vector3.h"     // picked ground points
#include "game/StateManager.h"  // the game states

// Turns key releases, special-key releases and mouse buttons into actions:
// moves between the game states, runs the quit dialog, pause and help, and
// switches the render options with a message for each. Keys act when they
// are released, buttons when they are pressed; held keys are polled by
// whoever needs them.
class InputProcessor {
public:
    // The state to go back to from Help and from the quit dialog.
    int returnState = GameState::Running;
    // The answer selected in the quit dialog: true yes, false no.
    bool quitAnswer = false;
    // 0 no mipmaps, 1 nearest mipmap, 2 linear between mipmaps.
    int mipMapMode = 0;
    // 0 linear, 1 nearest neighbour.
    int textureQuality = 0;

    // Mip-map mode and texture quality 0 (the textures are not touched),
    // quit answer no, return state Running.
    void init();

    // A released character key, by the code GLUT delivers.
    void onKeyUp(unsigned char key);
    // A released special key, by its GLUT code.
    void onSpecialKeyUp(int glutCode);
    // A press or release: button index 0 left, 1 middle, 2 any other, and
    // the GLUT state. In the editor a left press logs the ground point below
    // the camera's target.
    void onMouseButton(int button, int glutState);
    // Pointer movement in pixels: turns the camera while the world is
    // played, one degree per pixel (down for a positive dy).
    void onMouseMotion(int dx, int dy);

    // Pauses the current state, or resumes the state that was paused. The
    // paused state is remembered apart from returnState, so a quit dialog
    // opened and cancelled during the pause does not lose it.
    void togglePause();
    // Opens help over the current state, or closes it again.
    void toggleHelp();

    // The render switches of the function keys; each posts its message.
    void toggleWireframe();
    void cycleMipMapping();
    void cycleTextureQuality();
    void cycleRenderMode();
    void toggleDisplayLists();
    void toggleFrustumCulling();
    void toggleTransparency();

    // Sets the filters of the mip-map mode and texture quality on every
    // texture; the last one stays bound.
    void applyTextureFilters() const;
    // The GL magnification filter of a texture quality.
    static int magnificationFilter(int quality);
    // The GL minification filter of a mip-map mode and texture quality, for
    // a texture with or without mipmaps.
    static int minificationFilter(int mipMode, int quality, bool mipmapped);

private:
    // Keys of the states Running, Won and Paused.
    void onGameKeyUp(unsigned char key);
    void onQuitDialogKeyUp(unsigned char key);
    // F1 to F12 in the states Running and Won.
    void onFunctionKeyUp(int glutCode);
    // A button pressed in editor mode, over the ground below the camera's
    // target: the left button logs the point as transform text, the other
    // button (index 2) puts the ball there.
    void onEditorClick(int button);

    // The ground point below the camera's target, (0, 0, 0) when the ray
    // meets nothing.
    Vector3 pickGround() const;

    // Asks whether to quit, with the answer no, over the current state.
    void openQuitDialog();
    // Ends the process on yes, else goes back.
    void confirmQuitDialog();
    // Leaves Help or the quit dialog for the state it was opened from.
    void returnToPreviousState();

    // Switches that hold for the whole run; init leaves them alone. They
    // start as the renderer, the frustum and the GL state start.
    bool paused = false;
    int pauseReturnState = GameState::Running;
    bool polygonFill = true;
    bool displayLists = false;
    bool frustumCulling = true;
    bool transparency = true;
    int renderMode = 0;
};

#endif

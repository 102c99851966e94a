/*
 * Routes GLUT key releases, special-key releases, mouse buttons and pointer motion to actions
 * chosen by the current game state, which it reads and writes through the shared state manager.
 * Help and the quit dialog remember the state they were opened from in returnState. Pause keeps
 * its own pauseReturnState, so these overlays can nest without losing where to resume. The
 * function keys flip render switches held as members, push each one to GL, the renderer or the
 * frustum, and post a message for it. Whenever mipMapMode or textureQuality changes, the texture
 * filters are worked out again and set on every loaded texture.
 */
#include "game/InputProcessor.h"

#include <GL/glew.h>      // polygon mode, blending, texture filters
#include <GL/freeglut.h>  // key, button and state codes

#include <cstdlib>  // exit

#include "engine/Engine.h"  // logger, renderer, frustum, textures
#include "game/Game.h"      // the state manager and the messenger

namespace {

// The ASCII codes GLUT delivers for the Escape and Enter keys.
const unsigned char kEscape = 27;
const unsigned char kEnter = 13;
// Button indices as the input state hands them on.
const int kLeftButton = 0;
const int kOtherButton = 2;
// The editor's ground pick looks straight down from this height.
const float kPickHeight = 1000.0f;

// Indexed by mipMapMode, so the order must follow the rows of the filter table in
// minificationFilter.
const char* const kMipMapMessages[] = {
    "Mip Mapping: Disabled",
    "Mip Mapping: Nearest Neighbor",
    "Mip Mapping: Linear",
};
// Indexed by textureQuality; index 0 is linear, as in magnificationFilter.
const char* const kTextureQualityMessages[] = {
    "Texture Quality: Linear",
    "Texture Quality: Nearest Neighbor",
};
// Indexed by renderMode, the same number handed to the renderer's setRenderMode.
const char* const kRenderModeMessages[] = {
    "Render Mode: Vertex Buffer Objects",
    "Render Mode: Vertex Arrays",
    "Render Mode: Intermediate Mode",
};

// Paused is left out, so save points, respawn, interaction, the function keys and camera turning
// all stop while paused.
bool isPlaying(int state) {
    return state == GameState::Running || state == GameState::Won;
}

// Returns a reference, so callers can assign the state through it directly.
int& currentState() {
    return game.stateManager.state;
}

}  // namespace

void InputProcessor::init() {
    engine.logger.logMessage("Initiating Input Processor");
    mipMapMode = 0;
    textureQuality = 0;
    quitAnswer = false;
    returnState = GameState::Running;
}

void InputProcessor::onKeyUp(unsigned char key) {
    switch (currentState()) {
        // Any key leaves Help or the start text, and the key is otherwise ignored.
        case GameState::Help: returnToPreviousState(); break;
        case GameState::StartText: currentState() = GameState::Running; break;
        case GameState::QuitDialog: onQuitDialogKeyUp(key); break;
        case GameState::Running:
        case GameState::Won:
        // Paused shares the game keys so that P can resume and Escape can still open the quit
        // dialog.
        case GameState::Paused: onGameKeyUp(key); break;
        default: break;
    }
}

void InputProcessor::onGameKeyUp(unsigned char key) {
    if (key == kEscape) {
        openQuitDialog();
    } else if (key == 'p' || key == 'P') {
        togglePause();
    } else if (key == '1' && isPlaying(currentState())) {
        game.prince.setSavePoint();
    } else if (key == '2' && isPlaying(currentState())) {
        game.prince.respawn();
    } else if ((key == 'e' || key == 'E') && isPlaying(currentState())) {
        game.interactionHelper.interact();
    }
}

void InputProcessor::onQuitDialogKeyUp(unsigned char key) {
    if (key == kEnter) {
        confirmQuitDialog();
    } else if (key == kEscape) {
        returnToPreviousState();
    } else if (key == 'a' || key == 'A' || key == 'd' || key == 'D') {
        // A and D, like the left and right arrows, flip between the two answers; with only two
        // answers a toggle is enough.
        quitAnswer = !quitAnswer;
    }
}

void InputProcessor::onSpecialKeyUp(int glutCode) {
    const int state = currentState();
    if (state == GameState::Help) {
        returnToPreviousState();
    } else if (state == GameState::StartText) {
        currentState() = GameState::Running;
    } else if (isPlaying(state)) {
        // Function keys act only in Running and Won; in Paused every special key is ignored.
        onFunctionKeyUp(glutCode);
    } else if (state == GameState::QuitDialog &&
               (glutCode == GLUT_KEY_LEFT || glutCode == GLUT_KEY_RIGHT)) {
        quitAnswer = !quitAnswer;
    }
}

void InputProcessor::onFunctionKeyUp(int glutCode) {
    switch (glutCode) {
        case GLUT_KEY_F1: toggleHelp(); break;
        case GLUT_KEY_F2: game.messenger.debugInfo = !game.messenger.debugInfo; break;
        case GLUT_KEY_F3: toggleWireframe(); break;
        case GLUT_KEY_F4: cycleMipMapping(); break;
        case GLUT_KEY_F5: cycleTextureQuality(); break;
        case GLUT_KEY_F6: cycleRenderMode(); break;
        case GLUT_KEY_F7: toggleDisplayLists(); break;
        case GLUT_KEY_F8: toggleFrustumCulling(); break;
        case GLUT_KEY_F9: toggleTransparency(); break;
        case GLUT_KEY_F10: game.lighting.resetClock(); break;
        case GLUT_KEY_F11:
            // Editor clicks in onMouseButton act only while the mode is Editor.
            game.stateManager.mode =
                game.stateManager.mode == GameMode::Game ? GameMode::Editor : GameMode::Game;
            break;
        // Only reached from Running or Won, so in effect this moves from Won back to Running.
        case GLUT_KEY_F12: currentState() = GameState::Running; break;
        default: break;
    }
}

void InputProcessor::onMouseButton(int button, int glutState) {
    const int state = currentState();
    if (state == GameState::Help) {
        // Both a press and a release leave Help; the release that follows then meets the restored
        // state, where only presses act.
        returnToPreviousState();
    } else if (state == GameState::StartText) {
        currentState() = GameState::Running;
    } else if (isPlaying(state) && game.stateManager.mode == GameMode::Editor &&
               glutState == GLUT_DOWN) {
        onEditorClick(button);
    }
}

void InputProcessor::onEditorClick(int button) {
    // The ground is picked below the camera's target, not under the pointer.
    const Vector3 hit = pickGround();
    if (button == kLeftButton) {
        engine.logger.logMessage("Hit:\ttx=%f,ty=%f,tz=%f", hit.x, hit.y, hit.z);
    } else if (button == kOtherButton) {
        // Starting from the ball's current world matrix keeps its rotation and scale; only the
        // translation is replaced.
        Matrix placement = game.prince.getWorldMatrix();
        placement.setTranslation(hit.x, hit.y, hit.z);
        game.prince.setWorldMatrix(placement);
    }
}

Vector3 InputProcessor::pickGround() const {
    const Vector3 target = game.camera.getTarget();
    // Casts straight down from kPickHeight over the target's x and z, so the target's own height
    // plays no part.
    return engine.physicEngine.raycast(Vector3(target.x, kPickHeight, target.z),
                                       Vector3(0, -1, 0));
}

void InputProcessor::onMouseMotion(int dx, int dy) {
    if (isPlaying(currentState())) {
        // Pixels are passed on unscaled: dy drives the pitch and dx the yaw.
        game.camera.addPitch(static_cast<float>(dy));
        game.camera.addYaw(static_cast<float>(dx));
    }
}

void InputProcessor::togglePause() {
    // The paused flag, not the state, decides between pausing and resuming, so a pause made in Won
    // resumes to Won through pauseReturnState.
    paused = !paused;
    if (paused) {
        pauseReturnState = currentState();
        currentState() = GameState::Paused;
    } else {
        currentState() = pauseReturnState;
    }
}

void InputProcessor::toggleHelp() {
    if (currentState() == GameState::Help) {
        returnToPreviousState();
    } else {
        // Help is only reachable from Running or Won, so closing it restores one of those.
        returnState = currentState();
        currentState() = GameState::Help;
    }
}

void InputProcessor::openQuitDialog() {
    // When the dialog is opened from Paused, returnState becomes Paused and the paused flag stays
    // set, so cancelling resumes the pause and P still works.
    returnState = currentState();
    // Every opening starts on no, so a stray Enter cancels instead of quitting.
    quitAnswer = false;
    currentState() = GameState::QuitDialog;
}

void InputProcessor::confirmQuitDialog() {
    if (!quitAnswer) {
        returnToPreviousState();
        return;
    }
    // Runs before std::exit, which ends the process without returning here.
    engine.renderer.leaveGameMode();
    std::exit(0);
}

void InputProcessor::returnToPreviousState() {
    // Leaves paused and pauseReturnState as they are.
    currentState() = returnState;
}

void InputProcessor::toggleWireframe() {
    polygonFill = !polygonFill;
    // Applies to both faces; polygonFill true means filled, which the message reports as wireframe
    // off.
    glPolygonMode(GL_FRONT_AND_BACK, polygonFill ? GL_FILL : GL_LINE);
    game.messenger.addMessage(polygonFill ? "Wireframe: Off" : "Wireframe: On");
}

void InputProcessor::cycleMipMapping() {
    // Wraps through 0, 1, 2: from 2 the next press gives (2 + 1) % 3 = 0, mip mapping disabled.
    mipMapMode = (mipMapMode + 1) % 3;
    game.messenger.addMessage(kMipMapMessages[mipMapMode]);
    applyTextureFilters();
}

void InputProcessor::cycleTextureQuality() {
    textureQuality = (textureQuality + 1) % 2;
    game.messenger.addMessage(kTextureQualityMessages[textureQuality]);
    applyTextureFilters();
}

void InputProcessor::cycleRenderMode() {
    renderMode = (renderMode + 1) % 3;
    // From the start value 0, the first F6 gives 1, vertex arrays.
    engine.renderer.setRenderMode(renderMode);
    game.messenger.addMessage(kRenderModeMessages[renderMode]);
}

void InputProcessor::toggleDisplayLists() {
    displayLists = !displayLists;
    if (displayLists) {
        engine.renderer.enableDisplayLists();
    } else {
        engine.renderer.disableDisplayLists();
    }
    game.messenger.addMessage(displayLists ? "Display Lists: Enabled" : "Display Lists: Disabled");
}

void InputProcessor::toggleFrustumCulling() {
    frustumCulling = !frustumCulling;
    if (frustumCulling) {
        engine.frustum.enableCulling();
    } else {
        engine.frustum.disableCulling();
    }
    game.messenger.addMessage(frustumCulling ? "Frustum Culling: Enabled"
                                             : "Frustum Culling: Disabled");
}

void InputProcessor::toggleTransparency() {
    transparency = !transparency;
    if (transparency) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    game.messenger.addMessage(transparency ? "Transparency: Enabled" : "Transparency: Disabled");
}

void InputProcessor::applyTextureFilters() const {
    TextureManager& textures = engine.textureManager;
    const int count = static_cast<int>(textures.textures.size());
    for (int i = 0; i < count; ++i) {
        Texture* texture = textures.getTextureAt(i);
        // The bind is needed because glTexParameteri acts on whatever texture is bound to
        // GL_TEXTURE_2D.
        texture->bind();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnificationFilter(textureQuality));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        minificationFilter(mipMapMode, textureQuality, texture->mipmapped));
    }
}

int InputProcessor::magnificationFilter(int quality) {
    // Quality 0 gives GL_LINEAR; any other value gives GL_NEAREST.
    return quality == 0 ? GL_LINEAR : GL_NEAREST;
}

int InputProcessor::minificationFilter(int mipMode, int quality, bool mipmapped) {
    if (!mipmapped) {
        // A mipmap filter on a texture without mipmap levels would sample levels that hold
        // nothing, so such a texture uses the magnification filter instead.
        return magnificationFilter(quality);
    }
    // Rows are indexed by mipMapMode and columns by textureQuality; row 0 disables mipmapping even
    // for a mipmapped texture.
    static const int kFilters[3][2] = {
        {GL_LINEAR, GL_NEAREST},
        {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST_MIPMAP_NEAREST},
        {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_NEAREST},
    };
    // Example: mode 2 with quality 1 gives GL_LINEAR_MIPMAP_NEAREST. The indices must stay in 0..2
    // and 0..1, and the cycling methods keep them there.
    return kFilters[mipMode][quality];
}

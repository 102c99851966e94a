#ifndef ENGINE_RENDERER_H
#define ENGINE_RENDERER_H

#include <map>     // the opaque queue by model
#include <string>  // the game-mode string
#include <vector>  // the transparent queue

#include "engine/AlphaModelBufferItem.h"  // queued transparent instances
#include "engine/Matrix.h"                // instance placements
#include "engine/ModelBufferItem.h"       // queued opaque instances

// The game's one window (or full-screen game mode), the fixed OpenGL state
// and the small per-frame helpers: clearing, swapping, bitmap text, the two
// draw counters and the switches for display lists and render mode.
class Renderer {
public:
    // One item per registered model, ordered by the model's address.
    std::map<Model*, ModelBufferItem> modelQueue;
    // The transparent instances of this pass, farthest first.
    std::vector<AlphaModelBufferItem> alphaQueue;

    // Opens the window or game mode, starts GLEW, sets viewport, projection,
    // the engine's frustum and the fixed GL state. Called once by Engine::init.
    void init();

    // Hands the game-mode string to GLUT and enters game mode.
    void enterGameMode();
    // "window_width x window_height : color_depth @ hertz", the raw setting
    // texts joined without any check.
    static std::string gameModeString();
    // Leaves game mode; harmless when it was never entered.
    void leaveGameMode();

    // Clears colour, depth and stencil and loads the identity.
    void beginFrame();
    void swapBuffers();

    // Bitmap text at window pixel (x, y), origin lower left; a line break
    // moves 18 pixels down to the starting x. Colour, texturing and depth
    // test are the caller's; both matrix stacks are left as they were, with
    // the modelview stack selected.
    void drawText(int x, int y, const char* text);

    // Gives the model its entry in the queue, replacing any earlier one. The
    // model manager registers every model it loads or builds.
    void registerModel(Model* model);
    // Queues one instance of a registered model: opaque ones with their
    // model, transparent ones sorted in by distance, farthest first (a new
    // one goes before those of equal distance).
    void addInstance(Model* model, Matrix transform, float distance);
    // Forgets every queued instance; the registered models stay.
    void clearQueue();

    int getModelsDrawn() const;
    int getInstanceCount() const;

    void enableDisplayLists();
    void disableDisplayLists();
    // 0 vertex buffer objects, 1 vertex arrays, anything else immediate mode.
    void setRenderMode(int mode);

private:
    // Opens the window, falling back from game mode to a window when the
    // display cannot provide it, so that a GL context always exists.
    void openWindow(int width, int height);
    void setFixedState();

    int modelsDrawn = 0;
    int instanceCount = 0;
    bool useDisplayLists = false;
    int renderMode = 0;
};

#endif

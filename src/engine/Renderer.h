#ifndef ENGINE_RENDERER_H
#define ENGINE_RENDERER_H

#include <functional>  // which instances a pass keeps
#include <map>         // the opaque queue by model
#include <string>      // the game-mode string
#include <utility>     // the window's position
#include <vector>      // the transparent queue

#include "engine/AlphaModelBufferItem.h"  // queued transparent instances
#include "engine/Matrix.h"                // instance placements
#include "engine/ModelBufferItem.h"       // queued opaque instances

// The game's one window (or full-screen game mode), the fixed OpenGL state,
// the small per-frame helpers (clearing, swapping, bitmap text, the two draw
// counters, the switches for display lists and render mode) and the render
// queue: the model instances each pass collects and draws in one call.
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
    // Where a window of the size opens on a screen of the size: at
    // (kWindowX, kWindowY), moved left and up as far as it takes to lie on
    // the screen, and no further than the screen's top left corner. A
    // screen of unknown size (0) moves nothing.
    static constexpr int kWindowX = 320;
    static constexpr int kWindowY = 50;
    static std::pair<int, int> windowPosition(int screenWidth, int screenHeight, int width, int height);
    // Leaves game mode; harmless when it was never entered.
    void leaveGameMode();

    // Follows a window that GLUT reports at a new size: the viewport covers
    // the whole window again. A size below 1 (a minimised window) is ignored.
    void resizeWindow(int width, int height);
    // The window's size as GLUT last reported it; until it reports one, the
    // configured window_width and window_height.
    int getWindowWidth() const;
    int getWindowHeight() const;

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
    // Forgets every queued instance, also those set aside; the registered
    // models stay.
    void clearQueue();
    // Sets aside every queued instance for which keep gives false, so that
    // a pass that sees only part of the world draws only that part, until
    // restoreQueue puts them back where they were.
    void setAsideInstances(const std::function<bool(Model&, const Matrix&)>& keep);
    void restoreQueue();

    // Draws the queue on top of the current modelview matrix for one pass:
    // 0 normal, 1 shadow (only shadow casters, no textures, no shaders),
    // 2 refraction (only underwater models). Opaque models are drawn grouped
    // by model in the order of opaqueBatches, then transparent instances
    // farthest first. The queue stays as it is, so one collection serves
    // several passes. Leaves no program, buffer or client array bound,
    // texturing on and unit 0 active.
    void renderModels(int pass);
    // The two halves of renderModels, for a pass that draws something
    // between its opaque and its transparent models; each leaves the state
    // as renderModels does.
    void renderOpaqueModels(int pass);
    void renderTransparentModels(int pass);

    // One model's share of an opaque pass.
    struct OpaqueBatch {
        Model* model;
        float nearest;  // the eye depth of its nearest instance
        std::vector<const Matrix*> instances;
    };
    // The opaque models a pass draws, in the order it draws them: nearest
    // first, each with its instances nearest first, and the ground after
    // everything else, so that the depth test turns away most of what is
    // hidden before it is shaded. Depth is that of an instance's bounding
    // centre in the eye space of view, the modelview the pass draws on.
    std::vector<OpaqueBatch> opaqueBatches(int pass, const Matrix& view) const;
    // One part through client arrays pointed at the part's own arrays (the
    // pass is not used).
    void drawVertexArrays(Model* model, int part, int pass);
    // One part vertex by vertex; the tangent goes as the colour, so the
    // current colour is left at the last tangent (the pass is not used).
    void drawImmediate(Model* model, int part, int pass);

    int getModelsDrawn() const;
    int getInstanceCount() const;
    // A pass's draw calls since the last renderModels or renderOpaqueModels
    // began: one per part and instance, each one glDrawElements,
    // glBegin-glEnd block or glCallList, except that a run of ground tiles
    // drawn together is one glMultiDrawElementsBaseVertex.
    int getDrawCalls() const;

    void enableDisplayLists();
    void disableDisplayLists();
    bool usesDisplayLists() const;
    // 0 vertex buffer objects, 1 vertex arrays, anything else immediate mode.
    void setRenderMode(int mode);
    int getRenderMode() const;

private:
    // Client arrays, shared buffers and texturing for the pass, and back.
    void beginPass(int pass);
    void endPass();
    // The opaque models of the queue, grouped by model.
    void renderOpaque(int pass);
    // The parts of one model for every instance of the batch.
    void renderBatch(const OpaqueBatch& batch, int pass);
    // How many batches from first on are ground tiles that one call can
    // draw: in the buffer-object mode without display lists, tiles of one
    // part and one instance at one place, with one shader, one texture set
    // and one shared index range, each drawn with its own base vertex.
    // 1 where the batch at first starts no such run.
    size_t groundRunLength(const std::vector<OpaqueBatch>& batches, size_t first) const;
    // Draws count such ground tiles, nearest first, by one call: under a
    // software GL each call costs the driver's thread more than the tile's
    // few hundred vertices.
    void renderGroundRun(const OpaqueBatch* run, size_t count, int pass);
    // The transparent instances, farthest first.
    void renderTransparent(int pass);
    // Draws one part of one instance: through its display list when there
    // is one (list not 0), else by the render mode; counts the draw call.
    void drawInstancePart(Model* model, int part, int pass, unsigned int list);
    // Draws one part by the render mode.
    void drawPart(Model* model, int part, int pass);
    // A new display list holding drawPart of the part; the caller deletes it.
    unsigned int compilePart(Model* model, int part, int pass);
    // Points the four client arrays and the element buffer at the shared
    // buffers, or at the ground's.
    void bindSharedBuffers(bool ground);
    // In the buffer-object mode, the buffers that hold the model's parts.
    void bindBuffersOf(const Model& model);

    // A window size outside 1 to 16384 pixels (X ends the program above
    // 32767, and 0 or less shows nothing) falls back to the screen size with
    // one log line; the settings then hold the screen size, so that every
    // reader of the window size sees the window's.
    void chooseWindowSize();
    // Opens the window, falling back from game mode to a window when the
    // display cannot provide it, so that a GL context always exists.
    void openWindow(int width, int height);
    void setFixedState();

    // The queue as it was before setAsideInstances.
    std::map<Model*, std::vector<Matrix>> fullQueue;
    std::vector<AlphaModelBufferItem> fullAlphaQueue;
    bool queueSetAside = false;

    int modelsDrawn = 0;
    int instanceCount = 0;
    int drawCalls = 0;
    // As GLUT last reported the window; 0 before its first report.
    int windowWidth = 0;
    int windowHeight = 0;
    bool useDisplayLists = false;
    int renderMode = 0;
    bool groundBuffersBound = false;  // in the buffer-object mode, which set is bound
};

#endif

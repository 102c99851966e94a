/*
 * Opens the GLUT window and sets up the GL state and projection from the settings, then draws each
 * frame's queued model instances. Opaque instances are grouped per model and transparent ones are
 * kept in one list ordered far to near; setAsideInstances filters both queues and restoreQueue
 * puts them back. A frame runs clearQueue, then addInstance calls, then renderModels for each
 * pass: pass 1 draws only models that cast shadows, without textures or shaders, and pass 2 draws
 * only models marked underwater. Render mode 0 draws from the shared buffer objects, mode 1 from
 * each part's own arrays, and any other mode in immediate mode.
 */
#include "engine/Renderer.h"

#include <GL/glew.h>     // extension entry points; must precede the other GL headers
#include <GL/freeglut.h> // window, game mode, bitmap fonts

#include <algorithm>  // the opaque draw order, comparing places
#include <cstdint>    // byte offsets into the shared index buffer
#include <iterator>   // a place's sixteen numbers
#include <utility>    // instances paired with their depth

#include "engine/Engine.h"  // settings, logger, frustum and the resource managers
#include "engine/Model.h"   // the parts and flags of queued models

namespace {

// Passed to both gluPerspective and the engine frustum, so culling and drawing agree on the near
// plane.
const double kNearPlane = 0.1;
// Pixels between the lines of drawText, matching the 18-pixel bitmap font it uses.
const int kTextLineHeight = 18;
// Window sides outside 1 to this many pixels are replaced by the screen size in chooseWindowSize.
const int kLargestWindowSide = 16384;

bool usableWindowSide(int pixels) {
    return pixels >= 1 && pixels <= kLargestWindowSide;
}

// Pass 1 skips models that cast no shadow and pass 2 skips models not marked underwater; pass 0
// and any other pass draw every model.
bool drawsModelInPass(const Model& model, int pass) {
    return !(pass == 1 && !model.castsShadow) && !(pass == 2 && !model.underwater);
}

// The shadow pass draws depth only: no textures, no shaders.
bool texturesAndShadersInPass(int pass) {
    return pass == 0 || pass == 2;
}

// How far in front of the eye a world point lies in the eye space of view
// (OpenGL's eye looks down -z).
float eyeDepth(const Matrix& view, const Vector3& point) {
    // Only the third row of the column-major matrix is needed, negated. Example: an identity view
    // with m[14] = -10 puts the origin at depth 10.
    const float* m = view.m;
    return -(m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14]);
}

// Modes 0 and 1 feed GL through the enabled client arrays; any other mode draws in immediate mode.
bool usesClientArrays(int mode) {
    return mode == 0 || mode == 1;
}

// The caller unbinds the shader again through ShaderManager::unbind.
void bindModelShader(const Model& model) {
    Shader* shader = engine.shaderManager.getShader(model.shaderName);
    shader->bind();
    shader->applyParameters();
}

void bindTexture(const std::string& name) {
    engine.textureManager.getTexture(name)->bind();
}

// The diffuse texture on unit 0 and, when the part has them, the normal map
// on unit 1 and the specular map on unit 2.
void bindPartTextures(const GeometryBuffer& part) {
    if (!part.textureName.empty()) {
        bindTexture(part.textureName);
    }
    if (!part.normalMapName.empty()) {
        glActiveTexture(GL_TEXTURE1);
        bindTexture(part.normalMapName);
        glActiveTexture(GL_TEXTURE2);
        bindTexture(part.specularMapName);
        // Unit 0 is made active again, so later binds such as those in renderTransparent land on
        // the diffuse unit.
        glActiveTexture(GL_TEXTURE0);
    }
}

}  // namespace

// Order matters here: the window size is settled before the window opens, and the window and its
// GL context must exist before glewInit. The projection is set once from view_angle and farplane,
// using the aspect of the chosen size. Render mode 0 and display lists off are the defaults.
void Renderer::init() {
    renderMode = 0;
    useDisplayLists = false;
    SettingManager& settings = engine.settingManager;
    chooseWindowSize();
    const int width = settings.getInt("window_width");
    const int height = settings.getInt("window_height");

    glutInitDisplayMode(GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    // The preferred position kWindowX, kWindowY is pulled back so that the window fits on the
    // screen.
    const std::pair<int, int> at = windowPosition(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT), width, height);
    glutInitWindowPosition(at.first, at.second);
    glutInitWindowSize(width, height);
    openWindow(width, height);

    // A failing glewInit is only logged, so extension entry points may stay null; groundRunLength
    // checks glMultiDrawElementsBaseVertex for this.
    const GLenum glewResult = glewInit();
    if (glewResult != GLEW_OK) {
        engine.logger.logMessage("GLEW Error: %s",
                                 reinterpret_cast<const char*>(glewGetErrorString(glewResult)));
    }

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float angle = static_cast<float>(settings.getFloat("view_angle"));
    // Example: 1280 x 720 gives an aspect of 1.778.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float farPlane = static_cast<float>(settings.getFloat("farplane"));
    gluPerspective(angle, aspect, kNearPlane, farPlane);
    // The frustum gets the same numbers as gluPerspective, so culling matches what is drawn.
    engine.frustum.setPerspective(angle, aspect, static_cast<float>(kNearPlane), farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setFixedState();
}

// Clamps each coordinate to 0 .. screen - size, and keeps the wanted value where the screen side
// is 0 or less. Example: wanted x 100, screen 1024 and window 1000 give min(100, 24) = 24; a
// window wider than the screen gives 0.
std::pair<int, int> Renderer::windowPosition(int screenWidth, int screenHeight, int width, int height) {
    const auto onScreen = [](int wanted, int screen, int size) {
        if (screen <= 0) {
            return wanted;
        }
        return std::max(0, std::min(wanted, screen - size));
    };
    return {onScreen(kWindowX, screenWidth, width), onScreen(kWindowY, screenHeight, height)};
}

// Keeps the configured size only when both sides lie in range. Otherwise both sides become the
// screen size, even if only one was out of range, and are written back to the settings so that
// init reads them.
void Renderer::chooseWindowSize() {
    SettingManager& settings = engine.settingManager;
    if (usableWindowSide(settings.getInt("window_width")) &&
        usableWindowSide(settings.getInt("window_height"))) {
        return;
    }
    const int screenWidth = glutGet(GLUT_SCREEN_WIDTH);
    const int screenHeight = glutGet(GLUT_SCREEN_HEIGHT);
    // The raw setting text is logged beside the screen size that replaces it.
    engine.logger.logMessage("Window size %s x %s is outside 1 to %d pixels: using the screen "
                             "size %d x %d",
                             settings.getString("window_width"),
                             settings.getString("window_height"), kLargestWindowSide,
                             screenWidth, screenHeight);
    settings.set("window_width", std::to_string(screenWidth));
    settings.set("window_height", std::to_string(screenHeight));
}

// With fullscreen set, tries game mode first. If GLUT then reports game mode inactive, it logs and
// falls back to an ordinary window titled from the title setting.
void Renderer::openWindow(int width, int height) {
    if (engine.settingManager.getBool("fullscreen")) {
        enterGameMode();
        if (glutGameModeGet(GLUT_GAME_MODE_ACTIVE)) {
            return;
        }
        engine.logger.logMessage("Game mode %s not available, opening a %dx%d window instead",
                                 gameModeString().c_str(), width, height);
    }
    glutCreateWindow(engine.settingManager.getString("title"));
}

// GL_LEQUAL lets a surface drawn again at the same depth pass the test. Counter-clockwise faces
// are front and back faces are culled, so triangles must keep that winding. Blending by source
// alpha serves the transparent queue.
void Renderer::setFixedState() {
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
}

void Renderer::enterGameMode() {
    glutGameModeString(gameModeString().c_str());
    glutEnterGameMode();
}

// Builds GLUT's game mode string, width x height : colour depth @ refresh, for example
// 1024x768:32@60.
std::string Renderer::gameModeString() {
    SettingManager& settings = engine.settingManager;
    return std::string(settings.getString("window_width")) + "x" +
           settings.getString("window_height") + ":" + settings.getString("color_depth") + "@" +
           settings.getString("hertz");
}

void Renderer::leaveGameMode() {
    glutLeaveGameMode();
}

// Sizes below 1 are ignored, so the stored size and the viewport stay at the last usable ones.
void Renderer::resizeWindow(int width, int height) {
    if (width < 1 || height < 1) {
        return;
    }
    windowWidth = width;
    windowHeight = height;
    glViewport(0, 0, width, height);
}

// Until resizeWindow has stored a positive width, the window_width setting is used.
int Renderer::getWindowWidth() const {
    return windowWidth > 0 ? windowWidth : engine.settingManager.getInt("window_width");
}

int Renderer::getWindowHeight() const {
    return windowHeight > 0 ? windowHeight : engine.settingManager.getInt("window_height");
}

// Resets the modelview matrix, so each frame starts from the identity before the view is applied.
void Renderer::beginFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
}

void Renderer::swapBuffers() {
    glutSwapBuffers();
}

// Sets up a pixel-space orthographic projection with y growing up from the bottom edge. Both
// matrices are restored afterwards, so the 3D view is untouched.
void Renderer::drawText(int x, int y, const char* text) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, glutGet(GLUT_WINDOW_WIDTH), 0, glutGet(GLUT_WINDOW_HEIGHT), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    int lineY = y;
    glRasterPos2i(x, lineY);
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            // y grows upward, so each line is lower. Example: y = 100 gives lines at 100, 82 and
            // 64.
            lineY -= kTextLineHeight;
            glRasterPos2i(x, lineY);
        }
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_18, *c);
    }

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Creates or resets the model's opaque entry, dropping any instances already queued for it.
void Renderer::registerModel(Model* model) {
    ModelBufferItem item;
    item.model = model;
    modelQueue[model] = item;
}

// Opaque instances are grouped per model. Transparent ones are inserted by a linear scan into a
// list ordered far to near, before any existing items at the same distance. Example: distances 9,
// 5, 2 plus a new 5 give 9, 5 (new), 5, 2.
void Renderer::addInstance(Model* model, Matrix transform, float distance) {
    ++instanceCount;
    if (!model->transparent) {
        modelQueue[model].instances.push_back(transform);
        return;
    }
    auto position = alphaQueue.begin();
    while (position != alphaQueue.end() && position->distance > distance) {
        ++position;
    }
    AlphaModelBufferItem item;
    item.distance = distance;
    item.model = model;
    item.transform = transform;
    alphaQueue.insert(position, item);
}

// Keeps each model's entry but empties its instances. Set-aside copies are dropped without being
// restored.
void Renderer::clearQueue() {
    instanceCount = 0;
    alphaQueue.clear();
    for (auto& entry : modelQueue) {
        entry.second.instances.clear();
    }
    queueSetAside = false;
    fullQueue.clear();
    fullAlphaQueue.clear();
}

// Restores first, so calls never nest and keep always sees the full queue. Each full list moves
// into fullQueue, and only the instances that pass keep are copied back. The transparent list is
// filtered in order, so it stays far to near.
void Renderer::setAsideInstances(const std::function<bool(Model&, const Matrix&)>& keep) {
    restoreQueue();
    queueSetAside = true;
    for (auto& entry : modelQueue) {
        std::vector<Matrix>& instances = entry.second.instances;
        if (instances.empty()) {
            continue;
        }
        std::vector<Matrix>& all = fullQueue[entry.first];
        // The swap moves the full list out without copying and leaves instances empty for
        // refilling.
        all.swap(instances);
        for (const Matrix& instance : all) {
            if (keep(*entry.first, instance)) {
                instances.push_back(instance);
            }
        }
    }
    fullAlphaQueue.swap(alphaQueue);
    for (const AlphaModelBufferItem& item : fullAlphaQueue) {
        if (keep(*item.model, item.transform)) {
            alphaQueue.push_back(item);
        }
    }
}

// Swaps the full lists back and discards the filtered ones; fullQueue keeps its keys with empty
// vectors.
void Renderer::restoreQueue() {
    if (!queueSetAside) {
        return;
    }
    queueSetAside = false;
    for (auto& entry : fullQueue) {
        modelQueue[entry.first].instances.swap(entry.second);
        entry.second.clear();
    }
    alphaQueue.swap(fullAlphaQueue);
    fullAlphaQueue.clear();
}

// Opaque first, so transparent surfaces, drawn far to near, blend over the colour and depth
// already written.
void Renderer::renderModels(int pass) {
    renderOpaqueModels(pass);
    renderTransparentModels(pass);
}

void Renderer::renderOpaqueModels(int pass) {
    // The counters are reset only here. drawCalls therefore also counts the transparent parts
    // drawn afterwards, while modelsDrawn counts opaque models only.
    modelsDrawn = 0;
    drawCalls = 0;
    beginPass(pass);
    renderOpaque(pass);
    endPass();
}

void Renderer::renderTransparentModels(int pass) {
    beginPass(pass);
    renderTransparent(pass);
    endPass();
}

// The colour array carries tangents: bindSharedBuffers and drawVertexArrays point it at tangent
// data.
void Renderer::beginPass(int pass) {
    if (usesClientArrays(renderMode)) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
    }
    if (renderMode == 0) {
        // Starts with the non-ground buffers; bindBuffersOf switches to the ground buffers when a
        // ground model comes, tracked by groundBuffersBound.
        bindSharedBuffers(false);
    }
    if (texturesAndShadersInPass(pass)) {
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

// Undoes beginPass and leaves texturing on and no shader bound, whatever the pass was.
void Renderer::endPass() {
    if (renderMode == 0) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    if (usesClientArrays(renderMode)) {
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    ShaderManager::unbind();
    glEnable(GL_TEXTURE_2D);
}

// Each pointer call reads the buffer bound to GL_ARRAY_BUFFER at that moment, hence one bind
// before each pointer, at offset 0. Ground normals and tangents are shorts and ground texture
// coordinates use ModelManager's type; all other data is float. The element buffer stays bound for
// the draws.
void Renderer::bindSharedBuffers(bool ground) {
    const ModelManager& models = engine.modelManager;
    glBindBuffer(GL_ARRAY_BUFFER, ground ? models.groundNormalBuffer : models.normalBuffer);
    glNormalPointer(ground ? GL_SHORT : GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, ground ? models.groundTexCoordBuffer : models.texCoordBuffer);
    glTexCoordPointer(2, ground ? models.groundTexCoordType : GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, ground ? models.groundTangentBuffer : models.tangentBuffer);
    glColorPointer(3, ground ? GL_SHORT : GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, ground ? models.groundVertexBuffer : models.vertexBuffer);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ground ? models.groundIndexBuffer : models.indexBuffer);
    groundBuffersBound = ground;
}

// Rebinds only when the ground flag differs from the bound set. Opaque batches are ordered with
// ground last, so the opaque pass switches at most once.
void Renderer::bindBuffersOf(const Model& model) {
    if (renderMode == 0 && model.ground != groundBuffersBound) {
        bindSharedBuffers(model.ground);
    }
}

// One batch per model drawn in this pass: its instances are sorted near to far by the eye depth of
// the bounding-volume centre. Batches come non-ground first, then by nearest instance, so near
// surfaces fill the depth buffer first.
std::vector<Renderer::OpaqueBatch> Renderer::opaqueBatches(int pass, const Matrix& view) const {
    std::vector<OpaqueBatch> batches;
    std::vector<std::pair<float, const Matrix*>> byDepth;
    for (const auto& entry : modelQueue) {
        Model* model = entry.first;
        const std::vector<Matrix>& instances = entry.second.instances;
        if (!drawsModelInPass(*model, pass) || instances.empty()) {
            continue;
        }
        const Vector3 centre = model->getBoundingVolume()->center;
        byDepth.clear();
        for (const Matrix& instance : instances) {
            byDepth.emplace_back(eyeDepth(view, instance.transformPoint(centre)), &instance);
        }
        // Stable, so that instances at one depth keep the order they came in.
        std::stable_sort(byDepth.begin(), byDepth.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Models without instances were skipped, so byDepth is never empty and front() is the
        // nearest instance.
        OpaqueBatch batch{model, byDepth.front().first, {}};
        for (const auto& instance : byDepth) {
            batch.instances.push_back(instance.second);
        }
        batches.push_back(std::move(batch));
    }
    std::stable_sort(batches.begin(), batches.end(),
                     [](const OpaqueBatch& a, const OpaqueBatch& b) {
                         // a goes before b exactly when only b is ground, so every ground batch
                         // follows every other batch.
                         if (a.model->ground != b.model->ground) {
                             return b.model->ground;
                         }
                         return a.nearest < b.nearest;
                     });
    return batches;
}

// Reads back whatever modelview the caller has loaded as the view, so depths are measured from
// that camera.
void Renderer::renderOpaque(int pass) {
    Matrix view;
    glGetFloatv(GL_MODELVIEW_MATRIX, view.m);
    const std::vector<OpaqueBatch> batches = opaqueBatches(pass, view);
    for (size_t first = 0; first < batches.size();) {
        // count is at least 1, so the loop always advances.
        const size_t count = groundRunLength(batches, first);
        if (count > 1) {
            renderGroundRun(&batches[first], count, pass);
        } else {
            renderBatch(batches[first], pass);
        }
        first += count;
    }
}

// Counts the batches from first that one multi-draw can take: ground models with one part placed
// once, the same index range, triangle count, shader and textures, and a bit-identical matrix,
// differing only in base vertex. Outside mode 0, with display lists, or without the entry point,
// each batch is drawn alone.
size_t Renderer::groundRunLength(const std::vector<OpaqueBatch>& batches, size_t first) const {
    const auto drawnAlone = [](const OpaqueBatch& batch) {
        return !batch.model->ground || batch.model->buffers.size() != 1 ||
               batch.instances.size() != 1 || batch.model->buffers[0].firstIndex < 0;
    };
    if (renderMode != 0 || useDisplayLists || glMultiDrawElementsBaseVertex == nullptr ||
        drawnAlone(batches[first])) {
        return 1;
    }
    const Model& lead = *batches[first].model;
    const GeometryBuffer& leadPart = lead.buffers[0];
    const Matrix& leadPlace = *batches[first].instances[0];
    size_t count = 1;
    // count grows with k, so on break it equals the number of matching batches.
    for (size_t k = first + 1; k < batches.size(); ++k, ++count) {
        const OpaqueBatch& batch = batches[k];
        if (drawnAlone(batch)) {
            break;
        }
        const GeometryBuffer& part = batch.model->buffers[0];
        const bool alike =
            part.firstIndex == leadPart.firstIndex && part.triangleCount == leadPart.triangleCount &&
            batch.model->shaderName == lead.shaderName && part.textureName == leadPart.textureName &&
            part.normalMapName == leadPart.normalMapName &&
            part.specularMapName == leadPart.specularMapName &&
            std::equal(std::begin(leadPlace.m), std::end(leadPlace.m), batch.instances[0]->m);
        if (!alike) {
            break;
        }
    }
    return count;
}

// Every part shares the lead's shader, textures and matrix, as checked by groundRunLength. Each
// gets the same index count and offset but its own base vertex.
void Renderer::renderGroundRun(const OpaqueBatch* run, size_t count, int pass) {
    const Model& lead = *run[0].model;
    const GeometryBuffer& leadPart = lead.buffers[0];
    modelsDrawn += static_cast<int>(count);
    const bool shaded = !lead.shaderName.empty() && texturesAndShadersInPass(pass);
    if (shaded) {
        bindModelShader(lead);
    }
    bindBuffersOf(lead);
    if (texturesAndShadersInPass(pass)) {
        bindPartTextures(leadPart);
    }
    // Indices are 4-byte GL_UNSIGNED_INT. Example: firstIndex 6 with 2 triangles gives 6 indices
    // at byte offset 24.
    const std::vector<GLsizei> indexCounts(count, 3 * leadPart.triangleCount);
    const std::vector<const void*> byteOffsets(
        count, reinterpret_cast<const void*>(4 * static_cast<uintptr_t>(leadPart.firstIndex)));
    std::vector<GLint> baseVertices(count);
    for (size_t k = 0; k < count; ++k) {
        baseVertices[k] = run[k].model->buffers[0].baseVertex;
    }
    glPushMatrix();
    glMultMatrixf(run[0].instances[0]->m);
    glMultiDrawElementsBaseVertex(GL_TRIANGLES, indexCounts.data(), GL_UNSIGNED_INT,
                                  byteOffsets.data(), static_cast<GLsizei>(count),
                                  baseVertices.data());
    // Counted as one draw call, although it draws count parts.
    ++drawCalls;
    glPopMatrix();
    if (shaded) {
        ShaderManager::unbind();
    }
}

// The shader is bound once per model and the textures once per part, then each part is drawn for
// every instance. With display lists on, a list is compiled per part and deleted within this call.
void Renderer::renderBatch(const OpaqueBatch& batch, int pass) {
    Model* model = batch.model;
    ++modelsDrawn;
    const bool shaded = !model->shaderName.empty() && texturesAndShadersInPass(pass);
    if (shaded) {
        bindModelShader(*model);
    }
    bindBuffersOf(*model);
    for (int part = 0; part < static_cast<int>(model->buffers.size()); ++part) {
        // A list of 0 tells drawInstancePart to draw directly.
        const unsigned int list = useDisplayLists ? compilePart(model, part, pass) : 0;
        if (texturesAndShadersInPass(pass)) {
            bindPartTextures(model->buffers[part]);
        }
        for (const Matrix* instance : batch.instances) {
            glPushMatrix();
            glMultMatrixf(instance->m);
            drawInstancePart(model, part, pass, list);
            glPopMatrix();
        }
        if (useDisplayLists) {
            glDeleteLists(list, 1);
        }
    }
    if (shaded) {
        ShaderManager::unbind();
    }
}

// Walks the far-to-near list in order, as blending needs. Only the diffuse texture is bound here,
// and a bound shader stays bound until the model changes or endPass runs.
void Renderer::renderTransparent(int pass) {
    const Model* previous = nullptr;
    for (const AlphaModelBufferItem& item : alphaQueue) {
        Model* model = item.model;
        if (!drawsModelInPass(*model, pass)) {
            continue;
        }
        // The shader stays bound from one item to the next: only a change of
        // model binds another one.
        if (model != previous && !model->shaderName.empty() && texturesAndShadersInPass(pass)) {
            bindModelShader(*model);
        }
        previous = model;
        bindBuffersOf(*model);
        glPushMatrix();
        glMultMatrixf(item.transform.m);
        for (int part = 0; part < static_cast<int>(model->buffers.size()); ++part) {
            const unsigned int list = useDisplayLists ? compilePart(model, part, pass) : 0;
            const std::string& textureName = model->buffers[part].textureName;
            if (texturesAndShadersInPass(pass) && !textureName.empty()) {
                bindTexture(textureName);
            }
            drawInstancePart(model, part, pass, list);
            if (useDisplayLists) {
                glDeleteLists(list, 1);
            }
        }
        glPopMatrix();
    }
}

// GL_COMPILE records the draw without running it; the caller runs the list through glCallList and
// deletes it.
unsigned int Renderer::compilePart(Model* model, int part, int pass) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    drawPart(model, part, pass);
    glEndList();
    return list;
}

// One draw call is counted per instance part, whether it runs through a list or directly.
void Renderer::drawInstancePart(Model* model, int part, int pass, unsigned int list) {
    ++drawCalls;
    if (list != 0) {
        glCallList(list);
    } else {
        drawPart(model, part, pass);
    }
}

void Renderer::drawPart(Model* model, int part, int pass) {
    if (renderMode == 0) {
        const GeometryBuffer& buffer = model->buffers[part];
        // A part loaded after the shared buffers were built has no place in them.
        if (buffer.firstIndex < 0) {
            return;
        }
        const void* byteOffset =
            reinterpret_cast<const void*>(4 * static_cast<uintptr_t>(buffer.firstIndex));
        // A base vertex of 0 needs only plain glDrawElements.
        if (buffer.baseVertex == 0) {
            glDrawElements(GL_TRIANGLES, 3 * buffer.triangleCount, GL_UNSIGNED_INT, byteOffset);
        } else {
            glDrawElementsBaseVertex(GL_TRIANGLES, 3 * buffer.triangleCount, GL_UNSIGNED_INT,
                                     byteOffset, buffer.baseVertex);
        }
    } else if (renderMode == 1) {
        drawVertexArrays(model, part, pass);
    } else {
        drawImmediate(model, part, pass);
    }
}

// The pointers are client memory, so no buffer may be bound to GL_ARRAY_BUFFER or
// GL_ELEMENT_ARRAY_BUFFER, or they would be read as offsets.
void Renderer::drawVertexArrays(Model* model, int part, int /*pass*/) {
    const GeometryBuffer& buffer = model->buffers[part];
    glNormalPointer(GL_FLOAT, 0, buffer.normals.data());
    glTexCoordPointer(2, GL_FLOAT, 0, buffer.texCoords.data());
    glColorPointer(3, GL_FLOAT, 0, buffer.tangents.data());
    glVertexPointer(3, GL_FLOAT, 0, buffer.vertices.data());
    glDrawElements(GL_TRIANGLES, 3 * buffer.triangleCount, GL_UNSIGNED_INT, buffer.indices.data());
}

// glVertex emits the vertex with the current attributes, so the colour (carrying the tangent),
// normal and texture coordinate are set before it.
void Renderer::drawImmediate(Model* model, int part, int /*pass*/) {
    const GeometryBuffer& buffer = model->buffers[part];
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3 * buffer.triangleCount; ++k) {
        const unsigned int v = buffer.indices[k];
        glColor3fv(&buffer.tangents[3 * v]);
        glNormal3fv(&buffer.normals[3 * v]);
        glTexCoord2fv(&buffer.texCoords[2 * v]);
        glVertex3fv(&buffer.vertices[3 * v]);
    }
    glEnd();
}

int Renderer::getModelsDrawn() const {
    return modelsDrawn;
}

int Renderer::getInstanceCount() const {
    return instanceCount;
}

int Renderer::getDrawCalls() const {
    return drawCalls;
}

// With lists on, ground batches are no longer merged, and every part is compiled and deleted on
// each draw.
void Renderer::enableDisplayLists() {
    useDisplayLists = true;
}

void Renderer::disableDisplayLists() {
    useDisplayLists = false;
}

bool Renderer::usesDisplayLists() const {
    return useDisplayLists;
}

// Change the mode only between passes: beginPass and endPass both read it to decide what to enable
// and disable.
void Renderer::setRenderMode(int mode) {
    renderMode = mode;
}

int Renderer::getRenderMode() const {
    return renderMode;
}

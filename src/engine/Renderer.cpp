#include "engine/Renderer.h"

#include <GL/glew.h>     // extension entry points; must precede the other GL headers
#include <GL/freeglut.h> // window, game mode, bitmap fonts

#include "engine/Engine.h"  // settings, logger and frustum
#include "engine/Model.h"   // the flags of queued models

namespace {

const int kWindowX = 320;
const int kWindowY = 50;
const double kNearPlane = 0.1;
const int kTextLineHeight = 18;

}  // namespace

void Renderer::init() {
    renderMode = 0;
    useDisplayLists = false;
    SettingManager& settings = engine.settingManager;
    const int width = settings.getInt("window_width");
    const int height = settings.getInt("window_height");

    glutInitDisplayMode(GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    glutInitWindowPosition(kWindowX, kWindowY);
    glutInitWindowSize(width, height);
    openWindow(width, height);

    const GLenum glewResult = glewInit();
    if (glewResult != GLEW_OK) {
        engine.logger.logMessage("GLEW Error: %s",
                                 reinterpret_cast<const char*>(glewGetErrorString(glewResult)));
    }

    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float angle = static_cast<float>(settings.getFloat("view_angle"));
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float farPlane = static_cast<float>(settings.getFloat("farplane"));
    gluPerspective(angle, aspect, kNearPlane, farPlane);
    engine.frustum.setPerspective(angle, aspect, static_cast<float>(kNearPlane), farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setFixedState();
}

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

std::string Renderer::gameModeString() {
    SettingManager& settings = engine.settingManager;
    return std::string(settings.getString("window_width")) + "x" +
           settings.getString("window_height") + ":" + settings.getString("color_depth") + "@" +
           settings.getString("hertz");
}

void Renderer::leaveGameMode() {
    glutLeaveGameMode();
}

void Renderer::beginFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glLoadIdentity();
}

void Renderer::swapBuffers() {
    glutSwapBuffers();
}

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

void Renderer::registerModel(Model* model) {
    ModelBufferItem item;
    item.model = model;
    modelQueue[model] = item;
}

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

void Renderer::clearQueue() {
    instanceCount = 0;
    alphaQueue.clear();
    for (auto& entry : modelQueue) {
        entry.second.instances.clear();
    }
}

int Renderer::getModelsDrawn() const {
    return modelsDrawn;
}

int Renderer::getInstanceCount() const {
    return instanceCount;
}

void Renderer::enableDisplayLists() {
    useDisplayLists = true;
}

void Renderer::disableDisplayLists() {
    useDisplayLists = false;
}

void Renderer::setRenderMode(int mode) {
    renderMode = mode;
}

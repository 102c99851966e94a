#include "game/Game.h"

#include <GL/glew.h>  // the frame's GL calls; must precede the other GL headers

#include "engine/Engine.h"  // timer, logger, renderer, models, textures, sound, physics

// Constructed after the engine and destroyed before it, so the game's
// members may use engine services until the very end.
Game game __attribute__((init_priority(1100)));

namespace {

const char kRuleEquals[] = "========================================================";
const char kRuleDashes[] = "--------------------------------------------------------";
const int kReportInterval = 100;

// The seconds since the last lap when the frame is timed, else 0 and no lap.
// A timed frame waits for the GL to finish each stage: a software GL draws
// a stage when it is flushed, which would bill its pixels to a later stage.
double lapIf(bool timed) {
    if (!timed) {
        return 0.0;
    }
    glFinish();
    return engine.timer.lap();
}

// The sky behind what the pass has drawn so far: at the far end of the depth
// range it fills only the pixels nothing covers, which a software GL then
// does not shade twice. Its view is the current one without its place.
void renderSkyBehind() {
    Matrix view;
    glGetFloatv(GL_MODELVIEW_MATRIX, view.m);
    view.setTranslation(0.0f, 0.0f, 0.0f);
    glPushMatrix();
    glLoadMatrixf(view.m);
    glDepthRange(1.0, 1.0);
    game.skybox.render();
    glDepthRange(0.0, 1.0);
    glPopMatrix();
}

bool worldMoves(int state) {
    return state == GameState::Running || state == GameState::StartText ||
           state == GameState::Won;
}

}  // namespace

void Game::initPhase1() {
    Logger& logger = engine.logger;
    logger.logMessage(kRuleEquals);
    logger.logMessage("Initiating Game - 1/2");
    logger.logMessage(kRuleDashes);
    stateManager.init();
    inputProcessor.init();
    messenger.init();
    logger.logMessage(kRuleDashes);
    logger.logMessage("Initiating Game 1/2: Completed");
}

void Game::initPhase2() {
    Logger& logger = engine.logger;
    logger.logMessage(kRuleEquals);
    logger.logMessage("Initiating Game - 2/2");
    logger.logMessage(kRuleDashes);
    interactionHelper.init();
    mapManager.load("data/map.ini");
    camera.init();
    lighting.init();
    terrain.init();
    prince.init();
    princess.init();
    entityManager.init();
    skybox.init();
    water.init();
    heightSampler.init();
    for (const char* screen : StateManager::kScreenImages) {
        engine.textureManager.getScreenTexture(screen);
    }
    // Every model of the run is known by now, the merged scenery's too.
    terrain.mergeScenery();
    engine.modelManager.buildVbo();
    engine.modelManager.loadSpecialTextures();
    engine.soundManager.startBackgroundLoop();
    // The city is built: its legend is no longer needed.
    mapManager.clear();
    logger.logMessage(kRuleDashes);
    logger.logMessage("Initiating Game 2/2: Completed");
    logger.logMessage(kRuleEquals);
    logger.logMessage("G A M E   R U N N I N G");
    logger.logMessage(kRuleDashes);
}

void Game::update() {
    engine.timer.update();
    if (!worldMoves(stateManager.state)) {
        return;
    }
    engine.physicEngine.finishStep();
    interactionHelper.beginFrame();
    messenger.update();
    lighting.update();
    camera.update();
    const Vector3 eye = camera.getEye();
    engine.soundManager.setListener(eye, camera.getTarget() - eye, Vector3(0, 0, 0),
                                    Vector3(0, 1, 0));
    terrain.update();
    entityManager.updateAll();
    prince.update();
    princess.update();
    water.update();
    // Simulated with this frame's time while the frame is drawn.
    engine.physicEngine.startStep();
}

void Game::render() {
    if (stateManager.state == GameState::Loading) {
        renderLoadingScreen();
        return;
    }
    const bool timed = frameCounter == 0;
    StageTimes times;
    PassDrawCalls drawCalls;
    const Renderer& renderer = engine.renderer;
    glColor3f(1.0f, 1.0f, 1.0f);
    lapIf(timed);  // starts the measure of the first stage
    renderShadowStage();
    times.shadow = lapIf(timed);
    drawCalls.shadow = renderer.getDrawCalls();
    renderCollectionStage();
    times.collection = lapIf(timed);
    if (waterStagesRun(prince.getPosition())) {
        renderReflectionStage();
        times.reflection = lapIf(timed);
        drawCalls.reflection = renderer.getDrawCalls();
        renderRefractionStage();
        times.refraction = lapIf(timed);
        drawCalls.refraction = renderer.getDrawCalls();
    } else {
        water.showPlainImages();
    }
    renderFinalStage();
    times.rendering = lapIf(timed);
    drawCalls.final = renderer.getDrawCalls();
    if (timed) {
        logTimingReport(times, drawCalls);
    }
    frameCounter = (frameCounter + 1) % kReportInterval;
    engine.renderer.swapBuffers();
    if (!settingsReviewed) {
        settingsReviewed = true;
        engine.settingManager.reportUnknownKeys();
    }
}

void Game::renderLoadingScreen() {
    engine.renderer.beginFrame();
    stateManager.render();
    engine.renderer.swapBuffers();
}

void Game::renderShadowStage() {
    const int shadowMap = 1;
    // Taken before the lighting points the frustum at the light.
    const Frustum view = camera.viewVolume();
    lighting.fitShadowToView(view);
    lighting.beginShadowPass(shadowMap);
    glLoadIdentity();
    lighting.setShadowViewport(shadowMap);
    engine.renderer.beginFrame();
    lighting.setShadowProjection(shadowMap);
    glPushMatrix();
    lighting.setShadowView(shadowMap);
    engine.renderer.clearQueue();
    terrain.render();
    prince.render();
    princess.render();
    lighting.setAsideCastersOutOfView(view);
    engine.renderer.renderModels(1);
    engine.renderer.restoreQueue();
    glPopMatrix();
    lighting.endShadowPass();
}

void Game::renderCollectionStage() {
    glLoadIdentity();
    camera.apply();
    camera.applyPerspective();
    lighting.setShadowTextureMatrix();
    engine.renderer.clearQueue();
    terrain.render();
    prince.render();
    princess.render();
    interactionHelper.render();
}

void Game::renderReflectionStage() {
    water.beginReflection();
    engine.renderer.beginFrame();
    glLoadIdentity();
    glPushMatrix();
    camera.apply();
    water.mirrorView();
    water.enableReflectionClip();
    lighting.apply();
    engine.renderer.renderOpaqueModels(0);
    lighting.disable();
    water.disableClip();
    renderSkyBehind();
    water.enableReflectionClip();
    lighting.apply();
    engine.renderer.renderTransparentModels(0);
    lighting.disable();
    water.disableClip();
    glPopMatrix();
    water.endReflection();
}

void Game::renderRefractionStage() {
    water.beginRefraction();
    engine.renderer.beginFrame();
    glPushMatrix();
    camera.apply();
    water.enableRefractionClip();
    lighting.apply();
    engine.renderer.renderModels(2);
    lighting.disable();
    water.disableClip();
    glPopMatrix();
    water.endRefraction();
}

void Game::renderFinalStage() {
    engine.renderer.beginFrame();
    glLoadIdentity();
    camera.setViewport();
    camera.applyPerspective();
    glPushMatrix();
    camera.apply();
    lighting.setShadowTextureMatrix();
    // The surface's depth first, so that the ground under it is not shaded;
    // its colour after the land, so that it is shaded only where the land
    // leaves it to be seen.
    water.renderDepth();
    lighting.apply();
    engine.renderer.renderOpaqueModels(0);
    water.render();
    lighting.disable();
    renderSkyBehind();
    lighting.apply();
    engine.renderer.renderTransparentModels(0);
    lighting.disable();
    glPopMatrix();
    stateManager.render();
    messenger.render();
}

void Game::logTimingReport(const StageTimes& times, const PassDrawCalls& drawCalls) const {
    Logger& logger = engine.logger;
    logger.logMessage("--------------------");
    logger.logMessage("Shadow Map:\t\t%f", times.shadow);
    logger.logMessage("Entity Sammlung:\t%f", times.collection);
    logger.logMessage("Wasser Reflektion:\t%f", times.reflection);
    logger.logMessage("Wasser Refraktion:\t%f", times.refraction);
    logger.logMessage("Rendering:\t\t%f", times.rendering);
    logger.logMessage("Draw Calls:\t\t%d shadow, %d reflection, %d refraction, %d final",
                      drawCalls.shadow, drawCalls.reflection, drawCalls.refraction,
                      drawCalls.final);
}

bool Game::waterStagesRun(const Vector3& ball) {
    const bool outsideStretch = ball.z > -260 || ball.z < -590;
    const bool lowXCorner = ball.z > -310 && ball.x < 170;
    const bool highXCorner = ball.z < -530 && ball.x > 250;
    return outsideStretch || lowXCorner || highXCorner;
}

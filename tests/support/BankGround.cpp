/*
 * Builds the bank ground and its pictures, and readies the engine and game for one sunlit frame.
 * heightAt gives each pixel's height, and heightImage samples it over the grid with the rows
 * flipped into picture order. startSunnyFrame must come before the frame is drawn and
 * endSunnyFrame after it: the first replaces the render mode, settings, camera, ball and lighting,
 * and the second puts the renderer, lighting and camera back and binds the window's frame buffer.
 */
#include "BankGround.h"

#include <GL/glew.h>  // frame buffers, the matrix stack

#include <algorithm>  // std::clamp

#include "Bitmap.h"         // the pictures
#include "PngWriter.h"      // their files
#include "ShadowStage.h"    // the lighting at a time of day
#include "engine/Engine.h"  // renderer, settings, frustum, shaders
#include "game/Game.h"      // the lighting, the camera and the ball

namespace BankGround {

float heightAt(int column, int row) {
    if (row <= kBankRow) {
        return 0.0f;
    }
    if (row < kSlopeRow) {
        return kBankHeight;
    }
    // The top falls over two cells as column + row passes kSlopeStart: at row 22, column 18 gives
    // 0 and height 4, column 19 gives 0.5 and height 2.75, and column 20 and beyond give 1 and
    // height 1.5.
    const float across = std::clamp((column + row - kSlopeStart) / 2.0f, 0.0f, 1.0f);
    return kBankHeight - kSlopeDrop * across;
}

std::string heightImage() {
    // 64 / 2 + 1 = 33 samples a side, one for each cell corner.
    const int side = static_cast<int>(kWidth / kCell) + 1;
    Bitmap ground(side, side, 1);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const float grey = heightAt(column, side - 1 - row) / kWhiteHeight;
            ground.set(column, row, {grey, grey, grey, 1.0f});
        }
    }
    return PngWriter::encode(ground);
}

std::string solidPng(float r, float g, float b) {
    Bitmap picture(4, 4, 3);
    picture.fill({r, g, b, 1.0f});
    return PngWriter::encode(picture);
}

void startSunnyFrame(float dayTime, float dayLength) {
    engine.renderer.clearQueue();
    engine.renderer.setRenderMode(1);
    engine.renderer.disableDisplayLists();
    engine.frustum.enableCulling();
    Texture::lastBoundId = 0;
    glLoadIdentity();
    engine.settingManager.loadLines({"DayLength\t" + std::to_string(dayLength), "DawnLength\t0",
                                     "SM1Resolution\t1024", "SM1Size\t45", "SM1Distance\t120",
                                     "SM1FarPlane\t250"});
    game.camera = Camera();
    game.prince = Prince();
    Matrix middle;
    middle.setTranslation(kWidth / 2.0f, 0.0f, -kWidth / 2.0f);
    game.prince.setWorldMatrix(middle);
    startLightingAt(dayTime, dayLength);
}

void endSunnyFrame() {
    engine.renderer.clearQueue();
    engine.renderer.setRenderMode(0);
    engine.shaderManager.setDayClock(nullptr, nullptr);
    game.lighting = Lighting();
    game.camera = Camera();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

}  // namespace BankGround

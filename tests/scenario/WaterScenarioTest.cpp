// The water passes in the shipped world: when they run, and what the lake
// looks like once they do.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // reading a render target back

#include <algorithm>  // std::min, std::max
#include <cstdint>    // pixel bytes
#include <cstdlib>    // std::strtod
#include <set>        // model names
#include <string>     // log lines
#include <utility>    // height spans
#include <vector>     // the log's lines

#include "ScenarioGame.h"      // the driven game
#include "engine/Engine.h"     // the models by name
#include "engine/Model.h"       // the ground tiles' flags
#include "engine/Texture.h"     // the render targets
#include "game/Game.h"         // the camera, the water and the entities

namespace {

// The stage times of the last timing report in the log, by their label.
double lastReported(const char* label) {
    const std::vector<std::string> log = ScenarioGame::logLines();
    for (auto line = log.rbegin(); line != log.rend(); ++line) {
        const size_t at = line->find(label);
        if (at != std::string::npos) {
            return std::strtod(line->c_str() + at + std::string(label).size(), nullptr);
        }
    }
    ADD_FAILURE() << "no line " << label;
    return -1.0;
}

// The RGB bytes of a texture.
std::vector<uint8_t> texturePixels(const Texture& texture) {
    // The software GL may still be drawing into the target: reading it back
    // does not always wait for that.
    glFinish();
    GLint width = 0;
    GLint height = 0;
    glBindTexture(GL_TEXTURE_2D, texture.id);
    Texture::lastBoundId = texture.id;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

const TerrainCell* leafAt(const TerrainCell& cell, float x, float z) {
    if (cell.model != nullptr) {
        return cell.bounds.containsXZ(x, z) ? &cell : nullptr;
    }
    for (const TerrainCell& child : cell.children) {
        if (const TerrainCell* leaf = leafAt(child, x, z)) {
            return leaf;
        }
    }
    return nullptr;
}

// The ground tile under (x, z).
const Model* groundTileAt(float x, float z) {
    for (const TerrainCell& cell : game.terrain.cells) {
        if (const TerrainCell* leaf = leafAt(cell, x, z)) {
            return leaf->model;
        }
    }
    ADD_FAILURE() << "no ground at " << x << ", " << z;
    static const Model none;
    return &none;
}

bool overWetGround(float x, float z) {
    for (const Water::WetGround& stretch : game.water.wetGround) {
        if (x >= stretch.minX && x <= stretch.maxX && z >= stretch.minZ && z <= stretch.maxZ) {
            return true;
        }
    }
    return false;
}

// The file name the model manager keeps the model under.
std::string modelName(const Model* model) {
    for (const auto& named : engine.modelManager.models) {
        if (named.second.get() == model) {
            return named.first;
        }
    }
    return "?";
}

// The lowest and highest world height of a placed model's bounding box.
std::pair<float, float> heightSpan(Model& model, const Matrix& placement) {
    const BoundingVolume* box = model.getBoundingVolume();
    float lowest = placement.transformPoint(box->min).y;
    float highest = lowest;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local((corner & 1) ? box->max.x : box->min.x,
                            (corner & 2) ? box->max.y : box->min.y,
                            (corner & 4) ? box->max.z : box->min.z);
        const float y = placement.transformPoint(local).y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    return {lowest, highest};
}

// Long enough for a timing report, which comes every 100th frame.
void playAReport() {
    ScenarioGame::frames(101);
}

class WaterScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScenarioGame::start();
        ScenarioGame::clockMovesWhileDrawing(true);
    }
    void TearDown() override { ScenarioGame::clockMovesWhileDrawing(false); }
};

}  // namespace

TEST_F(WaterScenarioTest, TheWaterLiesInTheLakeAndNotOnTheCity) {
    const auto wet = [](float x, float z) {
        for (const Water::WetGround& stretch : game.water.wetGround) {
            if (x >= stretch.minX && x <= stretch.maxX && z >= stretch.minZ && z <= stretch.maxZ) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(wet(170.0f, -640.0f)) << "the lake's middle";
    EXPECT_FALSE(wet(400.0f, -400.0f)) << "the city";
    EXPECT_FALSE(wet(700.0f, -100.0f)) << "the hills";
    // Only ground that reaches below the water is drawn into the refraction.
    EXPECT_TRUE(groundTileAt(170.0f, -640.0f)->underwater);
    EXPECT_FALSE(groundTileAt(400.0f, -400.0f)->underwater);
}

// The refraction shows what lies below the surface: a post or a pier that
// stands in the water must reach down into it there, or the water shows its
// shadow on the bed with nothing above it.
TEST_F(WaterScenarioTest, WhatStandsInTheWaterIsDrawnBelowItsSurface) {
    const float surface = static_cast<float>(game.water.waterHeight);
    std::set<std::string> standing;
    std::set<std::string> leftOut;
    for (const auto& named : game.entityManager.entities) {
        BaseEntity* entity = named.second;
        Model* model = entity->getModel();
        if (model == nullptr) {
            continue;
        }
        const Matrix placement = entity->getWorldMatrix();
        const std::pair<float, float> span = heightSpan(*model, placement);
        const Vector3 at = placement.transformPoint(Vector3(0, 0, 0));
        if (span.first < surface && span.second > surface && overWetGround(at.x, at.z)) {
            standing.insert(modelName(model));
            if (!model->underwater) {
                leftOut.insert(modelName(model));
            }
        }
    }
    EXPECT_GT(standing.size(), 0u) << "posts stand along the river";
    EXPECT_EQ(leftOut, std::set<std::string>());
}

TEST_F(WaterScenarioTest, TheBallRollsDownTheShoreIntoTheLake) {
    // On the shore below the city's south-west corner, facing the lake's
    // middle at (170, -640).
    ScenarioGame::placeBall(236.0f, -562.0f);
    ASSERT_GT(ScenarioGame::ballPosition().y, 8.5f);
    game.camera.yaw = 139.0f;
    game.camera.updateRotation();
    ScenarioGame::press('w');
    float lowest = ScenarioGame::ballPosition().y;
    for (int second = 0; second < 8 && lowest > 6.5f; ++second) {
        ScenarioGame::play(1.0);
        lowest = std::min(lowest, ScenarioGame::ballPosition().y);
    }
    ScenarioGame::release('w');
    EXPECT_LT(lowest, 6.5f) << "the ball reaches the water at height 6";
}

TEST_F(WaterScenarioTest, TheWaterPassesAreTimedOnlyOutsideTheMiddleOfTheCity) {
    // The ball starts in the middle of the city, where no water is drawn.
    ASSERT_FALSE(Game::waterStagesRun(ScenarioGame::ballPosition()));
    playAReport();
    EXPECT_EQ(lastReported("Wasser Reflektion:\t"), 0.0);
    EXPECT_EQ(lastReported("Wasser Refraktion:\t"), 0.0);
    EXPECT_GT(lastReported("Shadow Map:\t\t"), 0.0);
    EXPECT_GT(lastReported("Rendering:\t\t"), 0.0);

    // South of the city, by the lake.
    ScenarioGame::placeBall(300.0f, -640.0f);
    ScenarioGame::frames(1);
    ASSERT_TRUE(Game::waterStagesRun(ScenarioGame::ballPosition()));
    playAReport();
    ASSERT_TRUE(Game::waterStagesRun(ScenarioGame::ballPosition()));
    EXPECT_GT(lastReported("Wasser Reflektion:\t"), 0.0);
    EXPECT_GT(lastReported("Wasser Refraktion:\t"), 0.0);

    // Back in the middle of the city the lake shows a plain sky again, not
    // the images of the shore, which no longer fit the view.
    ScenarioGame::placeBall(400.0f, -400.0f);
    ScenarioGame::frames(2);
    const std::vector<uint8_t> sky = texturePixels(*game.water.reflectionTexture);
    ASSERT_FALSE(sky.empty());
    for (size_t k = 0; k < sky.size(); k += 3) {
        ASSERT_TRUE(sky[k] == sky[0] && sky[k + 1] == sky[1] && sky[k + 2] == sky[2]) << k / 3;
    }
}

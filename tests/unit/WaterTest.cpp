#include <gtest/gtest.h>  // GoogleTest

#include <cstdint>  // counter values
#include <memory>   // shader parameters
#include <string>   // names and values

#include "engine/Engine.h"                // the shader manager and the timer
#include "game/Water.h"                   // the water under test
#include "platform/PerformanceCounter.h"  // frames of chosen lengths

namespace {

const char kShaderName[] = "water_unit_test.shader";

// A water shader as the shader manager keeps it, placed in its map so that
// no file and no GL context are needed; its fourth parameter is the wave's.
class WaterWaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto shader = std::make_unique<Shader>();
        for (const char* name : {"reflectionMap", "refractionMap", "waveMap", "waveTime"}) {
            auto parameter = std::make_unique<ShaderParameter>();
            parameter->type = "float";
            parameter->kind = "value";
            parameter->value = name;
            shader->parameters.push_back(std::move(parameter));
        }
        parameters = &shader->parameters;
        engine.shaderManager.shaders[kShaderName] = std::move(shader);
        water.shaderName = kShaderName;
        platform::setPerformanceCounterSource([this] { return counter; });
        engine.timer.init();
    }
    void TearDown() override {
        engine.shaderManager.shaders.erase(kShaderName);
        platform::setPerformanceCounterSource(nullptr);
    }

    // One update of a frame of the given length.
    void updateAfter(double seconds) {
        counter += static_cast<int64_t>(seconds * platform::queryPerformanceFrequency());
        engine.timer.update();
        water.update();
    }

    const std::string& waveText() const { return (*parameters)[3]->value; }

    Water water;
    std::vector<std::unique_ptr<ShaderParameter>>* parameters = nullptr;
    int64_t counter = 1000;
};

}  // namespace

TEST_F(WaterWaveTest, TheShaderReadsTheWaveTimeAsTextWithALineBreak) {
    updateAfter(1.0 / 60.0);
    EXPECT_EQ(waveText(), "0.0000\n");
    updateAfter(1.0 / 60.0);
    EXPECT_EQ(waveText(), "0.0250\n");
    // The other parameters are left alone.
    EXPECT_EQ((*parameters)[2]->value, "waveMap");
}

TEST_F(WaterWaveTest, TheWavesAdvanceByAFixedStepPerUpdateWhateverTheFrameTime) {
    // 60 updates: a second at 60 frames per second, two at 30, a stall that
    // counts as 0; the waves move by the updates alone.
    for (const double frame : {1.0 / 60.0, 1.0 / 30.0, 12.0}) {
        SCOPED_TRACE(frame);
        water.waveTime = 0.0;
        for (int k = 0; k < 60; ++k) {
            updateAfter(frame);
        }
        EXPECT_NEAR(water.waveTime, 1.5, 1e-9);
        EXPECT_EQ(waveText(), "1.4750\n");
    }
}

TEST_F(WaterWaveTest, AShaderWithoutAWaveParameterKeepsItsParameters) {
    parameters->pop_back();
    updateAfter(1.0 / 60.0);
    updateAfter(1.0 / 60.0);
    EXPECT_EQ((*parameters)[2]->value, "waveMap");
    EXPECT_NEAR(water.waveTime, 0.05, 1e-9);
}

namespace {

// The eye at the origin looking along -z with y up, a vertical field of view
// of 90 degrees and a square screen: a point (x, y, z) in front of it lands
// at x / -z and y / -z across the screen from -1 to 1.
Matrix squarePerspective() {
    const float nearPlane = 0.1f;
    const float farPlane = 100.0f;
    Matrix projection;
    projection.m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    projection.m[11] = -1.0f;
    projection.m[14] = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    projection.m[15] = 0.0f;
    return projection;
}

const float kBelowEye = -1.0f;

Water::ScreenArea areaOf(const std::vector<Water::WetGround>& ground) {
    return Water::screenArea(squarePerspective(), Matrix(), ground, kBelowEye);
}

}  // namespace

TEST(WaterScreenAreaTest, WaterAheadCoversItsPlaceOnTheScreen) {
    // Corners at 5 and 10 ahead, one to either side and one below the eye.
    const Water::ScreenArea ahead = areaOf({{-1.0f, -10.0f, 1.0f, -5.0f}});
    EXPECT_NEAR(ahead.left, 0.4f, 1e-4f);
    EXPECT_NEAR(ahead.right, 0.6f, 1e-4f);
    EXPECT_NEAR(ahead.bottom, 0.4f, 1e-4f);
    EXPECT_NEAR(ahead.top, 0.45f, 1e-4f);

    // Two stretches: the area holds both.
    const Water::ScreenArea both =
        areaOf({{-1.0f, -10.0f, 1.0f, -5.0f}, {2.0f, -10.0f, 3.0f, -9.0f}});
    EXPECT_NEAR(both.left, 0.4f, 1e-4f);
    EXPECT_NEAR(both.right, 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(both.bottom, 0.4f, 1e-4f);
}

TEST(WaterScreenAreaTest, WaterBehindTheEyeIsNotSeenAndWaterReachingPastItFillsTheScreenBelow) {
    EXPECT_TRUE(areaOf({}).empty());
    EXPECT_TRUE(areaOf({{-1.0f, 5.0f, 1.0f, 10.0f}}).empty());
    // From 10 ahead to 10 behind: what lies just in front of the eye fills
    // the bottom of the screen, from edge to edge.
    const Water::ScreenArea around = areaOf({{-1.0f, -10.0f, 1.0f, 10.0f}});
    EXPECT_EQ(around.left, 0.0f);
    EXPECT_EQ(around.right, 1.0f);
    EXPECT_EQ(around.bottom, 0.0f);
    EXPECT_NEAR(around.top, 0.45f, 1e-4f);
}

TEST(WaterTargetTest, TargetsAreHalfTheWindowEachWayRoundedUpAndEmptyOnlyForNoWindow) {
    const struct {
        int window;
        int target;
    } cases[] = {{1024, 512}, {768, 384}, {1025, 513}, {1, 1}, {0, 0}, {-4, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Water::targetSide(c.window), c.target) << "window side " << c.window;
    }
}

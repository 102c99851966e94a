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

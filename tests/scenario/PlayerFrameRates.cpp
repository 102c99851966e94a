/*
 * Lists the frame rates the parameterised level tests run at, names each one for the test's name,
 * and sets the game's clock to a test's rate for that run only.
 */
#include "PlayerFrameRates.h"

#include "ScenarioGame.h"  // the clock

std::vector<int> PlayerFrameRates::allRates() {
    std::vector<int> rates{ScenarioGame::kFramesPerSecond};
    for (const int rate : slowRates()) {
        rates.push_back(rate);
    }
    return rates;
}

std::vector<int> PlayerFrameRates::slowRates() {
    return {30, 15, ScenarioGame::kUnevenFrames};
}

std::string PlayerFrameRates::name(const testing::TestParamInfo<int>& rate) {
    // The uneven marker gets a word rather than a number.
    return rate.param == ScenarioGame::kUnevenFrames ? std::string("Uneven") : std::to_string(rate.param) + "Hz";
}

void PlayerFrameRates::SetUp() {
    ScenarioGame::start();
    ScenarioGame::setFrameRate(GetParam());
}

void PlayerFrameRates::TearDown() {
    ScenarioGame::setFrameRate(ScenarioGame::kFramesPerSecond);
}

#ifndef TESTS_PLAYERFRAMERATES_H
#define TESTS_PLAYERFRAMERATES_H

#include <gtest/gtest.h>  // the fixture

#include <string>  // the rates' names
#include <vector>  // the rates

// A fixture for tests of the level that run at each frame rate a player on
// a software renderer meets (the harness's steady sixty, thirty, fifteen,
// and uneven frames): the game started, its clock at the test's rate.
class PlayerFrameRates : public testing::TestWithParam<int> {
public:
    // Sixty, and the slower ones below.
    static std::vector<int> allRates();
    // Thirty, fifteen and uneven frames.
    static std::vector<int> slowRates();
    // "60Hz", "30Hz", "15Hz", "Uneven": the name of a test's rate.
    static std::string name(const testing::TestParamInfo<int>& rate);

protected:
    void SetUp() override;
    // Back to the harness's steady rate for the tests after.
    void TearDown() override;
};

#endif

#ifndef TESTS_GLUTINPUTTEST_H
#define TESTS_GLUTINPUTTEST_H

#include <gtest/gtest.h>  // the fixture base

// A fixture for tests that send events through the GLUT callbacks into the
// engine's input state and on to the game's input processor, as a player's
// keyboard and mouse make them: each test starts with no key held, a fresh
// input processor and the game running in game mode, and ends with no key
// held.
class GlutInputTest : public ::testing::Test {
protected:
    // Character codes that Ctrl gives letters.
    static constexpr unsigned char kControlM = 13;  // also Enter
    static constexpr unsigned char kControlW = 23;

    void SetUp() override;
    void TearDown() override;
};

#endif

/*
 * Checks when ReturnRule sends an object back to where init placed it. It goes back at once when
 * it lies beyond its reach on the ground or at a place that is no number. It also goes back after
 * kRestSeconds of lying slower than kStillSpeed away from its start. Each mustReturn call advances
 * the wait by the frame time it is given, so one rule is fed its frames in order.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <cmath>   // NaN
#include <limits>  // NaN

#include "game/ReturnRule.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Frames of a second each, the object lying at the point at the speed; the
// frame in which the rule first sends it back (0: never within the frames).
int firstReturn(ReturnRule& rule, const Vector3& at, float speed, int frames) {
    // Frames count from 1, so 0 is free to mean no return.
    for (int frame = 1; frame <= frames; ++frame) {
        if (rule.mustReturn(at, speed, 1.0f)) {
            return frame;
        }
    }
    return 0;
}

}  // namespace

TEST(ReturnRuleTest, AnObjectGoesBackWhenItStraysOrLiesStillAwayFromItsStart) {
    const Vector3 start(10, 2, 10);
    const float still = ReturnRule::kStillSpeed / 2.0f;
    // With frames of one second, an object lying still goes back in frame rest, which is
    // kRestSeconds cut to whole seconds.
    const int rest = static_cast<int>(ReturnRule::kRestSeconds);
    // Against a reach of 5, 6 away returns at once, and 5.5 away in z returns although 38 of
    // height lies between. At 4 away while rolling, it never returns. With no reach, or with a
    // reach that is no number, it is never sent back.
    const struct {
        const char* name;
        float reach;
        Vector3 at;
        float speed;
        int returnsAt;
    } cases[] = {
        {"strayed beyond its reach", 5.0f, Vector3(16, 2, 10), 3.0f, 1},
        {"beyond it on the ground, whatever its height", 5.0f, Vector3(10, 40, 15.5f), 0.0f, 1},
        {"within its reach, rolling", 5.0f, Vector3(14, 2, 10), 1.0f, 0},
        {"lying still away from its start", 5.0f, Vector3(13, 2, 10), still, rest},
        {"lying still at its start", 5.0f, Vector3(10.5f, 2, 10), still, 0},
        {"at a place that is no number", 5.0f, Vector3(kNaN, 2, 10), still, 1},
        {"with no reach", 0.0f, Vector3(100, 2, 10), still, 0},
        {"with a reach that is no number", kNaN, Vector3(100, 2, 10), still, 0},
    };
    for (const auto& c : cases) {
        ReturnRule rule;
        rule.init(start, c.reach);
        EXPECT_EQ(firstReturn(rule, c.at, c.speed, rest + 5), c.returnsAt) << c.name;
    }
}

TEST(ReturnRuleTest, MovingOrComingBackStartsTheWaitAfresh) {
    ReturnRule rule;
    rule.init(Vector3(0, 0, 0), 5.0f);
    const Vector3 away(3, 0, 0);
    const int rest = static_cast<int>(ReturnRule::kRestSeconds);
    EXPECT_EQ(firstReturn(rule, away, 0.0f, rest - 1), 0);
    // One frame of movement before the wait runs out starts the wait afresh.
    EXPECT_FALSE(rule.mustReturn(away, 1.0f, 1.0f)) << "nudged";
    EXPECT_EQ(firstReturn(rule, away, 0.0f, rest), rest) << "the wait starts again";
    EXPECT_EQ(firstReturn(rule, away, 0.0f, rest), rest) << "and again after a return";
}

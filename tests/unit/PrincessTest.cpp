#include <gtest/gtest.h>  // GoogleTest

#include "engine/Vector3.h"          // directions
#include "game/entities/Princess.h"  // the heading of her body

// Pi is taken as 3.1415 for every rotation of the game, so the half turn
// comes out a little over 180 degrees.
TEST(PrincessTest, HerBodyTurnsTowardsThePlayer) {
    const float halfTurn = 180.0f * 3.14159265f / 3.1415f;
    const struct {
        Vector3 toPlayer;
        float heading;
    } cases[] = {
        {Vector3(1, 0, 0), 0.0f},
        {Vector3(5, 0, 0), 0.0f},  // only the direction counts
        {Vector3(-1, 0, 0), halfTurn},
        {Vector3(0, 0, -1), halfTurn / 2.0f},
        {Vector3(0, 0, 1), -halfTurn / 2.0f},
        {Vector3(0, 0, 0), halfTurn / 2.0f},  // standing on her: arccos of 0
        {Vector3(1, 0, -1), halfTurn / 4.0f},
        {Vector3(-1, 0, 1), -3.0f * halfTurn / 4.0f},
        // High above her the vertical part dominates: near a quarter turn
        // whatever the side.
        {Vector3(0.1f, 100, 0.1f), -89.95f},
        {Vector3(-0.1f, 100, -0.1f), 90.06f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Princess::headingTowards(c.toPlayer), c.heading, 0.01f)
            << c.toPlayer.x << ", " << c.toPlayer.y << ", " << c.toPlayer.z;
    }
    EXPECT_NEAR(Princess::headingTowards(Vector3(0, 0, -1)), 90.0026f, 1e-4);
}

// The end of the way to win on the shipped world: the rose garden's gate
// that wants flowers, the flowers, the open gate, the princess, and back to
// the game. The whole way, played, is the level's route test.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/freeglut.h>  // special key codes

#include "ScenarioGame.h"              // the driven game
#include "game/Game.h"                 // the state, the messenger, the entities
#include "game/entities/DoorEntity.h"  // the gate's turn

namespace {

const char kGate[] = "Rosentor";
const char kFlowers[] = "Blumen";

// How much of the stretch where the won screen writes its golden title,
// at the top of the window, is that gold.
float wonTitleShare(const Screenshot& shot) {
    int gold = 0;
    int all = 0;
    for (int y = 60; y < 112; y += 2) {
        for (int x = 340; x < 680; x += 2) {
            const uint8_t* p = shot.pixel(x, y);
            gold += (p[0] > 200 && p[1] > 150 && p[2] < 140) ? 1 : 0;
            ++all;
        }
    }
    return static_cast<float>(gold) / static_cast<float>(all);
}

DoorEntity* gate() {
    return dynamic_cast<DoorEntity*>(game.entityManager.getEntity(kGate));
}

}  // namespace

TEST(WinningTest, TheFlowersOpenTheRoseGardenAndThePrincessWinsTheGame) {
    ScenarioGame::start();
    game.prince.keys.clear();
    ASSERT_NE(gate(), nullptr);
    BaseEntity* flowers = game.entityManager.getEntity(kFlowers);
    ASSERT_NE(flowers, nullptr);
    const Vector3 princess = game.princess.getPosition();
    const Vector3 inFrontOfGate(420.3f, 0.0f, -604.2f);

    // Locked: the gate only says so.
    ScenarioGame::placeBall(inFrontOfGate.x, inFrontOfGate.z);
    ScenarioGame::frames(1);
    EXPECT_EQ(game.interactionHelper.nearest, gate()) << "the indicator is over the gate";
    ScenarioGame::tap('e');
    EXPECT_EQ(game.messenger.imageName, "messages/rosentor_zu.png");
    ScenarioGame::play(0.5);
    EXPECT_FALSE(gate()->turning);

    // The flowers grow in the walled garden by the start.
    ScenarioGame::placeBall(394.0f, -377.7f);
    ScenarioGame::frames(1);
    EXPECT_EQ(game.interactionHelper.nearest, flowers);
    ScenarioGame::tap('e');
    EXPECT_EQ(game.prince.hasKey(kFlowers), 1);
    EXPECT_EQ(game.messenger.imageName, "messages/blumen.png");

    ScenarioGame::placeBall(inFrontOfGate.x, inFrontOfGate.z);
    ScenarioGame::frames(1);
    ScenarioGame::tap('e');
    EXPECT_TRUE(gate()->turning);
    ScenarioGame::frames(2 * ScenarioGame::kFramesPerSecond + 2);
    EXPECT_EQ(gate()->angle, gate()->openAngle);

    // Through the gate to the princess.
    ASSERT_TRUE(ScenarioGame::rollTo(Vector3(419.6f, 0.0f, -609.5f), 0.5f, 10.0));
    ASSERT_TRUE(ScenarioGame::rollTo(princess + Vector3(-0.6f, 0.0f, 1.0f), 0.5f, 10.0));
    EXPECT_LT(ScenarioGame::ballPosition().z, -607.0f) << "inside the rose garden";
    EXPECT_EQ(game.interactionHelper.nearest, &game.princess);
    ScenarioGame::frames(1);
    const float runningGold = wonTitleShare(ScenarioGame::shownFrame());
    ScenarioGame::tap('e');
    EXPECT_EQ(game.stateManager.state, GameState::Won);
    EXPECT_EQ(game.messenger.imageName, "messages/prinzessin.png");
    ScenarioGame::frames(1);
    EXPECT_GT(wonTitleShare(ScenarioGame::shownFrame()), 0.2f) << "the won screen";
    EXPECT_LT(runningGold, 0.1f);

    ScenarioGame::pressSpecial(GLUT_KEY_F12);
    ScenarioGame::releaseSpecial(GLUT_KEY_F12);
    EXPECT_EQ(game.stateManager.state, GameState::Running);
    ScenarioGame::frames(1);
    EXPECT_LT(wonTitleShare(ScenarioGame::shownFrame()), 0.1f) << "the game again";
    EXPECT_NEAR((game.princess.getPosition() - princess).length(), 0.0f, 1e-4)
        << "nothing moved her";
}

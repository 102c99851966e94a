// The way to win on the shipped world, as a player takes it: the locked
// gate, the key, the open gate, the princess, and back to the game.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/freeglut.h>  // special key codes

#include "ScenarioGame.h"              // the driven game
#include "engine/Engine.h"             // models
#include "game/Game.h"                 // the state, the messenger, the entities
#include "game/entities/DoorEntity.h"  // the gate's turn

namespace {

const char kGate[] = "Gartentor";
const char kKey[] = "Torschluessel";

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

TEST(WinningTest, TheKeyOpensTheGateAndThePrincessWinsTheGame) {
    ScenarioGame::start();
    ASSERT_NE(gate(), nullptr);
    BaseEntity* key = game.entityManager.getEntity(kKey);
    ASSERT_NE(key, nullptr);
    const Vector3 princess = game.princess.getPosition();
    const Vector3 inFrontOfGate(389.9f, 0.0f, -400.0f);
    const Vector3 atKey(394.0f, 0.0f, -403.0f);

    // Locked: the gate only says so.
    ASSERT_TRUE(ScenarioGame::rollTo(inFrontOfGate, 0.5f, 15.0));
    EXPECT_EQ(game.interactionHelper.nearest, gate()) << "the indicator is over the gate";
    ScenarioGame::tap('e');
    EXPECT_EQ(game.messenger.imageName, "messages/tuer_zu.png");
    ScenarioGame::play(0.5);
    EXPECT_FALSE(gate()->turning);

    ASSERT_TRUE(ScenarioGame::rollTo(atKey, 0.5f, 20.0));
    EXPECT_EQ(game.interactionHelper.nearest, key);
    ScenarioGame::tap('e');
    EXPECT_EQ(game.prince.hasKey(kKey), 1);
    EXPECT_EQ(game.messenger.imageName, "messages/schluessel.png");
    EXPECT_EQ(key->getModel(), engine.modelManager.getModel("schluessel_leer.qtz"));

    ASSERT_TRUE(ScenarioGame::rollTo(inFrontOfGate, 0.5f, 20.0));
    ScenarioGame::tap('e');
    EXPECT_TRUE(gate()->turning);
    ScenarioGame::frames(2 * ScenarioGame::kFramesPerSecond + 2);
    EXPECT_EQ(gate()->angle, gate()->openAngle);

    // Through the gate to the princess.
    ASSERT_TRUE(ScenarioGame::rollTo(princess + Vector3(1.1f, 0.0f, 0.0f), 0.5f, 20.0));
    EXPECT_LT(ScenarioGame::ballPosition().x, 388.0f) << "inside the garden";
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

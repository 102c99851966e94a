#include <gtest/gtest.h>  // GoogleTest

#include <cmath>    // the bob
#include <cstdint>  // counter values
#include <string>   // model names

#include "TestModels.h"                   // box parts
#include "TestWorld.h"                    // a data folder with the box model
#include "engine/BinaryModelFile.h"       // a model off its origin
#include "engine/Engine.h"                // settings, models, the render queue
#include "engine/Model.h"                 // its parts
#include "game/Game.h"                    // the helper, the player, the input
#include "game/entities/BaseEntity.h"     // what is offered
#include "platform/PerformanceCounter.h"  // exact frame times

namespace {

// A box 1 unit across whose middle stands 2 units above its origin.
std::string raisedBoxFile() {
    GeometryBuffer part = boxPart(0.5f, 0.5f, 0.5f);
    for (int i = 1; i < 3 * part.vertexCount; i += 3) {
        part.vertices[i] += 2.0f;
    }
    Model model;
    model.buffers.push_back(part);
    return BinaryModelFile::encode(model);
}

// An interactable entity that counts how it is activated; without a model
// for an empty name.
class Target : public BaseEntity {
public:
    Target(const std::string& modelName, float x, float y, float z) {
        if (!modelName.empty()) {
            setModel(modelName);
        }
        Matrix at;
        at.setTranslation(x, y, z);
        setWorldMatrix(at);
        setInteractable(true);
    }

    void activate(int bySwitch) override {
        ++activations;
        lastBySwitch = bySwitch;
    }

    int activations = 0;
    int lastBySwitch = -1;
};

// The global helper, read from a reach of 3 with the indicator box lifted
// by half a unit; the player stands at the origin.
class InteractionHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.dir.writeFile("data/models/raised_box.qtz", raisedBoxFile());
        engine.settingManager.loadLines({"InteractableModel\tbox.qtz",
                                         "InteractableModelTransform\tty=0.5",
                                         "InteractableDistance\t3"});
        game.interactionHelper = InteractionHelper();
        game.interactionHelper.init();
        game.prince = Prince();
        game.stateManager.state = GameState::Running;
        engine.renderer.clearQueue();
    }

    void TearDown() override {
        engine.renderer.clearQueue();
        game.interactionHelper = InteractionHelper();
    }

    // One update: the frame begins, then each entity offers itself.
    static void frame(std::initializer_list<Target*> entities) {
        game.interactionHelper.beginFrame();
        for (Target* entity : entities) {
            entity->update();
        }
    }

    // Indicators queued by the collection stage.
    static size_t indicatorsQueued() {
        engine.renderer.clearQueue();
        game.interactionHelper.render();
        return static_cast<size_t>(engine.renderer.getInstanceCount());
    }

    TestWorld world;
};

}  // namespace

TEST_F(InteractionHelperTest, TheKeyReachesTheReachItselfTheIndicatorOnlyWhatIsNearer) {
    const struct {
        float distance;
        bool activated;
        bool marked;
    } cases[] = {
        {0.0f, true, true},   {2.9f, true, true},     {3.0f, true, false},
        {3.01f, false, false}, {50.0f, false, false},
    };
    for (const auto& c : cases) {
        SetUp();
        Target target("box.qtz", 0.0f, 0.0f, -c.distance);
        frame({&target});
        EXPECT_EQ(indicatorsQueued(), c.marked ? 1u : 0u) << c.distance;
        game.interactionHelper.interact();
        EXPECT_EQ(target.activations, c.activated ? 1 : 0) << c.distance;
        EXPECT_EQ(target.lastBySwitch, c.activated ? 0 : -1) << "the player activates";
    }
}

TEST_F(InteractionHelperTest, TheNearestOfTheFrameIsTakenTheFirstOnATie) {
    Target first("box.qtz", 2.0f, 0.0f, 0.0f);
    Target tied("box.qtz", -2.0f, 0.0f, 0.0f);
    Target nearer("box.qtz", 0.0f, 0.0f, 1.0f);
    frame({&first, &tied});
    EXPECT_EQ(game.interactionHelper.nearest, &first);
    EXPECT_FLOAT_EQ(game.interactionHelper.nearestDistance, 2.0f);
    frame({&first, &tied, &nearer});
    game.interactionHelper.interact();
    EXPECT_EQ(nearer.activations, 1);
    EXPECT_EQ(first.activations + tied.activations, 0);
}

TEST_F(InteractionHelperTest, NothingHappensWithoutAnEntityOfferedInTheFrame) {
    // Before anything was ever offered: the key says so.
    game.messenger.messages.clear();
    frame({});
    game.interactionHelper.interact();
    EXPECT_EQ(indicatorsQueued(), 0u);
    ASSERT_EQ(game.messenger.messages.size(), 1u);
    EXPECT_EQ(game.messenger.messages[0].text, InteractionHelper::kNothingInReach);
    // An entity that stops being interactable is no longer offered: it may
    // stay the one taken, but is neither activated nor marked.
    Target target("box.qtz", 1.0f, 0.0f, 0.0f);
    frame({&target});
    EXPECT_EQ(indicatorsQueued(), 1u);
    target.setInteractable(false);
    frame({&target});
    game.interactionHelper.interact();
    EXPECT_EQ(target.activations, 0);
    EXPECT_EQ(indicatorsQueued(), 0u);
    // Offered directly, it is refused as well.
    game.interactionHelper.consider(&target);
    game.interactionHelper.interact();
    EXPECT_EQ(target.activations, 0);
}

TEST_F(InteractionHelperTest, EntitiesAreMeasuredFromTheMiddleOfTheirModels) {
    // The middle of the model, carried by the world matrix alone: the box
    // turned on its side has its middle 2 units along +z.
    Target raised("raised_box.qtz", 10.0f, 0.0f, 0.0f);
    Matrix onItsSide;
    onItsSide.setRotationX(90.0f);
    onItsSide.setTranslation(10.0f, 0.0f, 0.0f);
    raised.setWorldMatrix(onItsSide);
    Matrix away;
    away.setTranslation(100.0f, 100.0f, 100.0f);
    raised.setLocalMatrix(away);
    const Vector3 point = InteractionHelper::pointOf(&raised);
    EXPECT_NEAR(point.x, 10.0f, 1e-4);
    EXPECT_NEAR(point.y, 0.0f, 1e-3);
    EXPECT_NEAR(point.z, 2.0f, 1e-3);
    // Without a model, from its position.
    Target bare("", 4.0f, 5.0f, 6.0f);
    ASSERT_EQ(bare.getModel(), nullptr);
    const Vector3 position = InteractionHelper::pointOf(&bare);
    EXPECT_EQ(position.x, 4.0f);
    EXPECT_EQ(position.y, 5.0f);
    EXPECT_EQ(position.z, 6.0f);
    frame({&bare});
    EXPECT_FLOAT_EQ(game.interactionHelper.nearestDistance, Vector3(4, 5, 6).length());
}

TEST_F(InteractionHelperTest, TheIndicatorBobsOneUnitAboveTheMiddleOfTheModel) {
    Target raised("raised_box.qtz", 1.0f, 0.0f, -1.0f);
    game.prince.BaseEntity::setWorldMatrix(raised.getWorldMatrix());
    const float seconds[] = {0.0f, 0.1f, 0.3f};
    for (const float t : seconds) {
        frame({&raised});
        game.interactionHelper.time = t;
        Model* indicator = game.interactionHelper.indicatorModel;
        indicator->transparent = true;  // queued with its distance
        ASSERT_EQ(indicatorsQueued(), 1u);
        indicator->transparent = false;
        const AlphaModelBufferItem& queued = engine.renderer.alphaQueue.at(0);
        const Vector3 at = queued.transform.getTranslation();
        const float bob = static_cast<float>(0.3 * std::sin(5.0 * t));
        EXPECT_NEAR(at.x, 1.0f, 1e-5) << t;
        EXPECT_NEAR(at.y, 2.0f + 1.0f + bob + 0.5f, 1e-5) << t;
        EXPECT_NEAR(at.z, -1.0f, 1e-5) << t;
        EXPECT_FLOAT_EQ(queued.distance, (at - game.camera.getEye()).length());
    }
}

TEST_F(InteractionHelperTest, TheClockRunsWithTheFramesOfAMovingWorld) {
    int64_t counter = 0;
    platform::setPerformanceCounterSource([&counter] { return counter; });
    engine.timer.init();
    game.interactionHelper.time = 1.0f;
    counter += platform::queryPerformanceFrequency() / 4;
    engine.timer.update();
    game.interactionHelper.beginFrame();
    platform::setPerformanceCounterSource(nullptr);
    EXPECT_FLOAT_EQ(game.interactionHelper.time, 1.25f);
    EXPECT_EQ(game.interactionHelper.nearestDistance, InteractionHelper::kNoDistance);
}

TEST_F(InteractionHelperTest, TheInteractionKeyActsWhileTheGameIsPlayed) {
    const struct {
        int state;
        unsigned char key;
        bool activated;
    } cases[] = {
        {GameState::Running, 'e', true},     {GameState::Running, 'E', true},
        {GameState::Won, 'e', true},         {GameState::Paused, 'e', false},
        {GameState::StartText, 'e', false},  {GameState::Help, 'E', false},
        {GameState::QuitDialog, 'e', false}, {GameState::Running, 'f', false},
    };
    for (const auto& c : cases) {
        SetUp();
        Target target("box.qtz", 1.0f, 0.0f, 0.0f);
        frame({&target});
        game.stateManager.state = c.state;
        engine.inputState.onKeyDown(c.key);
        engine.inputState.onKeyUp(c.key);
        EXPECT_EQ(target.activations, c.activated ? 1 : 0) << c.state << " " << c.key;
    }
    engine.inputState.clear();
}

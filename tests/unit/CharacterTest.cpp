/*
 * Checks ball and NPC behaviour through static helpers and small objects, with no physics scene.
 * The heading and placement tests drive CharacterEntity directly. The NPC tests reset
 * RandomGenerator before each decision, then read the next draw to learn how many draws that
 * decision used. The Prince tests build a fresh InputState per case and hand it, with fixed camera
 * axes, to pushDirection. RandomGenerator is the only shared state, and every NPC test resets it
 * before it draws.
 */
#include <gtest/gtest.h>  // GoogleTest

#include "engine/InputState.h"        // held keys for the ball
#include "engine/RandomGenerator.h"   // the draws of random steps
#include "engine/StringUtility.h"     // placements
#include "game/entities/NPCEntity.h"  // NPC modes and headings
#include "game/entities/Prince.h"     // the ball's keys

namespace {

// Each axis is checked on its own with an absolute tolerance, so a failure names the component
// that is off.
void expectVector(const Vector3& v, float x, float y, float z, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

}  // namespace

TEST(CharacterTest, HeadingFollowsTheVelocityWithTheGamesPi) {
    const struct {
        Vector3 velocity;
        float heading;
    } cases[] = {
        {Vector3(3, 0, 0), 0.0f},
        {Vector3(-3, 0, 0), 180.0053f},  // pi x 180 / 3.1415
        {Vector3(0, 0, 2), -90.0027f},
        {Vector3(0, 0, -2), 90.0027f},
        {Vector3(0, -5, 0), 90.0027f},    // falling straight down: acos(0)
        {Vector3(0.05f, 0, 0.05f), 42.0f},  // too slow: the heading stays
        {Vector3(0.1f, 0, 0), 42.0f},     // exactly 0.1 is not faster
    };
    // The 42 is the previous heading, returned unchanged unless the speed is above 0.1. (0,0,2)
    // gives -90 scaled by pi / 3.1415, which is -90.0027.
    for (const auto& c : cases) {
        EXPECT_NEAR(CharacterEntity::headingOf(c.velocity, 42.0f), c.heading, 1e-3)
            << c.velocity.x << ", " << c.velocity.y << ", " << c.velocity.z;
    }
}

TEST(CharacterTest, EveryPlacementIsRaisedByHalfAUnit) {
    CharacterEntity character;
    Matrix placement = StringUtility::parseTransform("tx=4,ty=3,tz=-2,ry=90");
    // The override adds half a unit to y, so ty=3 reads back as 3.5, while m[0] shows that the
    // rotation part is left as passed.
    character.setWorldMatrix(placement);
    expectVector(character.getPosition(), 4, 3.5f, -2);
    EXPECT_EQ(character.getWorldMatrix().m[0], placement.m[0]);
    // setTransform goes through the same override.
    character.setTransform(1, 2, 3, 0, 0, 0);
    expectVector(character.getPosition(), 1, 2.5f, 3);
}

TEST(NpcModeTest, EachModeDecidesItsPushAndItsDraws) {
    const Vector3 self(10, 0, 10);
    const float force = 200.0f;
    const struct {
        const char* mode;
        Vector3 player;
        bool hasBall;
        Vector3 ball;
        bool pushed;
        Vector3 direction;  // when pushed towards a target
        float strength;
        float maxSpeed;
        int draws;  // made by this decision
    } cases[] = {
        {"SCHWARM", Vector3(110.5f, 0, 10), false, Vector3(0, 0, 0), false, Vector3(0, 0, 0), 0, 0,
         0},
        {"SCHWARM", Vector3(60, 0, 10), false, Vector3(0, 0, 0), true, Vector3(1, 0, 0), 30, 100, 0},
        {"SCHWARM", Vector3(10, 30, 50), false, Vector3(0, 0, 0), true,
         Vector3(0, 0.6f, 0.8f), 30, 100, 0},  // heights count
        {"PLAYER", Vector3(0, 0, 0), true, Vector3(10, 0, 18.1f), true, Vector3(0, 0, 1), 30, 100,
         0},
        {"PLAYER", Vector3(0, 0, 0), false, Vector3(0, 0, 0), false, Vector3(0, 0, 0), 0, 0, 0},
        {"STATIC", Vector3(11, 0, 10), false, Vector3(0, 0, 0), false, Vector3(0, 0, 0), 0, 0, 0},
        {"random", Vector3(11, 0, 10), false, Vector3(0, 0, 0), false, Vector3(0, 0, 0), 0, 0, 0},
        {"", Vector3(11, 0, 10), false, Vector3(0, 0, 0), false, Vector3(0, 0, 0), 0, 0, 0},
        // Random steps: the first draw, 41, misses a chance of 20 and of 40.
        {"RANDOM", Vector3(0, 0, 0), false, Vector3(0, 0, 0), false, Vector3(0, 0, 0), 0, 0, 1},
        {"SCHWARM", Vector3(11, 0, 10), false, Vector3(0, 0, 0), false, Vector3(0, 0, 0), 0, 0, 1},
        {"PLAYER", Vector3(0, 0, 0), true, Vector3(10, 0, 18), false, Vector3(0, 0, 0), 0, 0, 1},
    };
    for (const auto& c : cases) {
        // The reset makes each case count its draws from the start of the sequence.
        RandomGenerator::reset();
        NPCEntity::Push push;
        const bool pushed =
            NPCEntity::choosePush(c.mode, self, c.player, c.hasBall ? &c.ball : nullptr, force, push);
        EXPECT_EQ(pushed, c.pushed) << c.mode << " " << c.player.x;
        if (pushed) {
            expectVector(push.direction, c.direction.x, c.direction.y, c.direction.z);
            EXPECT_FLOAT_EQ(push.strength, c.strength);
            EXPECT_FLOAT_EQ(push.maxSpeed, c.maxSpeed);
        }
        // A decision that drew nothing leaves 41 as the next draw; one that drew once leaves
        // 18467. For example, SCHWARM with the player one unit away draws once, while at 100.5
        // units it neither pushes nor draws.
        const int firstDraws[] = {41, 18467};
        EXPECT_EQ(RandomGenerator::next(), firstDraws[c.draws]) << c.mode << " draws";
    }
}

TEST(NpcModeTest, ARandomStepPushesHalfTheForceInADrawnDirection) {
    // Draws 41, 18467 and 6334 miss (mod 100: 41, 67, 34); 26500 hits (0)
    // and 19169 mod 360 = 89 turns (1, 0, 0) by 89 degrees about y.
    RandomGenerator::reset();
    NPCEntity::Push push;
    int frames = 0;
    // The loop counts the calls that returned false. Three misses and a hit on the fourth call
    // give 3.
    while (!NPCEntity::choosePush("RANDOM", Vector3(0, 0, 0), Vector3(0, 0, 0), nullptr, 200.0f,
                                  push)) {
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    Matrix turn;
    // The expected direction comes from the same setRotationY, so it carries the game's pi just as
    // the push does.
    turn.setRotationY(89.0f);
    const Vector3 expected = turn.transformPoint(Vector3(1, 0, 0));
    expectVector(push.direction, expected.x, expected.y, expected.z);
    EXPECT_FLOAT_EQ(push.strength, 100.0f);
    EXPECT_FLOAT_EQ(push.maxSpeed, 1000.0f);
    // 15724 follows 19169, so the hit used exactly two draws: one for the chance and one for the
    // angle.
    EXPECT_EQ(RandomGenerator::next(), 15724);
}

TEST(PrinceTest, KeysPushRelativeToTheCamera) {
    const Vector3 forward(0, 0, 1);
    const Vector3 side(1, 0, 0);  // up x forward
    const float diagonal = 0.70710678f;
    const struct {
        const char* held;
        Vector3 direction;
    } cases[] = {
        {"w", Vector3(0, 0, 1)},         {"s", Vector3(0, 0, -1)},
        {"a", Vector3(1, 0, 0)},         {"d", Vector3(-1, 0, 0)},
        {"ws", Vector3(0, 0, 1)},        {"ad", Vector3(1, 0, 0)},
        {"wd", Vector3(-diagonal, 0, diagonal)},
        {"sa", Vector3(diagonal, 0, -diagonal)},
        {"", Vector3(0, 0, 0)},          {"WAq", Vector3(0, 0, 0)},  // capitals are other keys
    };
    for (const auto& c : cases) {
        InputState keys;
        keys.clear();
        for (const char* key = c.held; *key != '\0'; ++key) {
            keys.onKeyDown(static_cast<unsigned char>(*key));
        }
        // Within a held pair, w wins over s and a wins over d instead of cancelling. A diagonal is
        // scaled to length 1, so each part is about 0.7071.
        const Vector3 direction = Prince::pushDirection(forward, side, keys);
        expectVector(direction, c.direction.x, c.direction.y, c.direction.z);
    }
    // A tilted forward still pushes flat and at full length.
    InputState keys;
    keys.clear();
    keys.onKeyDown('w');
    // The y of the tilted forward (0, 0.6, 0.8) is dropped and the rest brought back to length 1,
    // which gives (0, 0, 1).
    expectVector(Prince::pushDirection(Vector3(0, 0.6f, 0.8f), side, keys), 0, 0, 1);
}

TEST(PrinceTest, KeysAreHeldGivenUpOrUnknown) {
    Prince prince;
    EXPECT_EQ(prince.hasKey("Schluessel"), 0);
    prince.addKey("Schluessel");
    // hasKey is case-sensitive: the lower-case name is a different key.
    EXPECT_EQ(prince.hasKey("Schluessel"), 1);
    EXPECT_EQ(prince.hasKey("schluessel"), 0);
    prince.removeKey("Schluessel");
    EXPECT_EQ(prince.hasKey("Schluessel"), 0);
    // Removing a key keeps its entry with the value 0, and removing an unknown key creates one at
    // 0.
    EXPECT_EQ(prince.keys.count("Schluessel"), 1u);
    prince.removeKey("never held");
    EXPECT_EQ(prince.keys.at("never held"), 0);
}

TEST(PrinceTest, WithoutAnActorTheBallStaysPut) {
    Prince prince;  // no physics scene: no actor
    Matrix below;
    below.setTranslation(1, -5, 2);
    prince.setWorldMatrix(below);
    prince.setSavePoint();
    // With no actor, update, brake and respawn leave the matrix alone.
    prince.update();
    prince.brake();
    prince.respawn();
    EXPECT_EQ(prince.getActor(), nullptr);
    // The position is the translation -5 raised by half a unit, while the save point keeps the -5
    // as it was set.
    EXPECT_FLOAT_EQ(prince.getPosition().y, -4.5f);
    EXPECT_FLOAT_EQ(prince.savePoint.getTranslation().y, -5.0f);
}

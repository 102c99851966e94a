// A ball left at rest where the shipped level asks the player to stop stays
// there: at every stop of the way, along the paths by the river, across
// them to the water's edge, where a player stops too, on the pontoon and
// the jetty, on the quay and in the yard. Each place gets ten seconds of
// game time, updated without drawing, at each frame rate players meet.
#include <gtest/gtest.h>  // GoogleTest

#include <string>  // place names
#include <vector>  // the places

#include "LevelStops.h"        // where the way stops
#include "PlayerFrameRates.h"  // the rates players meet
#include "ScenarioGame.h"      // the driven game
#include "engine/Engine.h"     // the ray down to the ground
#include "engine/Model.h"      // the landing stages' extent
#include "game/Game.h"         // the ball, the entities, the water

namespace {

struct Place {
    std::string name;
    float x;
    float z;
};

// Where the river's paths lie, along z, and the stretch of x they run along
// on either side of the bridge.
const float kNorthPath = -560.9f;
const float kSouthPath = -595.3f;
const float kPathXs[] = {300.0f, 350.0f, 400.0f, 450.0f, 490.0f, 540.0f};

// Points every unit along the middle of a landing stage's deck, kept clear
// of its sill at the ferry's end (+z in the model) and of its board at the
// other. The stage's extent comes from its model, as shipped.
std::vector<Place> alongStage(const std::string& name) {
    std::vector<Place> places;
    BaseEntity* stage = game.entityManager.getEntity(name);
    if (stage == nullptr || stage->getModel() == nullptr) {
        ADD_FAILURE() << "no " << name;
        return places;
    }
    const BoundingVolume* bounds = stage->getModel()->getBoundingVolume();
    const float ferryEnd = bounds->max.z - 1.8f;
    const float farEnd = bounds->min.z + 0.7f;
    for (float along = farEnd; along <= ferryEnd; along += 1.0f) {
        const Vector3 point = stage->getWorldMatrix().transformPoint(Vector3(0, 0, along));
        places.push_back({name + " " + std::to_string(along), point.x, point.z});
    }
    return places;
}

// Points every half unit from the middle of a path towards the river, as
// far as the ground lies above the water under the whole ball.
std::vector<Place> acrossPath(const char* path, float x, float middle, float towardsRiver) {
    const float kBallRadius = 0.5f;
    std::vector<Place> places;
    for (float along = 0.0f; along < 5.0f; along += 0.5f) {
        const float z = middle + towardsRiver * along;
        const float riverSide = z + towardsRiver * kBallRadius;
        const Vector3 ground = engine.physicEngine.raycast(Vector3(x, 100.0f, riverSide), Vector3(0, -1, 0));
        if (ground.y < game.water.waterHeight + 0.05f) {
            break;
        }
        places.push_back({std::string(path) + " at " + std::to_string(x) + ", " + std::to_string(along) +
                              " towards the river",
                          x, z});
    }
    return places;
}

std::vector<Place> restingPlaces() {
    std::vector<Place> places;
    for (const LevelStops::Stop& stop : LevelStops::all()) {
        places.push_back({stop.name, stop.x, stop.z});
    }
    for (const float x : kPathXs) {
        for (const Place& place : acrossPath("the north path", x, kNorthPath, -1.0f)) {
            places.push_back(place);
        }
        for (const Place& place : acrossPath("the south path", x, kSouthPath, 1.0f)) {
            places.push_back(place);
        }
    }
    for (const char* stage : {"Ponton", "Steg"}) {
        for (const Place& place : alongStage(stage)) {
            places.push_back(place);
        }
    }
    places.push_back({"the quay", 350.0f, -554.0f});
    places.push_back({"the quay by its wall", 450.0f, -555.3f});
    places.push_back({"the middle of the yard", 426.0f, -374.5f});
    return places;
}

float groundDistance(Vector3 a, const Vector3& b) {
    a = a - b;
    a.y = 0.0f;
    return a.length();
}

class LevelRestTest : public PlayerFrameRates {};

}  // namespace

TEST_P(LevelRestTest, ABallLeftAtRestWhereTheWayStopsStaysThere) {
    // The goal has been scored, as it has by the time the way reaches the
    // lever: the fan no longer blows there.
    game.prince.addKey("Torschuss");
    for (const Place& place : restingPlaces()) {
        ScenarioGame::placeBall(place.x, place.z);
        ScenarioGame::playWithoutDrawing(1.0 / ScenarioGame::kFramesPerSecond);
        const Vector3 left = ScenarioGame::ballPosition();
        ScenarioGame::playWithoutDrawing(10.0);
        const Vector3 after = ScenarioGame::ballPosition();
        EXPECT_LT(groundDistance(after, left), 0.5f)
            << place.name << ": from " << left.x << ", " << left.z << " to " << after.x << ", " << after.z;
        EXPECT_GT(after.y, game.water.waterHeight) << place.name << ": out of the water";
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerFrameRates, LevelRestTest, testing::ValuesIn(PlayerFrameRates::allRates()),
                         PlayerFrameRates::name);

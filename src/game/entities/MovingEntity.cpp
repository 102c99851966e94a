#include "game/entities/MovingEntity.h"

#include <algorithm>  // std::min, std::max
#include <cmath>      // std::fmod, std::isfinite

#include "engine/Engine.h"  // the frame time and the transform text
#include "game/Game.h"      // the player

namespace {

const char kZigZag[] = "ZIG_ZAG";

// A time column as the entity takes it, without a log line: the line is
// judged before the entity reads and reports its columns.
float readTime(const std::string& column) {
    return static_cast<float>(StringUtility::leadingDouble(column.c_str()));
}

}  // namespace

MovingEntity::MovingEntity(std::string line) {
    std::vector<std::string> columns;
    StringUtility::split(line, columns, "\t");
    setName(columns[0]);
    setModel(columns[1]);
    baseMatrix = StringUtility::parseTransform(columns[3]);
    setWorldMatrix(baseMatrix);
    createPhysics(columns[1], columns[2]);
    // A dynamic actor would fall, or be knocked about, between the moves.
    if (actor != nullptr) {
        actor->makeKinematic();
    }
    glideTime = static_cast<float>(numberColumn(columns[5], "the glide seconds"));
    standTime = static_cast<float>(numberColumn(columns[6], "the stand seconds"));
    timer = static_cast<float>(numberColumn(columns[7], "the start second"));
    for (size_t i = kFirstWaypointColumn; i < columns.size(); ++i) {
        waypoints.push_back(StringUtility::parseTransform(columns[i]));
    }
    if (columns[4] == kZigZag) {
        // The way back, without standing twice at either end.
        for (int i = static_cast<int>(waypoints.size()) - 2; i >= 1; --i) {
            waypoints.push_back(waypoints[i]);
        }
    }
}

std::string MovingEntity::lineFault(const std::vector<std::string>& columns) {
    const float glide = readTime(columns[5]);
    const float stand = readTime(columns[6]);
    const float start = readTime(columns[7]);
    if (!std::isfinite(glide) || !std::isfinite(stand) || !std::isfinite(start)) {
        return "needs finite glide, stand and start times";
    }
    if (glide <= 0.0f) {
        return "needs a glide time above 0";
    }
    // A negative stand would end each stand before it began and snap the
    // entity back to its first waypoint.
    if (stand < 0.0f) {
        return "needs a stand time of 0 or more";
    }
    return "";
}

void MovingEntity::update() {
    advance(engine.timer.getFrameTime());
    const Vector3 toPlayer = game.prince.getPosition() - getPosition();
    if (toPlayer.length() > kActiveDistance) {
        return;
    }
    const Matrix from = getWorldMatrix();
    setWorldMatrix(duePlacement());
    if (actor != nullptr) {
        carryPlayer(from, getWorldMatrix());
    }
}

void MovingEntity::advance(double seconds) {
    timer = static_cast<float>(timer + seconds);
    // Every full round of glides and stands ends where it began; dropping
    // whole rounds first bounds the loop below whatever the times are.
    const float round = static_cast<float>(waypoints.size()) * (glideTime + standTime);
    if (timer > round) {
        timer = std::fmod(timer, round);
    }
    const int count = static_cast<int>(waypoints.size());
    float limit = phase == 0 ? glideTime : standTime;
    while (limit < timer) {
        timer -= limit;
        phase = 1 - phase;
        if (phase == 1) {
            fromIndex = (fromIndex + 1) % count;
            toIndex = (toIndex + 1) % count;
        }
        limit = phase == 0 ? glideTime : standTime;
    }
}

Matrix MovingEntity::duePlacement() const {
    if (phase == 1) {
        return baseMatrix.multiply(waypoints[fromIndex]);
    }
    // A negative start time waits at the first waypoint until its clock
    // reaches 0, instead of starting off the way before it.
    const float t = std::min(std::max(timer / glideTime, 0.0f), 1.0f);
    const Matrix blend = waypoints[fromIndex]
                             .multiplyScalar(1.0f - t)
                             .add(waypoints[toIndex].multiplyScalar(t));
    return baseMatrix.multiply(blend);
}

bool MovingEntity::carries(const Matrix& placement, const Vector3& ball) const {
    if (model == nullptr) {
        return false;
    }
    Matrix toLocal = placement;
    toLocal.invert();
    const Vector3 p = toLocal.transformPoint(ball);
    const BoundingVolume* bounds = model->getBoundingVolume();
    return bounds->min.x <= p.x && p.x <= bounds->max.x && bounds->min.z <= p.z &&
           p.z <= bounds->max.z && bounds->min.y <= p.y && p.y <= bounds->max.y + kRidingHeight;
}

void MovingEntity::carryPlayer(const Matrix& from, const Matrix& to) {
    Prince& player = game.prince;
    if (player.getActor() == nullptr || !carries(from, player.getPosition())) {
        return;
    }
    Matrix undo = from;
    undo.invert();
    Matrix carried = to.multiply(undo).multiply(player.getWorldMatrix());
    // The player's setter lifts what it is given by that much.
    const Vector3 at = carried.getTranslation();
    carried.setTranslation(at.x, at.y - CharacterEntity::kLift, at.z);
    player.setWorldMatrix(carried);
}

#include "CameraWatch.h"

#include "ScenarioGame.h"                // frames
#include "game/Game.h"                   // the camera, the ball, the entities
#include "game/entities/NPCEntity.h"     // the characters

namespace {

// The nearest character whose middle lies within a unit of the segment from
// the ball to where the eye would be without obstruction; empty when none.
std::string characterOnRay(const Vector3& ball) {
    const Camera& camera = game.camera;
    Vector3 toEye = camera.getEye() - camera.getTarget();
    if (toEye.length() < 1e-4f) {
        return "";
    }
    toEye.normalize();
    std::string nearest;
    float nearestAlong = camera.desiredDistance;
    for (const auto& [name, entity] : game.entityManager.entities) {
        if (dynamic_cast<NPCEntity*>(entity) == nullptr) {
            continue;
        }
        const Vector3 offset = entity->getPosition() - ball;
        const float along = offset.dot(toEye);
        const float across = (offset - toEye * along).length();
        if (along > 0.0f && along < nearestAlong && across < 1.0f) {
            nearest = name;
            nearestAlong = along;
        }
    }
    return nearest;
}

}  // namespace

bool CameraWatch::Area::contains(const Vector3& point) const {
    return point.x >= x0 && point.x <= x1 && point.z >= z0 && point.z <= z1;
}

CameraWatch::~CameraWatch() {
    if (observer != 0) {
        ScenarioGame::stopEveryFrame(observer);
    }
}

void CameraWatch::start() {
    if (observer == 0) {
        observer = ScenarioGame::onEveryFrame([this] { record(); });
    }
}

void CameraWatch::record() {
    const Camera& camera = game.camera;
    const Vector3 ball = ScenarioGame::ballPosition();
    const bool close = camera.distance < camera.desiredDistance / 3.0f;
    samples.push_back({camera.distance, camera.desiredDistance, ball,
                       close ? characterOnRay(ball) : std::string()});
}

float CameraWatch::clearShareOfFullTurn() {
    // Degrees per frame: a pixel of the mouse is a degree.
    const int kStep = 5;
    const int frames = 360 / kStep;
    int clear = 0;
    for (int frame = 0; frame < frames; ++frame) {
        ScenarioGame::moveMouse(kStep);
        ScenarioGame::playWithoutDrawing(1.0 / ScenarioGame::kFramesPerSecond);
        const Camera& camera = game.camera;
        clear += camera.distance > camera.desiredDistance / 3.0f ? 1 : 0;
    }
    return static_cast<float>(clear) / static_cast<float>(frames);
}

CameraWatch::Stretch CameraWatch::longestCloseStretch(const std::vector<Area>& byDesign) const {
    Stretch longest;
    size_t runStart = 0;
    size_t runLength = 0;
    const auto exempt = [&byDesign](const Vector3& ball) {
        for (const Area& area : byDesign) {
            if (area.contains(ball)) {
                return true;
            }
        }
        return false;
    };
    for (size_t i = 0; i < samples.size(); ++i) {
        const Sample& sample = samples[i];
        if (sample.distance < sample.desired / 3.0f && !exempt(sample.ball)) {
            runStart = runLength == 0 ? i : runStart;
            ++runLength;
            const double seconds = static_cast<double>(runLength) / ScenarioGame::kFramesPerSecond;
            if (seconds > longest.seconds) {
                longest.seconds = seconds;
                longest.ballAtStart = samples[runStart].ball;
                longest.nearestCharacter = samples[runStart].character;
            }
        } else {
            runLength = 0;
        }
    }
    return longest;
}

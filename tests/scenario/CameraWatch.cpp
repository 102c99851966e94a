/*
 * Samples the camera once per frame through a harness observer, and the static probes turn the
 * camera with the mouse over played frames to count the frames in which the eye stays clear. Each
 * sample holds the eye's distance, the chosen distance and the ball's place. It also holds the
 * nearest character on the eye's ray when the eye is pulled within a third of the chosen distance.
 * longestCloseStretch scans these samples for the longest run of such frames outside the exempt
 * areas. Sampling begins only after start, and the destructor unregisters the observer.
 */
#include "CameraWatch.h"

#include "ScenarioGame.h"                // frames
#include "engine/Engine.h"               // the ray from the ball to the eye
#include "game/Game.h"                   // the camera, the ball, the entities
#include "game/entities/NPCEntity.h"     // the characters

namespace {

// The nearest character whose middle lies within a unit of the segment from
// the ball to where the eye would be without obstruction; empty when none.
std::string characterOnRay(const Vector3& ball) {
    const Camera& camera = game.camera;
    Vector3 toEye = camera.getEye() - camera.getTarget();
    // An eye on top of its target gives no direction to normalize, so no character is reported.
    if (toEye.length() < 1e-4f) {
        return "";
    }
    toEye.normalize();
    std::string nearest;
    // Only characters nearer than the chosen distance along the ray count, and the limit shrinks
    // to each nearer one found.
    float nearestAlong = camera.desiredDistance;
    for (const auto& [name, entity] : game.entityManager.entities) {
        if (dynamic_cast<NPCEntity*>(entity) == nullptr) {
            continue;
        }
        const Vector3 offset = entity->getPosition() - ball;
        const float along = offset.dot(toEye);
        // This is the distance from the ray: offset (3, 0, 4) with toEye (0, 0, 1) gives along 4
        // and across 3, so that character is skipped.
        const float across = (offset - toEye * along).length();
        if (along > 0.0f && along < nearestAlong && across < 1.0f) {
            nearest = name;
            nearestAlong = along;
        }
    }
    return nearest;
}

// Whether the eye of the camera's last update stands more than a third of
// its chosen distance from the ball, with nothing between them.
bool eyeSeesTheBall() {
    const Camera& camera = game.camera;
    // A pulled-in eye counts as not seeing the ball even when nothing stands between them.
    if (camera.distance <= camera.desiredDistance / 3.0f) {
        return false;
    }
    const Vector3 ball = ScenarioGame::ballPosition();
    Vector3 towardsEye = camera.eyeRotation.transformPoint(camera.baseDirection);
    towardsEye.normalize();
    Vector3 hit(0, 0, 0);
    // The ray starts kBallClearance out along towardsEye, and the comparison below subtracts the
    // same amount so both lengths are measured from that start.
    const Vector3 from = ball + towardsEye * Camera::kBallClearance;
    if (!engine.physicEngine.raycastHit(from, towardsEye, hit)) {
        return true;
    }
    // A hit at or beyond the eye's distance, less 0.05 of tolerance, does not block the view.
    return (hit - from).length() >= camera.distance - Camera::kBallClearance - 0.05f;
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
    // A second start keeps the existing observer, so frames are never sampled twice.
    if (observer == 0) {
        observer = ScenarioGame::onEveryFrame([this] { record(); });
    }
}

void CameraWatch::record() {
    const Camera& camera = game.camera;
    const Vector3 ball = ScenarioGame::ballPosition();
    // The character search runs only on close frames; other samples get an empty name.
    const bool close = camera.distance < camera.desiredDistance / 3.0f;
    samples.push_back({camera.distance, camera.desiredDistance, ball,
                       close ? characterOnRay(ball) : std::string()});
}

float CameraWatch::clearShareOfFullTurn() {
    // Degrees per frame: a pixel of the mouse is a degree.
    const int kStep = 5;
    // 72 frames of 5 pixels make one full turn.
    const int frames = 360 / kStep;
    int clear = 0;
    for (int frame = 0; frame < frames; ++frame) {
        ScenarioGame::moveMouse(kStep);
        ScenarioGame::playWithoutDrawing(1.0 / ScenarioGame::kFramesPerSecond);
        const Camera& camera = game.camera;
        // The comparison is strict, so an eye at exactly a third of its distance is not clear.
        clear += camera.distance > camera.desiredDistance / 3.0f ? 1 : 0;
    }
    return static_cast<float>(clear) / static_cast<float>(frames);
}

float CameraWatch::clearShareOfSweep(float x, float z) {
    // Seven pitches with 72 steps each give 504 samples in all.
    const float pitches[] = {-75.0f, -50.0f, -20.0f, 0.0f, 10.0f, 25.0f, Camera::kGamePitchLimit};
    const int kStep = 5;
    int clear = 0;
    int all = 0;
    ScenarioGame::placeBall(x, z);
    // One frame is played so the ball settles before its place is held.
    ScenarioGame::playWithoutDrawing(1.0 / ScenarioGame::kFramesPerSecond);
    const Vector3 held = ScenarioGame::ballPosition();
    for (const float pitch : pitches) {
        game.camera.pitch = pitch;
        game.camera.updateRotation();
        for (int turned = 0; turned < 360; turned += kStep) {
            ScenarioGame::moveMouse(kStep);
            // The ball is put back every frame so that it stays in place throughout the sweep.
            ScenarioGame::putBallAt(held);
            ScenarioGame::playWithoutDrawing(1.0 / ScenarioGame::kFramesPerSecond);
            clear += eyeSeesTheBall() ? 1 : 0;
            ++all;
        }
    }
    // The pitch is left at -20 whatever it was before the sweep.
    game.camera.pitch = -20.0f;
    game.camera.updateRotation();
    return static_cast<float>(clear) / static_cast<float>(all);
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
            // Only a strictly longer run replaces the record, so the earliest of equal runs wins;
            // at 30 frames a second, 90 close frames give 3.0 seconds.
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

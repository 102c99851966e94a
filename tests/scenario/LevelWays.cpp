#include "LevelWays.h"

#include <algorithm>  // std::clamp
#include <cmath>      // std::fabs

#include "game/Game.h"                 // where the garden stands
#include "game/entities/BaseEntity.h"  // the garden's walls

namespace {

// What a player sees of the garden, from its middle: its walls' inner and
// outer faces, the gateway in the east wall with the ramp outside it, the
// open gate's free end, and the goal's mouth in the west wall.
const float kGardenInside = 5.5f;
const float kWallOutside = 5.9f;
const float kGatewayHalf = 2.0f;
const float kRampFoot = 9.2f;
const float kLeafEnd = 1.7f;
const float kGoalMouth = 3.7f;
const float kGoalHalf = 2.5f;

// The way a player takes in and around the walled garden: through its
// gateway, round its walls and round the open gate's leaf, which lies
// along the south side of the gateway into the garden, and out of its goal
// by the mouth.
ClumsyPlayer::Way gardenWayFrom(const Vector3& middle) {
    return [middle](const Vector3& ball, const Vector3& target) {
        const Vector3 b = ball - middle;
        const Vector3 t = target - middle;
        const auto inside = [](const Vector3& p) {
            return std::fabs(p.x) < kWallOutside && std::fabs(p.z) < kWallOutside;
        };
        const Vector3 inGateway = middle + Vector3(kGardenInside - 1.5f, 0.0f, 0.0f);
        const Vector3 beforeGateway = middle + Vector3(kRampFoot, 0.0f, 0.0f);
        // The gateway lies north of the leaf's line.
        const bool ballBelowLeaf = b.z < -kGatewayHalf;
        const bool targetBelowLeaf = inside(t) && t.z < -kGatewayHalf;
        if (inside(b) && b.x > kLeafEnd - 0.5f && ballBelowLeaf != targetBelowLeaf) {
            // Round the leaf's free end.
            return middle + Vector3(kLeafEnd - 0.8f, 0.0f, ballBelowLeaf ? -kGatewayHalf - 0.6f : -kGatewayHalf + 0.6f);
        }
        if (inside(b) && !inside(t)) {
            const bool lined = b.x > kGardenInside - 2.0f && std::fabs(b.z) < kGatewayHalf - 0.8f;
            return lined ? beforeGateway : inGateway;
        }
        if (!inside(b) && inside(t)) {
            if (b.x < kWallOutside) {
                // Round the wall to the east side first.
                const float side = b.z >= 0.0f ? 1.0f : -1.0f;
                return middle + Vector3(kRampFoot, 0.0f, side * (kWallOutside + 1.5f));
            }
            const bool lined = std::fabs(b.z) < kGatewayHalf - 0.8f;
            return lined ? inGateway : beforeGateway;
        }
        const bool inGoal = b.x < -kGoalMouth && std::fabs(b.z) < kGoalHalf;
        if (inGoal && t.x > -kGoalMouth) {
            return middle + Vector3(-kGoalMouth + 1.5f, 0.0f, std::clamp(b.z, -1.5f, 1.5f));
        }
        return target;
    };
}

}  // namespace

ClumsyPlayer::Way LevelWays::garden() {
    BaseEntity* walls = game.entityManager.getEntity("Garten");
    return gardenWayFrom(walls != nullptr ? walls->getPosition() : Vector3(0, 0, 0));
}

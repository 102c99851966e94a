#ifndef TESTS_LEVELSTOPS_H
#define TESTS_LEVELSTOPS_H

#include <vector>  // all stops

#include "engine/Vector3.h"  // points on the ground

// The places of the shipped level where the way asks the player to stop
// and act, as the route test plays it, on the ground (x, z). The tests that
// play the way, look round at its stops and leave the ball at rest there
// share them. The ferry, which moves, is not among them.
class LevelStops {
public:
    struct Stop {
        const char* name;
        float x;
        float z;
    };

    static constexpr Stop kLantern{"by the lantern", 405.5f, -394.0f};
    static constexpr Stop kShedDoor{"at the shed's door", 407.8f, -396.0f};
    static constexpr Stop kShedDoorway{"in the shed's doorway", 409.4f, -395.3f};
    static constexpr Stop kGardenGate{"at the walled garden's gate", 403.7f, -380.0f};
    static constexpr Stop kFlowers{"at the flowers", 395.0f, -378.6f};
    static constexpr Stop kYardLever{"at the yard's lever", 419.5f, -380.5f};
    static constexpr Stop kYardTeleporter{"at the yard's teleporter", 425.0f, -374.5f};
    static constexpr Stop kPontoon{"on the pontoon", 418.75f, -568.5f};
    static constexpr Stop kSouthJetty{"on the south jetty", 418.75f, -592.5f};
    static constexpr Stop kRoseGate{"at the rose garden's gate", 419.5f, -604.3f};
    static constexpr Stop kPrincess{"at the princess", 421.3f, -612.0f};

    // Every stop above, in the order the way meets them.
    static const std::vector<Stop>& all();

    // A point on the ground, its height left at 0, and that of a stop.
    static Vector3 at(float x, float z);
    static Vector3 at(const Stop& stop);
};

#endif

/*
 * Lists the stops and turns a stop or a ground point into a Vector3 at height zero.
 */
#include "LevelStops.h"

const std::vector<LevelStops::Stop>& LevelStops::all() {
    // Built on the first call; every caller gets this same list.
    static const std::vector<Stop> stops = {kLantern,  kShedDoor,   kShedDoorway, kGardenGate,
                                            kFlowers,  kYardLever,  kYardTeleporter, kPontoon,
                                            kSouthJetty, kRoseGate, kPrincess};
    return stops;
}

Vector3 LevelStops::at(float x, float z) {
    return Vector3(x, 0.0f, z);
}

Vector3 LevelStops::at(const Stop& stop) {
    return at(stop.x, stop.z);
}

#include "LevelStops.h"

const std::vector<LevelStops::Stop>& LevelStops::all() {
    static const std::vector<Stop> stops = {kLantern,  kShedDoor,   kShedDoorway, kGardenGate,
                                            kFlowers,  kYardLever,  kYardTeleporter, kPontoon,
                                            kSouthJetty, kRoseGate, kPrincess};
    return stops;
}

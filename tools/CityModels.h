#ifndef TOOLS_CITYMODELS_H
#define TOOLS_CITYMODELS_H

#include <string>  // file names and bytes
#include <vector>  // the list of models

// The models of the city map in the game's binary model format: houses
// and rows of three houses, the church and the town hall, wall segments, towers and the gate, the quay's wall, street
// and square tiles, kerbs and steps, piles, the bridge and hedges. Each is
// one part on the city atlas ("stadt.png"), so that each piece is one draw
// call. A model's origin is the middle of its anchor cell on the ground;
// cells are 3.125 units wide. Houses face +z, their front on the cell's
// edge; wall segments run along x; joining pieces stand on the
// neighbouring cell with +x pointing to the cell they join, so the joint
// lies at x = 1.5625 (or 2.2097 between diagonal neighbours).
class CityModels {
public:
    static constexpr float kCell = 3.125f;

    // The file names under "data/models/".
    static std::vector<std::string> files();
    // The bytes of one model file; empty for an unknown name.
    static std::string make(const std::string& file);
};

#endif

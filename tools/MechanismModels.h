#ifndef TOOLS_MECHANISMMODELS_H
#define TOOLS_MECHANISMMODELS_H

#include <string>  // file names and bytes
#include <vector>  // the list of models

// The models of the world's mechanisms in the game's binary model format:
// the ferry that carries the ball over water and its landing stages (the
// pontoon and the jetty), a lever in its off and on positions, the
// teleporter's pad and the fan that pushes the ball. Sizes are in world
// units; each model stands on its origin, except the ferry and the landing
// stages, whose origin is the middle of the deck the ball rolls on.
class MechanismModels {
public:
    // The file names under "data/models/".
    static std::vector<std::string> files();
    // The bytes of one model file; empty for an unknown name.
    static std::string make(const std::string& file);
};

#endif

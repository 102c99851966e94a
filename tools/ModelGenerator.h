#ifndef TOOLS_MODELGENERATOR_H
#define TOOLS_MODELGENERATOR_H

#include <string>  // file names and bytes
#include <vector>  // the list of models

// The models of the world in the game's binary model format, built from
// parametric shapes: the balls of the player, the princess and the other
// characters, their bodies, the save-point marker, the interaction
// indicator, trees and scenery. Sizes are in world units (the balls have a
// radius of 0.5, as their physics spheres); a model's origin is the point
// on which it stands, a ball's its centre, and a body's the centre of the
// ball it rides on.
class ModelGenerator {
public:
    // The file names under "data/models/".
    static std::vector<std::string> files();
    // The bytes of one model file; empty for an unknown name.
    static std::string make(const std::string& file);
};

#endif

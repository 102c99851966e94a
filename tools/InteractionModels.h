#ifndef TOOLS_INTERACTIONMODELS_H
#define TOOLS_INTERACTIONMODELS_H

#include <string>  // file names and bytes
#include <vector>  // the list of models

// The models of the things the player acts on, in the game's binary model
// format: the walls of the walled garden and of the yard (also the pen's)
// with their gates, the shed with its door, and the collectables with their used-up forms (the key on its
// pedestal, the lantern on its post, the bucket of flowers). Sizes are in
// world units; a model's origin is the point on which it stands, a door's
// the foot of its hinge, with the leaf reaching along +x.
class InteractionModels {
public:
    // The file names under "data/models/".
    static std::vector<std::string> files();
    // The bytes of one model file; empty for an unknown name.
    static std::string make(const std::string& file);
};

#endif

#ifndef TOOLS_LEVELMODELS_H
#define TOOLS_LEVELMODELS_H

#include <string>  // file names and bytes
#include <vector>  // the list of models

// The models that the level adds to the city in the game's binary model
// format: a wing of the rose garden's gate, the barrier that closes the
// bridge and a football goal. Sizes are in world units; each stands on its
// origin.
class LevelModels {
public:
    // The file names under "data/models/".
    static std::vector<std::string> files();
    // The bytes of one model file; empty for an unknown name.
    static std::string make(const std::string& file);
};

#endif

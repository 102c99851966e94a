#ifndef TOOLS_MECHANISMMESSAGES_H
#define TOOLS_MECHANISMMESSAGES_H

#include <string>  // file names
#include <vector>  // the lists of files and pictures

#include "Bitmap.h"           // the pictures
#include "ScreenGenerator.h"  // their layout and fonts

// The message images of the mechanisms: a lever or a teleporter that
// refuses the player, the key for crossing the river by ferry, a goal
// scored with the football.
class MechanismMessages {
public:
    // The file names under "data/textures/", in the order of make.
    static std::vector<std::string> files();
    // Every line of text drawn is appended to drawnTexts when it is given.
    static std::vector<Bitmap> make(const ScreenGenerator& screens,
                                    std::vector<std::string>* drawnTexts = nullptr);
};

#endif

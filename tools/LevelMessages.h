#ifndef TOOLS_LEVELMESSAGES_H
#define TOOLS_LEVELMESSAGES_H

#include <string>  // file names
#include <vector>  // the lists of files and pictures

#include "Bitmap.h"           // the pictures
#include "ScreenGenerator.h"  // their layout and fonts

// The message images of the level's way to the princess: the rose garden's
// gate that wants flowers and the bridge that is closed.
class LevelMessages {
public:
    // The file names under "data/textures/", in the order of make.
    static std::vector<std::string> files();
    // Every line of text drawn is appended to drawnTexts when it is given.
    static std::vector<Bitmap> make(const ScreenGenerator& screens,
                                    std::vector<std::string>* drawnTexts = nullptr);
};

#endif

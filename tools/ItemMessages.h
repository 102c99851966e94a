#ifndef TOOLS_ITEMMESSAGES_H
#define TOOLS_ITEMMESSAGES_H

#include <string>  // file names
#include <vector>  // the lists of files and pictures

#include "Bitmap.h"           // the pictures
#include "ScreenGenerator.h"  // their layout and fonts

// The message images of the collectables and doors that the other message
// images do not cover: an item used up, the shed door refused to a player
// who carries the lantern, the flowers picked.
class ItemMessages {
public:
    // The file names under "data/textures/", in the order of make.
    static std::vector<std::string> files();
    // Every line of text drawn is appended to drawnTexts when it is given.
    static std::vector<Bitmap> make(const ScreenGenerator& screens,
                                    std::vector<std::string>* drawnTexts = nullptr);
};

#endif

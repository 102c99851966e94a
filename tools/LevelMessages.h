#ifndef TOOLS_LEVELMESSAGES_H
#define TOOLS_LEVELMESSAGES_H

#include <string>  // file names
#include <vector>  // the lists of files and pictures

#include "Bitmap.h"           // the pictures
#include "ScreenGenerator.h"  // their layout and fonts

// What the level says along the way to the princess: the message images of
// the rose garden's gate that wants flowers, the bridge that is closed and
// the signposts on the square, and the boards of the signposts' arms.
class LevelMessages {
public:
    // The file names under "data/textures/", in the order of make.
    static std::vector<std::string> files();
    // Every line of text drawn is appended to drawnTexts when it is given.
    static std::vector<Bitmap> make(const ScreenGenerator& screens,
                                    std::vector<std::string>* drawnTexts = nullptr);

    // The boards of the signposts' arms, likewise.
    static std::vector<std::string> signFiles();
    static std::vector<Bitmap> makeSigns(const ScreenGenerator& screens,
                                         std::vector<std::string>* drawnTexts = nullptr);
};

#endif

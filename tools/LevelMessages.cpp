/*
 * Holds two tables of level text: message pictures, each with a title and two lines, and signpost
 * boards, each with one name. Each table goes to ScreenGenerator both for its file names and for
 * drawing its pictures, so a list of names and its pictures come from the same entries.
 */
#include "LevelMessages.h"

namespace {

const std::vector<ScreenGenerator::MessageText> kMessages = {
    {"messages/rosentor_zu.png", "The rose garden", "The gardener lets in only",
     "those who bring the princess flowers."},
    {"messages/bruecke_gesperrt.png", "Bridge closed", "Take the ferry: the teleporter",
     "in the yard by the square leads to it."},
    {"messages/wegweiser_platz.png", "Signpost", "East: the shed, with the walled garden's key.",
     "North: the walled garden. North-east: the yard."},
    {"messages/wegweiser_schuppen.png", "Signpost", "The walled garden lies north of the square:",
     "its gate opens with the key from the shed."},
    {"messages/wegweiser_garten.png", "Signpost", "East: the groundsman's lever and his yard.",
     "His fan stops once the garden's football is in its goal."},
};

// These board files are the textures that the signpost arm models in LevelModels put on their
// faces, so a file renamed here must be renamed there too.
const std::vector<ScreenGenerator::SignText> kSigns = {
    {"schilder/schuppen.png", "Shed"},
    {"schilder/garten.png", "Walled garden"},
    {"schilder/hof.png", "Yard"},
    {"schilder/hebel.png", "Groundsman's lever"},
};

}  // namespace

std::vector<std::string> LevelMessages::files() {
    return ScreenGenerator::filesOf(kMessages);
}

std::vector<Bitmap> LevelMessages::make(const ScreenGenerator& screens,
                                        std::vector<std::string>* drawnTexts) {
    return screens.makeMessages(kMessages, drawnTexts);
}

// The boards keep a list of their own, apart from files().
std::vector<std::string> LevelMessages::signFiles() {
    return ScreenGenerator::filesOf(kSigns);
}

// Boards go through makeSigns, which takes one name per entry, not through makeMessages.
std::vector<Bitmap> LevelMessages::makeSigns(const ScreenGenerator& screens,
                                             std::vector<std::string>* drawnTexts) {
    return screens.makeSigns(kSigns, drawnTexts);
}

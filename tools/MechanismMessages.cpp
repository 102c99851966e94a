/*
 * Keeps the mechanisms' message texts in one table of file, title and two lines of text. The file
 * list and the drawn pictures are both taken from it through ScreenGenerator, one call each.
 */
#include "MechanismMessages.h"

namespace {

// Only the first entry has an empty second line. The file name is the name under which each
// picture is listed; the title and lines are what gets drawn on it.
const std::vector<ScreenGenerator::MessageText> kMessages = {
    {"messages/hebel_klemmt.png", "Stuck", "The lever will not move.", ""},
    {"messages/torhebel.png", "The groundsman's lever", "It opens his yard. His fan guards it",
     "until someone rolls the football into his goal."},
    {"messages/hoftor.png", "The yard's gate", "It has no lock and no handle:",
     "the groundsman's lever by the fan opens it."},
    {"messages/teleporter_aus.png", "Teleporter", "It only takes those who crossed the river.",
     "The ferry leaves from the north bank."},
    {"messages/ponton.png", "Pontoon", "The ferry calls here and waits a while at each bank.",
     "Whoever falls into the river is brought back here."},
    {"messages/faehrgast.png", "Ferry passenger", "You crossed the river by ferry.",
     "The teleporter on the jetty takes you up to the rose garden."},
    {"messages/tor.png", "Goal!", "The groundsman switches off the fan", "that guards his lever."},
    {"messages/fussball_zurueck.png", "Football", "It has rolled back to its place",
     "in the middle of the walled garden."},
};

}  // namespace

std::vector<std::string> MechanismMessages::files() {
    return ScreenGenerator::filesOf(kMessages);
}

// drawnTexts may be null, and the header's default passes null; when it is given, every line drawn
// is appended to it.
std::vector<Bitmap> MechanismMessages::make(const ScreenGenerator& screens,
                                            std::vector<std::string>* drawnTexts) {
    return screens.makeMessages(kMessages, drawnTexts);
}

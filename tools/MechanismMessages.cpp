#include "MechanismMessages.h"

namespace {

struct MessageText {
    const char* file;
    const char* heading;
    const char* first;
    const char* second;
};

const MessageText kMessages[] = {
    {"messages/hebel_klemmt.png", "Stuck", "The lever will not move.", ""},
    {"messages/teleporter_aus.png", "Teleporter", "It only takes those who crossed the river.",
     "The ferry leaves from the north bank."},
    {"messages/faehrgast.png", "Ferry passenger", "You crossed the river by ferry.",
     "The teleporter on the jetty takes you up to the rose garden."},
    {"messages/tor.png", "Goal!", "The groundsman switches off the fan", "that guards his lever."},
};

}  // namespace

std::vector<std::string> MechanismMessages::files() {
    std::vector<std::string> names;
    for (const MessageText& text : kMessages) {
        names.emplace_back(text.file);
    }
    return names;
}

std::vector<Bitmap> MechanismMessages::make(const ScreenGenerator& screens,
                                            std::vector<std::string>* drawnTexts) {
    std::vector<Bitmap> pictures;
    for (const MessageText& text : kMessages) {
        pictures.push_back(screens.makeMessage(text.heading, text.first, text.second, drawnTexts));
    }
    return pictures;
}

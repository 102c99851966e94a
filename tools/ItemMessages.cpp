#include "ItemMessages.h"

namespace {

struct MessageText {
    const char* file;
    const char* heading;
    const char* first;
    const char* second;
};

const MessageText kMessages[] = {
    {"messages/leer.png", "Empty", "There is nothing left to take here.", ""},
    {"messages/keine_laterne.png", "No open flames!", "There is hay in the shed.",
     "Hang the lantern back on its post first."},
    {"messages/blumen.png", "Flowers", "You picked a bunch of flowers.",
     "Someone will be glad of them."},
};

}  // namespace

std::vector<std::string> ItemMessages::files() {
    std::vector<std::string> names;
    for (const MessageText& text : kMessages) {
        names.emplace_back(text.file);
    }
    return names;
}

std::vector<Bitmap> ItemMessages::make(const ScreenGenerator& screens,
                                       std::vector<std::string>* drawnTexts) {
    std::vector<Bitmap> pictures;
    for (const MessageText& text : kMessages) {
        pictures.push_back(screens.makeMessage(text.heading, text.first, text.second, drawnTexts));
    }
    return pictures;
}

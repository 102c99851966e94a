/*
 * Keeps the item messages in one table of file, title and two lines of text; both the file list
 * and the drawn pictures are taken from that table through ScreenGenerator.
 */
#include "ItemMessages.h"

namespace {

// The first entry alone leaves its second line of text empty.
const std::vector<ScreenGenerator::MessageText> kMessages = {
    {"messages/leer.png", "Empty", "There is nothing left to take here.", ""},
    {"messages/keine_laterne.png", "No open flames!", "There is hay in the shed.",
     "Hang the lantern back on its post first."},
    {"messages/blumen.png", "Flowers", "You picked a bunch of flowers.",
     "Someone will be glad of them."},
};

}  // namespace

std::vector<std::string> ItemMessages::files() {
    return ScreenGenerator::filesOf(kMessages);
}

std::vector<Bitmap> ItemMessages::make(const ScreenGenerator& screens,
                                       std::vector<std::string>* drawnTexts) {
    return screens.makeMessages(kMessages, drawnTexts);
}

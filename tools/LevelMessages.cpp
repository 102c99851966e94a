#include "LevelMessages.h"

namespace {

struct MessageText {
    const char* file;
    const char* heading;
    const char* first;
    const char* second;
};

const MessageText kMessages[] = {
    {"messages/rosentor_zu.png", "The rose garden", "The gardener lets in only",
     "those who bring the princess flowers."},
    {"messages/bruecke_gesperrt.png", "Bridge closed", "Take the ferry: the teleporter",
     "in the yard by the square leads to it."},
};

}  // namespace

std::vector<std::string> LevelMessages::files() {
    std::vector<std::string> names;
    for (const MessageText& text : kMessages) {
        names.emplace_back(text.file);
    }
    return names;
}

std::vector<Bitmap> LevelMessages::make(const ScreenGenerator& screens,
                                        std::vector<std::string>* drawnTexts) {
    std::vector<Bitmap> pictures;
    for (const MessageText& text : kMessages) {
        pictures.push_back(screens.makeMessage(text.heading, text.first, text.second, drawnTexts));
    }
    return pictures;
}

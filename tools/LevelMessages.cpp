#include "LevelMessages.h"

namespace {

const std::vector<ScreenGenerator::MessageText> kMessages = {
    {"messages/rosentor_zu.png", "The rose garden", "The gardener lets in only",
     "those who bring the princess flowers."},
    {"messages/bruecke_gesperrt.png", "Bridge closed", "Take the ferry: the teleporter",
     "in the yard by the square leads to it."},
};

}  // namespace

std::vector<std::string> LevelMessages::files() {
    return ScreenGenerator::filesOf(kMessages);
}

std::vector<Bitmap> LevelMessages::make(const ScreenGenerator& screens,
                                        std::vector<std::string>* drawnTexts) {
    return screens.makeMessages(kMessages, drawnTexts);
}

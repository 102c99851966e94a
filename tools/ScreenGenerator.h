#ifndef TOOLS_SCREENGENERATOR_H
#define TOOLS_SCREENGENERATOR_H

#include <string>  // file names and font paths
#include <vector>  // the lists of pictures

#include "Bitmap.h"  // the pictures

// The full-window state screens and the message images, with their text
// drawn in the DejaVu fonts. Both kinds are stored at power-of-two sizes,
// so that the mipmap builder does not shrink the text, and are laid out for
// the size at which the game shows them: a screen fills 1024 x 768 pixels
// (stored 1024 x 1024), a message image 800 x 600 (stored 1024 x 512).
// Outside their panels they are transparent, so the world shows through.
class ScreenGenerator {
public:
    // fontFolder holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
    explicit ScreenGenerator(const std::string& fontFolder);

    // Whether both fonts could be opened.
    bool fontsFound() const;

    // The file names under "data/textures/" ("/" separates folders), in the
    // order in which make... returns the pictures.
    static std::vector<std::string> screenFiles();
    static std::vector<std::string> messageFiles();

    // The pictures in the order of the file lists. Every line of text drawn
    // into them is appended to drawnTexts when it is given.
    std::vector<Bitmap> makeScreens(std::vector<std::string>* drawnTexts = nullptr) const;
    std::vector<Bitmap> makeMessages(std::vector<std::string>* drawnTexts = nullptr) const;

    // The text of one message image: a heading and up to two lines (empty
    // lines are left blank), and the file the picture is stored in.
    struct MessageText {
        const char* file;
        const char* heading;
        const char* first;
        const char* second;
    };
    // The file names of the given message texts, in their order.
    static std::vector<std::string> filesOf(const std::vector<MessageText>& texts);
    // The message images of the given texts in the layout of makeMessages.
    std::vector<Bitmap> makeMessages(const std::vector<MessageText>& texts,
                                     std::vector<std::string>* drawnTexts = nullptr) const;

    // The board of a signpost's arm: one name painted on it, and the file
    // the picture is stored in.
    struct SignText {
        const char* file;
        const char* name;
    };
    static std::vector<std::string> filesOf(const std::vector<SignText>& signs);
    // The boards, 512 x 128 each: dark letters on a pale board in a dark
    // frame, as large as the board takes them.
    std::vector<Bitmap> makeSigns(const std::vector<SignText>& signs,
                                  std::vector<std::string>* drawnTexts = nullptr) const;

private:
    std::string regularFont;
    std::string boldFont;
};

#endif

// What players read: the texts drawn into the state screens and message
// images, and the README's table of keys.
#include <gtest/gtest.h>  // GoogleTest

#include <algorithm>   // std::all_of, std::find
#include <cctype>      // word characters
#include <filesystem>  // the README's place
#include <set>         // words and keys
#include <sstream>     // the README's lines
#include <string>      // texts
#include <vector>      // lists of texts

#include "ItemMessages.h"       // the texts of the items' pictures
#include "LevelMessages.h"      // the texts of the level's pictures
#include "MechanismMessages.h"  // the texts of the mechanisms' pictures
#include "ScreenGenerator.h"     // the texts drawn into the pictures
#include "engine/IoUtility.h"    // reading the README

namespace fs = std::filesystem;

namespace {

const char kFonts[] = "/usr/share/fonts/truetype/dejavu";

std::vector<std::string> drawnTexts() {
    const ScreenGenerator generator(kFonts);
    std::vector<std::string> texts;
    generator.makeScreens(&texts);
    generator.makeMessages(&texts);
    ItemMessages::make(generator, &texts);
    MechanismMessages::make(generator, &texts);
    LevelMessages::make(generator, &texts);
    return texts;
}

// The words of a text: runs of ASCII letters, and bytes beyond ASCII.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// The first column of the README's key table, each entry split at its
// commas, "(held)" left out.
std::set<std::string> readmeKeys() {
    const std::vector<std::string> lines =
        IoUtility().readLines((fs::path(ROLLCITY_SOURCE_DIR) / "README.md").string());
    std::set<std::string> keys;
    bool inKeys = false;
    for (const std::string& line : lines) {
        if (line.rfind("## ", 0) == 0) {
            inKeys = line == "## Keys";
        }
        if (!inKeys || line.rfind("| ", 0) != 0) {
            continue;
        }
        std::string column = line.substr(2, line.find(" |", 1) - 2);
        const size_t held = column.find(" (held)");
        if (held != std::string::npos) {
            column.erase(held);
        }
        std::stringstream entries(column);
        std::string entry;
        while (std::getline(entries, entry, ',')) {
            keys.insert(entry.substr(entry.find_first_not_of(' ')));
        }
    }
    return keys;
}

}  // namespace

// The pictures' file names keep the data's German names; what they show a
// player is English.
TEST(PlayerTextsTest, ScreensAndMessagesSpeakEnglish) {
    const std::vector<std::string> texts = drawnTexts();
    ASSERT_GT(texts.size(), 50u);
    const std::set<std::string> german = {"und", "die", "der", "das", "du", "dich", "ist", "zu",
                                           "mit", "ein", "eine", "nicht", "Taste", "Spiel", "Hilfe",
                                           "wird", "Kugel", "Maus", "Ja", "Nein"};
    const std::set<std::string> allowedBeyondAscii = {"…", "←", "→"};
    for (const std::string& text : texts) {
        for (const std::string& word : wordsOf(text)) {
            EXPECT_EQ(german.count(word), 0u) << '"' << word << "\" in \"" << text << '"';
            const bool ascii = std::all_of(word.begin(), word.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
            });
            EXPECT_TRUE(ascii || allowedBeyondAscii.count(word) == 1)
                << '"' << word << "\" in \"" << text << '"';
        }
    }
}

// A line too long for the start text's panel runs out over the world,
// where it cannot be read.
TEST(PlayerTextsTest, TheStartTextStaysOnItsPanel) {
    const std::vector<Bitmap> screens = ScreenGenerator(kFonts).makeScreens();
    const std::vector<std::string> files = ScreenGenerator::screenFiles();
    const auto start = std::find(files.begin(), files.end(), "states/start_text.png");
    ASSERT_NE(start, files.end());
    const Bitmap& screen = screens[static_cast<size_t>(start - files.begin())];
    // The panel spans x 162 to 862 of the 1024 pixels wide screen.
    int outside = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const bool beside = x < 160 || x > 864;
            outside += (beside && screen.get(x, y).a > 0.0f) ? 1 : 0;
        }
    }
    EXPECT_EQ(outside, 0) << "pixels drawn beside the panel";
}

TEST(PlayerTextsTest, TheHelpScreenNamesEveryFunctionKey) {
    const std::vector<std::string> texts = drawnTexts();
    const std::set<std::string> shown(texts.begin(), texts.end());
    for (int key = 1; key <= 12; ++key) {
        EXPECT_EQ(shown.count("F" + std::to_string(key)), 1u) << "F" << key;
    }
}

// Every key and button the game reacts to, or is to react to, has its row.
TEST(PlayerTextsTest, TheReadmeKeyTableListsEveryKey) {
    const std::set<std::string> listed = readmeKeys();
    const char* const keys[] = {"W",  "S",  "A",  "D",  "Q",   "+",   "-",   "mouse", "1",
                                "2",  "E",  "Esc", "Enter", "P", "left", "right", "F1", "F2",
                                "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
                                "F12", "left click", "right click"};
    for (const char* key : keys) {
        EXPECT_EQ(listed.count(key), 1u) << key;
    }
}

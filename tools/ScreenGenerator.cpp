/*
 * Renders the game's state screens, message images and signpost boards as 4-channel bitmaps with
 * text on them. Each picture is built through a Layout, which owns the Bitmap and two
 * FontRenderers and turns positions given in shown pixels into stored pixels with separate
 * horizontal and vertical factors. One free function per screen draws panels, key caps and text in
 * order, so later parts cover earlier ones. The ScreenGenerator members bundle the two font paths
 * and the optional drawn-text list into a Fonts, call those functions, and return the bitmaps in
 * the order of the matching file lists.
 */
#include "ScreenGenerator.h"

#include <algorithm>  // std::max, std::min
#include <cmath>      // std::sqrt, std::atan2
#include <cstdint>    // random draws
#include <utility>    // std::pair

#include "FontRenderer.h"  // the text
#include "Noise.h"         // the skyline of the loading screen

namespace {

// Colours are given as red, green, blue and alpha from 0 to 1; the panel's alpha of 0.82 only
// partly covers what lies under it.
const Color kPanel = {0.05f, 0.07f, 0.15f, 0.82f};
const Color kTitle = {1.0f, 0.84f, 0.35f, 1.0f};
const Color kText = {0.95f, 0.95f, 0.93f, 1.0f};
const Color kQuiet = {0.72f, 0.76f, 0.85f, 1.0f};
const Color kKeyCap = {0.90f, 0.90f, 0.86f, 1.0f};
const Color kKeyText = {0.08f, 0.09f, 0.14f, 1.0f};
// Filled over the whole picture first by the pause and quit screens.
const Color kDim = {0.0f, 0.0f, 0.0f, 0.45f};
const Color kSignFrame = {0.12f, 0.25f, 0.16f, 1.0f};
const Color kSignBoard = {0.94f, 0.90f, 0.78f, 1.0f};

// The two font files, and where the lines drawn with them are recorded
// (nowhere when null).
struct Fonts {
    // References to the ScreenGenerator's path strings, so a Fonts must not outlive the generator;
    // each one is built and used within a single make call.
    const std::string& regular;
    const std::string& bold;
    std::vector<std::string>* drawn;
};

// A picture stored at one size and laid out in the pixels in which the game
// shows it: every position and size below is in shown pixels.
class Layout {
public:
    // sx and sy are stored pixels per shown pixel; a screen (1024 x 1024 for 1024 x 768) gets sx =
    // 1 and sy = 1024 / 768 ≈ 1.333, a message (1024 x 512 for 800 x 600) gets sx = 1.28 and sy ≈
    // 0.853.
    Layout(int storedWidth, int storedHeight, float shownWidth, float shownHeight, const Fonts& fonts)
        : picture(storedWidth, storedHeight, 4),
          sx(storedWidth / shownWidth),
          sy(storedHeight / shownHeight),
          regularFont(fonts.regular),
          boldFont(fonts.bold),
          drawn(fonts.drawn) {}

    void panel(float left, float top, float right, float bottom, float radius, const Color& color) {
        // The corner radius is scaled by the horizontal factor only.
        picture.fillRoundedRect(left * sx, top * sy, right * sx, bottom * sy, radius * sx, color);
    }

    void fill(const Color& color) { picture.fill(color); }

    void text(const std::string& line, float x, float baseline, float size, const Color& color,
              bool bold = false, bool centred = false) {
        // The line is recorded before drawing, so empty lines are recorded as empty strings too.
        if (drawn != nullptr) {
            drawn->push_back(line);
        }
        FontRenderer& font = bold ? boldFont : regularFont;
        // Both factors are passed on every call because one renderer serves texts of different
        // sizes.
        font.setSize(size, sx, sy);
        if (centred) {
            font.drawCentred(picture, line, x * sx, baseline * sy, color);
        } else {
            font.draw(picture, line, x * sx, baseline * sy, color);
        }
    }

    // The text centred on x at the largest size up to size that fits in
    // width.
    void fittedText(const std::string& line, float x, float baseline, float size, float width,
                    const Color& color) {
        boldFont.setSize(size, sx, sy);
        // Measured in stored pixels at the full size, then divided by sx to compare in shown
        // pixels.
        const float measured = boldFont.measure(line) / sx;
        // Scales the size in proportion to the overflow, which assumes width grows linearly with
        // size: a sign line measuring 690 against a width of 460 is drawn at 64 × 460 / 690 ≈
        // 42.7; text that fits keeps the full size.
        text(line, x, baseline, measured > width ? size * width / measured : size, color, true, true);
    }

    // A key cap: a light rounded box with the key's name, left edge at x.
    void key(const std::string& name, float x, float baseline, float width) {
        // The cap reaches 24 above the baseline and 8 below it, and its name is centred on the
        // cap's middle.
        panel(x, baseline - 24.0f, x + width, baseline + 8.0f, 6.0f, kKeyCap);
        text(name, x + width / 2.0f, baseline, 19.0f, kKeyText, true, true);
    }

    // Public so that drawSkyline can write stored pixels directly and the screen functions can
    // return it.
    Bitmap picture;

private:
    float sx;
    float sy;
    FontRenderer regularFont;
    FontRenderer boldFont;
    std::vector<std::string>* drawn;
};

// The state screens: shown at 1024 x 768, stored at 1024 x 1024.
Layout screen(const Fonts& fonts) {
    return Layout(1024, 1024, 1024.0f, 768.0f, fonts);
}

// Paints a sky gradient row by row in stored pixels, then draws houses and the street through
// panel in shown pixels, and finally the ball, again in stored pixels.
void drawSkyline(Layout& layout) {
    const Noise noise(3);
    Bitmap& picture = layout.picture;
    const float sy = picture.height() / 768.0f;
    for (int y = 0; y < picture.height(); ++y) {
        // t runs from 0 on the top row to 1 on the bottom; squaring it keeps the upper sky dark
        // longer, so halfway down the colour is only a quarter of the way to orange.
        const float t = y / (picture.height() - 1.0f);
        const Color sky = mix({0.04f, 0.06f, 0.20f, 1.0f}, {0.92f, 0.50f, 0.28f, 1.0f}, t * t);
        for (int x = 0; x < picture.width(); ++x) {
            picture.set(x, y, sky);
        }
    }
    const Color house = {0.08f, 0.06f, 0.13f, 1.0f};
    const Color window = {1.0f, 0.82f, 0.40f, 1.0f};
    float x = -20.0f;
    // The first house starts 20 pixels left of the edge, and houses are added until the next one
    // would start at or past 1024; each house takes two separate draws, index × 3 and index × 3 +
    // 1, for its width and its roof height.
    for (uint32_t index = 0; x < 1024.0f; ++index) {
        const float width = 60.0f + 70.0f * noise.random(index * 3);
        const float top = 470.0f + 170.0f * noise.random(index * 3 + 1);
        layout.panel(x, top, x + width, 700.0f, 2.0f, house);
        // Window rows start 18 below the roof and repeat every 34 while above 660; columns repeat
        // every 26 and stop 20 short of the house's right side.
        for (float wy = top + 18.0f; wy < 660.0f; wy += 34.0f) {
            for (float wx = x + 12.0f; wx < x + width - 20.0f; wx += 26.0f) {
                // Whether a window is lit depends on a draw keyed by its position, truncated to an
                // integer.
                if (noise.random(static_cast<uint32_t>(wx * 7.0f + wy * 13.0f)) < 0.45f) {
                    layout.panel(wx, wy, wx + 10.0f, wy + 14.0f, 1.0f, window);
                }
            }
        }
        // Leaves a 4-pixel gap before the next house.
        x += width + 4.0f;
    }
    // The street overhangs both sides and the bottom, so no sky shows at the edges.
    layout.panel(-10.0f, 700.0f, 1034.0f, 778.0f, 0.0f, {0.12f, 0.12f, 0.14f, 1.0f});
    // The ball, rolling along the street.
    const float cx = 760.0f * picture.width() / 1024.0f;
    // Centre and radius in stored pixels: 660 × 1.333 = 880 and 40 × 1.333 ≈ 53.3, so the ball's
    // lowest point lies at 700 shown, the top of the street.
    const float cy = 660.0f * sy;
    const float radius = 40.0f * sy;
    const Color colours[6] = {{0.90f, 0.15f, 0.12f, 1.0f}, {0.98f, 0.85f, 0.15f, 1.0f},
                              {0.15f, 0.40f, 0.90f, 1.0f}, {0.96f, 0.96f, 0.94f, 1.0f},
                              {0.20f, 0.70f, 0.25f, 1.0f}, {0.98f, 0.55f, 0.10f, 1.0f}};
    // The scan box reaches one pixel beyond the radius so the antialiased rim is covered.
    for (int py = static_cast<int>(cy - radius) - 1; py <= static_cast<int>(cy + radius) + 1; ++py) {
        for (int px = static_cast<int>(cx - radius) - 1; px <= static_cast<int>(cx + radius) + 1; ++px) {
            const float dx = px + 0.5f - cx;
            const float dy = py + 0.5f - cy;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Full coverage up to half a pixel inside the rim, none from half a pixel outside; a
            // pixel centre exactly on the rim gets 0.5.
            const float coverage = std::max(0.0f, std::min(1.0f, radius - distance + 0.5f));
            const float angle = std::atan2(dy, dx) + 0.4f;
            // Adding π and dividing by a full turn maps the rotated angle to about 0 to 1.06; the
            // % 6 folds the part past a full turn back into segment 0. For a pixel to the right of
            // the centre, (0.4 + π) / 2π × 6 ≈ 3.38 gives segment 3.
            const int segment = static_cast<int>((angle + 3.14159265f) / 6.2831853f * 6.0f) % 6;
            // Lighter towards the upper left, where dx + dy is negative; capped at 1 below, so the
            // lower-right edge darkens to about 0.75.
            const float shade = 1.0f - 0.35f * (dx + dy) / (2.0f * radius);
            picture.blend(px, py, scaled(colours[segment], std::min(1.0f, shade)), coverage);
        }
    }
}

Bitmap loadingScreen(const Fonts& fonts) {
    Layout layout = screen(fonts);
    drawSkyline(layout);
    // Drawn after the skyline so the title lies over the sky.
    layout.text("Roll City", 512.0f, 250.0f, 104.0f, kTitle, true, true);
    layout.text("loading …", 512.0f, 330.0f, 38.0f, kText, false, true);
    return layout.picture;
}

Bitmap startScreen(const Fonts& fonts) {
    Layout layout = screen(fonts);
    layout.panel(162.0f, 130.0f, 862.0f, 640.0f, 24.0f, kPanel);
    layout.text("Roll City", 512.0f, 235.0f, 84.0f, kTitle, true, true);
    layout.text("The princess waits in the rose garden", 512.0f, 310.0f, 28.0f, kText, false, true);
    layout.text("south of the river. Bring her flowers:", 512.0f, 350.0f, 28.0f, kText, false, true);
    layout.text("keys, levers and a ferry show the way.", 512.0f, 390.0f, 28.0f, kText, false, true);
    // Each label starts 12 to the right of its key: 222 + 110 + 12 = 344, 440 + 80 + 12 = 532, 654
    // + 40 + 12 = 706, 412 + 48 + 12 = 472.
    layout.key("W A S D", 222.0f, 470.0f, 110.0f);
    layout.text("roll", 344.0f, 470.0f, 22.0f, kText);
    layout.key("Mouse", 440.0f, 470.0f, 80.0f);
    layout.text("look", 532.0f, 470.0f, 22.0f, kText);
    layout.key("E", 654.0f, 470.0f, 40.0f);
    layout.text("use", 706.0f, 470.0f, 22.0f, kText);
    layout.key("F1", 412.0f, 525.0f, 48.0f);
    layout.text("all keys", 472.0f, 525.0f, 22.0f, kText);
    layout.text("Press any key to start.", 512.0f, 600.0f, 26.0f, kTitle, true, true);
    return layout.picture;
}

// Rows are 42 apart; each label starts 120 right of the key's left edge, 16 past the 104-wide cap.
// The help screen's longer list of 11 rows ends at 200 + 10 × 42 = 620, above the note at 668.
void keyRows(Layout& layout, float x, float y, const std::vector<std::pair<std::string, std::string>>& rows) {
    for (const auto& row : rows) {
        layout.key(row.first, x, y, 104.0f);
        layout.text(row.second, x + 120.0f, y, 22.0f, kText);
        y += 42.0f;
    }
}

Bitmap helpScreen(const Fonts& fonts) {
    Layout layout = screen(fonts);
    layout.panel(40.0f, 20.0f, 984.0f, 752.0f, 24.0f, kPanel);
    layout.text("Help", 512.0f, 92.0f, 56.0f, kTitle, true, true);
    layout.text("Playing", 80.0f, 150.0f, 26.0f, kTitle, true);
    layout.text("Display and development", 532.0f, 150.0f, 26.0f, kTitle, true);
    keyRows(layout, 80.0f, 200.0f,
            {{"W A S D", "roll, as the camera looks"},
             {"Q", "brake"},
             {"Mouse", "turn the camera"},
             {"+   -", "camera nearer, farther"},
             {"E", "use, talk"},
             {"1", "set the save point"},
             {"2", "back to the save point"},
             {"P", "pause"},
             {"Esc", "quit the game"},
             {"F1", "this help"}});
    keyRows(layout, 532.0f, 200.0f,
            {{"F2", "debug lines"},
             {"F3", "wireframe"},
             {"F4", "mip mapping"},
             {"F5", "texture quality"},
             {"F6", "render mode"},
             {"F7", "display lists"},
             {"F8", "frustum culling"},
             {"F9", "transparency"},
             {"F10", "morning"},
             {"F11", "editor on and off"},
             {"F12", "back to the game"}});
    layout.text("In the editor the camera flies with W A S D; the left mouse button logs the point",
                512.0f, 668.0f, 18.0f, kQuiet, false, true);
    layout.text("on the ground, the right one puts the ball there.", 512.0f, 692.0f, 18.0f, kQuiet,
                false, true);
    layout.text("Any key closes the help.", 512.0f, 730.0f, 22.0f, kTitle, true, true);
    return layout.picture;
}

Bitmap pauseScreen(const Fonts& fonts) {
    Layout layout = screen(fonts);
    // The dim fill comes first so that the panel and text are drawn over it.
    layout.fill(kDim);
    layout.panel(312.0f, 250.0f, 712.0f, 500.0f, 24.0f, kPanel);
    layout.text("Pause", 512.0f, 345.0f, 72.0f, kTitle, true, true);
    layout.key("P", 380.0f, 420.0f, 44.0f);
    layout.text("play on", 436.0f, 420.0f, 24.0f, kText);
    layout.key("Esc", 380.0f, 465.0f, 44.0f);
    layout.text("quit the game", 436.0f, 465.0f, 24.0f, kText);
    return layout.picture;
}

// The quit question; yes tells which answer is selected.
Bitmap quitScreen(const Fonts& fonts, bool yes) {
    Layout layout = screen(fonts);
    layout.fill(kDim);
    layout.panel(182.0f, 230.0f, 842.0f, 540.0f, 24.0f, kPanel);
    layout.text("Quit the game?", 512.0f, 320.0f, 52.0f, kTitle, true, true);
    const Color selected = kTitle;
    const Color other = {0.25f, 0.28f, 0.38f, 1.0f};
    // The buttons' middles, (312 + 492) / 2 = 402 and (532 + 712) / 2 = 622, are where the Yes and
    // No labels are centred.
    layout.panel(312.0f, 370.0f, 492.0f, 440.0f, 14.0f, yes ? selected : other);
    layout.panel(532.0f, 370.0f, 712.0f, 440.0f, 14.0f, yes ? other : selected);
    // The selected button gets dark text on the light title colour, the other quiet text on a dark
    // box.
    layout.text("Yes", 402.0f, 417.0f, 34.0f, yes ? kKeyText : kQuiet, true, true);
    layout.text("No", 622.0f, 417.0f, 34.0f, yes ? kQuiet : kKeyText, true, true);
    layout.text("A, D or ← →: choose     Enter: confirm     Esc: back", 512.0f, 500.0f, 20.0f,
                kQuiet, false, true);
    return layout.picture;
}

Bitmap wonScreen(const Fonts& fonts) {
    Layout layout = screen(fonts);
    layout.panel(212.0f, 30.0f, 812.0f, 210.0f, 24.0f, kPanel);
    layout.text("You won!", 512.0f, 110.0f, 64.0f, kTitle, true, true);
    layout.text("You have found the princess.", 512.0f, 155.0f, 26.0f, kText, false, true);
    layout.text("F12: play on     Esc: quit", 512.0f, 192.0f, 20.0f, kQuiet, false, true);
    return layout.picture;
}

// A message image: a panel with a heading and up to two lines, standing in
// the lower part of the 800 x 600 area that the game shows.
Bitmap message(const Fonts& fonts, const std::string& heading, const std::string& first,
               const std::string& second) {
    // The panel's 400 to 580 of the 600 shown rows become about 341 to 495 of the 512 stored rows.
    Layout layout(1024, 512, 800.0f, 600.0f, fonts);
    layout.panel(40.0f, 400.0f, 760.0f, 580.0f, 20.0f, kPanel);
    layout.text(heading, 400.0f, 448.0f, 32.0f, kTitle, true, true);
    layout.text(first, 400.0f, 498.0f, 24.0f, kText, false, true);
    // An empty second line is still passed to text, so drawnTexts receives an empty entry for it.
    layout.text(second, 400.0f, 538.0f, 24.0f, kText, false, true);
    return layout.picture;
}

// This order sets both messageFiles and the parameterless makeMessages.
const std::vector<ScreenGenerator::MessageText> kMessages = {
    {"messages/speicherpunkt.png", "Save point", "Key 1 sets the save point here,",
     "key 2 brings you back to it."},
    {"messages/prinzessin.png", "Princess", "At last you are here!", "Thank you for finding me."},
    {"messages/schluessel.png", "Key", "You have found a key.", "Somewhere a door is waiting for it."},
    {"messages/tuer_zu.png", "Locked", "This door needs a key.", ""},
    {"messages/schalter.png", "Switch", "Click! Something has moved somewhere.", ""},
    {"messages/teleporter.png", "Teleporter", "Roll in, if you dare.", ""},
    {"messages/hallo.png", "Hello!", "The princess waits in the rose garden south of the river.",
     "Bring her flowers: they grow in the walled garden here."},
    {"messages/alles_gesammelt.png", "Well done", "You have collected everything.", ""},
};

}  // namespace

// Only the paths are kept; the fonts are opened again each time a Layout is built.
ScreenGenerator::ScreenGenerator(const std::string& fontFolder)
    : regularFont(fontFolder + "/DejaVuSans.ttf"), boldFont(fontFolder + "/DejaVuSans-Bold.ttf") {}

// Opens both fonts just to test them; the renderers are discarded afterwards.
bool ScreenGenerator::fontsFound() const {
    FontRenderer regular(regularFont);
    FontRenderer bold(boldFont);
    return regular.ok() && bold.ok();
}

std::vector<std::string> ScreenGenerator::screenFiles() {
    // The order must match makeScreens: pause comes before help, and the quit screen with yes
    // selected before the one with no.
    return {"states/wirdgeladen.png", "states/start_text.png", "states/pause.png",
            "states/hilfetext.png",   "states/beenden_ja.png", "states/beenden_nein.png",
            "states/gewonnen.png"};
}

std::vector<std::string> ScreenGenerator::messageFiles() {
    return filesOf(kMessages);
}

std::vector<std::string> ScreenGenerator::filesOf(const std::vector<MessageText>& texts) {
    std::vector<std::string> files;
    for (const MessageText& text : texts) {
        files.emplace_back(text.file);
    }
    return files;
}

std::vector<Bitmap> ScreenGenerator::makeScreens(std::vector<std::string>* drawnTexts) const {
    // fonts refers to this object's members and to drawnTexts for the duration of the call.
    const Fonts fonts{regularFont, boldFont, drawnTexts};
    return {loadingScreen(fonts),    startScreen(fonts),      pauseScreen(fonts),
            helpScreen(fonts),       quitScreen(fonts, true), quitScreen(fonts, false),
            wonScreen(fonts)};
}

std::vector<Bitmap> ScreenGenerator::makeMessages(std::vector<std::string>* drawnTexts) const {
    return makeMessages(kMessages, drawnTexts);
}

std::vector<std::string> ScreenGenerator::filesOf(const std::vector<SignText>& signs) {
    std::vector<std::string> files;
    for (const SignText& sign : signs) {
        files.emplace_back(sign.file);
    }
    return files;
}

std::vector<Bitmap> ScreenGenerator::makeSigns(const std::vector<SignText>& signs,
                                               std::vector<std::string>* drawnTexts) const {
    const Fonts fonts{regularFont, boldFont, drawnTexts};
    std::vector<Bitmap> pictures;
    for (const SignText& sign : signs) {
        // A fresh 512 x 128 layout per sign, with sx = sy = 1.
        Layout layout(512, 128, 512.0f, 128.0f, fonts);
        layout.fill(kSignFrame);
        // The board is inset 8 pixels, leaving the frame colour as a border; the text, in that
        // same frame colour, is fitted to 460 of the board's 496 pixels.
        layout.panel(8.0f, 8.0f, 504.0f, 120.0f, 10.0f, kSignBoard);
        layout.fittedText(sign.name, 256.0f, 86.0f, 64.0f, 460.0f, kSignFrame);
        // push_back copies the picture before the layout goes out of scope.
        pictures.push_back(layout.picture);
    }
    return pictures;
}

std::vector<Bitmap> ScreenGenerator::makeMessages(const std::vector<MessageText>& texts,
                                                  std::vector<std::string>* drawnTexts) const {
    const Fonts fonts{regularFont, boldFont, drawnTexts};
    std::vector<Bitmap> pictures;
    for (const MessageText& text : texts) {
        // Each text becomes one image through message, in the order of texts.
        pictures.push_back(message(fonts, text.heading, text.first, text.second));
    }
    return pictures;
}

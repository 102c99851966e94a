/*
 * Reads the city map's legend file into two tables of owned records: colour keys to Color entries,
 * and pair keys of two colour names to Connector pieces. load fetches the lines through the engine
 * and hands them to readLines. readLines tracks the current section, sends colour rows to
 * readColorRow and stores connector rows directly. A pixel lookup goes through colorKey. A lookup
 * of a joining piece first turns both colours into names with getColor, then into one order-free
 * key with pairKey. Colours and pairs the legend does not give resolve to static fallback records
 * built once, on first use.
 */
#include "game/MapManager.h"

#include <algorithm>  // std::none_of
#include <cstdio>     // std::snprintf

#include "engine/Engine.h"   // the logger, the line reader and the tokenizer
#include "game/Color.h"      // legend entries
#include "game/Connector.h"  // joining pieces

namespace {

const char kColorSection[] = "[COLORS]";
const char kConnectorSection[] = "[CONNECTORS]";
// Every row of both sections reads up to column 4.
const size_t kRowColumns = 5;

// Whether text is a colour as the city map's pixels are looked up:
// red,green,blue, whole numbers 0 to 255 written without blanks, signs or
// leading zeros.
bool isPixelColorKey(const std::string& text) {
    std::vector<std::string> parts;
    StringUtility::split(text, parts, ",");
    if (parts.size() != 3) {
        return false;
    }
    int components[3] = {0, 0, 0};
    for (size_t k = 0; k < parts.size(); ++k) {
        const std::string& part = parts[k];
        // Digits only and at most three of them, so a sign, a blank or a fourth digit fails before
        // stoi runs; the check against 255 then rejects "256" to "999".
        if (part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        components[k] = std::stoi(part);
        if (components[k] > 255) {
            return false;
        }
    }
    // The parsed numbers must write back to exactly the same text, so leading zeros fail:
    // "007,0,255" parses to 7 but comes back as "7,0,255", which does not match.
    return MapManager::colorKey(components[0], components[1], components[2]) == text;
}

// Built once on the first call and then shared by every lookup of a pair the legend does not give.
const Connector& fallbackConnector() {
    static const Connector fallback = [] {
        Connector connector;
        connector.model = "none";
        connector.diagonalModel = "none";
        return connector;
    }();
    return fallback;
}

}  // namespace

MapManager::MapManager() = default;

MapManager::~MapManager() = default;

// One lazily built static instance; its name "-" is what getConnector pairs an unknown colour
// under.
const Color& MapManager::fallbackColor() {
    static const Color fallback = [] {
        Color color;
        color.name = "-";
        color.kind = "none";
        color.model = "none";
        return color;
    }();
    return fallback;
}

void MapManager::load(std::string fileName) {
    engine.logger.logMessage("Initiating Map Manager");
    // The file name only serves the log lines of readLines.
    readLines(fileName, engine.ioUtility.readLines(fileName));
}

void MapManager::readLines(const std::string& fileName, const std::vector<std::string>& lines) {
    // Empty until the first line starting with '[', so rows before any section fail the section
    // check below.
    std::string section;
    // The line of the row that each colour key comes from.
    std::map<std::string, int> colorLines;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // One-based, as an editor counts, for the log lines.
        const int lineNumber = static_cast<int>(i + 1);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The whole line becomes the section, so only a line that is exactly "[COLORS]" or
        // "[CONNECTORS]" opens a section that is read; any other bracketed line closes the one
        // before.
        if (line[0] == '[') {
            section = line;
            continue;
        }
        if (section != kColorSection && section != kConnectorSection) {
            continue;
        }
        std::vector<std::string> columns;
        StringUtility::split(line, columns, "\t");
        // Columns past the fifth are accepted and ignored.
        if (columns.size() < kRowColumns) {
            engine.logger.logMessage("... %s, line %d: a %s row needs %d columns, the line has %d; "
                                     "skipped",
                                     fileName.c_str(), lineNumber, section.c_str(),
                                     static_cast<int>(kRowColumns),
                                     static_cast<int>(columns.size()));
            continue;
        }
        if (section == kColorSection) {
            readColorRow(fileName, lineNumber, columns, colorLines);
        } else {
            auto connector = std::make_unique<Connector>();
            connector->model = columns[2];
            connector->diagonalModel = columns[3];
            connector->physics = columns[4];
            // A later row for the same pair replaces the earlier record without a log line, unlike
            // a colour given twice.
            connectors[pairKey(columns[0], columns[1])] = std::move(connector);
        }
    }
    // Only the keys are checked, so a legend whose colour rows all have malformed keys is reported
    // the same way as an empty one.
    if (std::none_of(colors.begin(), colors.end(),
                     [](const auto& entry) { return isPixelColorKey(entry.first); })) {
        engine.logger.logMessage("... %s gives no colour that a pixel of the city map can have: "
                                 "no city is built",
                                 fileName.c_str());
    }
}

void MapManager::readColorRow(const std::string& fileName, int lineNumber,
                              const std::vector<std::string>& columns,
                              std::map<std::string, int>& colorLines) {
    const std::string& key = columns[2];
    // Kept as written, as the legend always did: no pixel ever finds it.
    if (!isPixelColorKey(key)) {
        engine.logger.logMessage("... %s, line %d: the colour \"%s\" of %s %s is not red,green,"
                                 "blue in whole numbers 0 to 255 without blanks: no pixel has "
                                 "it, so nothing is built for it",
                                 fileName.c_str(), lineNumber, key.c_str(), columns[0].c_str(),
                                 columns[1].c_str());
    }
    // Looked up before colorLines and colors are overwritten, so the log still names the kind,
    // name and line of the row being replaced.
    const auto earlier = colors.find(key);
    if (earlier != colors.end()) {
        const Color& replaced = *earlier->second;
        engine.logger.logMessage("... %s, line %d: the colour %s was given on line %d already; "
                                 "that row (%s %s) is replaced",
                                 fileName.c_str(), lineNumber, key.c_str(), colorLines[key],
                                 replaced.kind.c_str(), replaced.name.c_str());
    }
    // Records this row's line for the next duplicate of the same key.
    colorLines[key] = lineNumber;
    auto color = std::make_unique<Color>();
    color->kind = columns[0];
    color->name = columns[1];
    color->model = columns[3];
    color->physics = columns[4];
    colors[key] = std::move(color);
}

const Color& MapManager::getColor(uint8_t red, uint8_t green, uint8_t blue) const {
    // The components go in as 0 to 255, in the same form as the legend's valid keys: a pixel of
    // 12, 0, 7 looks up "12,0,7".
    const auto found = colors.find(colorKey(red, green, blue));
    return found == colors.end() ? fallbackColor() : *found->second;
}

const Connector& MapManager::getConnector(uint8_t red1, uint8_t green1, uint8_t blue1,
                                          uint8_t red2, uint8_t green2, uint8_t blue2) const {
    // Both colours are matched by name, so two colours that share a name share their pieces; a
    // colour without an entry pairs as "-".
    const std::string key =
        pairKey(getColor(red1, green1, blue1).name, getColor(red2, green2, blue2).name);
    const auto found = connectors.find(key);
    return found == connectors.end() ? fallbackConnector() : *found->second;
}

void MapManager::clear() {
    colors.clear();
    connectors.clear();
}

std::string MapManager::colorKey(int red, int green, int blue) {
    // 48 characters hold three ints of any value, two commas and the terminator.
    char key[48];
    std::snprintf(key, sizeof key, "%d,%d,%d", red, green, blue);
    return key;
}

std::string MapManager::pairKey(const std::string& first, const std::string& second) {
    // Ordering the two names makes the key independent of argument order: ("road", "grass") and
    // ("grass", "road") both give "grassroad".
    return first < second ? first + second : second + first;
}

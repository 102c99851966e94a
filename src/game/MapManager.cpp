#include "game/MapManager.h"

#include <cstdio>  // std::snprintf

#include "engine/Engine.h"   // the logger, the line reader and the tokenizer
#include "game/Color.h"      // legend entries
#include "game/Connector.h"  // joining pieces

namespace {

const char kColorSection[] = "[COLORS]";
const char kConnectorSection[] = "[CONNECTORS]";
// Every row of both sections reads up to column 4.
const size_t kRowColumns = 5;

const Color& fallbackColor() {
    static const Color fallback = [] {
        Color color;
        color.name = "-";
        color.kind = "none";
        color.model = "none";
        return color;
    }();
    return fallback;
}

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

void MapManager::load(std::string fileName) {
    engine.logger.logMessage("Initiating Map Manager");
    readLines(fileName, engine.ioUtility.readLines(fileName));
}

void MapManager::readLines(const std::string& fileName, const std::vector<std::string>& lines) {
    std::string section;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            section = line;
            continue;
        }
        if (section != kColorSection && section != kConnectorSection) {
            continue;
        }
        std::vector<std::string> columns;
        StringUtility::split(line, columns, "\t");
        if (columns.size() < kRowColumns) {
            engine.logger.logMessage("... %s, line %d: a %s row needs %d columns, the line has %d; "
                                     "skipped",
                                     fileName.c_str(), static_cast<int>(i + 1), section.c_str(),
                                     static_cast<int>(kRowColumns),
                                     static_cast<int>(columns.size()));
            continue;
        }
        if (section == kColorSection) {
            auto color = std::make_unique<Color>();
            color->kind = columns[0];
            color->name = columns[1];
            color->model = columns[3];
            color->physics = columns[4];
            colors[columns[2]] = std::move(color);
        } else {
            auto connector = std::make_unique<Connector>();
            connector->model = columns[2];
            connector->diagonalModel = columns[3];
            connector->physics = columns[4];
            connectors[pairKey(columns[0], columns[1])] = std::move(connector);
        }
    }
}

const Color& MapManager::getColor(uint8_t red, uint8_t green, uint8_t blue) const {
    const auto found = colors.find(colorKey(red, green, blue));
    return found == colors.end() ? fallbackColor() : *found->second;
}

const Connector& MapManager::getConnector(uint8_t red1, uint8_t green1, uint8_t blue1,
                                          uint8_t red2, uint8_t green2, uint8_t blue2) const {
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
    char key[48];
    std::snprintf(key, sizeof key, "%d,%d,%d", red, green, blue);
    return key;
}

std::string MapManager::pairKey(const std::string& first, const std::string& second) {
    return first < second ? first + second : second + first;
}

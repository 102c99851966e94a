#include "engine/SettingManager.h"

#include <algorithm>   // std::min, std::max
#include <cfloat>      // DBL_MAX
#include <cmath>       // HUGE_VAL
#include <cstdio>      // snprintf
#include <sys/stat.h>  // stat: a folder in the place of data/

#include "engine/Engine.h"         // the logger and the file reader
#include "engine/StringUtility.h"  // the tab tokenizer, number reading, edit distance

namespace {

const char kSettingsPath[] = "data/settings.ini";


// The numbers the game can use for a setting; a value outside reads as the
// nearer end. The shadow map's size depends on the GL and the window's on
// the screen: their readers bound them.
struct UsableRange {
    const char* key;
    double lowest;
    double highest;
};
const double kLargest = StringUtility::kLargestWorldValue;
const UsableRange kUsableRanges[] = {
    // A perspective needs an angle strictly between 0 and 180 degrees, and
    // a far plane beyond the near one at 0.1.
    {"view_angle", 1.0, 179.0},
    {"farplane", 1.0, kLargest},
    {"heightmap_width", 1.0, kLargest},
    // Below 0 the whole ground would lie where a ball counts as fallen.
    {"heightmap_height", 0.0, kLargest},
    {"water_height", -kLargest, kLargest},
    // Silent to as recorded: the sound output refuses to amplify.
    {"BackgroundVolume", 0.0, 1.0},
    // The light's camera needs a distance and a box to look through.
    {"SM1Distance", 1.0, kLargest},
    {"SM1Size", 1.0, kLargest},
    {"SM1FarPlane", 1.0, kLargest},
    {"PrinceMoveForce", -kLargest, kLargest},
    {"InteractableDistance", 0.0, kLargest},
};

const UsableRange* usableRange(const std::string& key) {
    for (const UsableRange& range : kUsableRanges) {
        if (key == range.key) {
            return &range;
        }
    }
    return nullptr;
}

std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Why the settings file cannot be read: the data folder is missing, or
// the file's own cause.
std::string unreadableReason() {
    struct stat folder {};
    if (stat("data", &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        return "there is no data/ folder here";
    }
    const std::string cause = IoUtility::whyUnreadable(kSettingsPath);
    return cause.empty() ? "it is not a readable file" : cause;
}

}  // namespace

std::string SettingManager::init() {
    // Logging depends on the settings, so this line reaches no output yet.
    engine.logger.logMessage("Initiating Setting Manager");
    const std::vector<std::string> lines = engine.ioUtility.readLines(kSettingsPath);
    if (lines.empty()) {
        return std::string("cannot read ") + kSettingsPath + ": " + unreadableReason();
    }
    if (loadLines(lines) == 0) {
        return std::string(kSettingsPath) + " defines no setting";
    }
    fileRead = true;
    return std::string();
}

const std::vector<std::string>& SettingManager::knownSettings() {
    static const std::vector<std::string> keys = {
        "console_logging", "file_logging", "window_width", "window_height", "color_depth",
        "hertz", "fullscreen", "title", "view_angle", "farplane", "default_shader",
        "terrain_shader", "heightmap", "heightmap_height", "heightmap_width", "BackgroundLoop",
        "BackgroundVolume", "water_height", "water_shader", "DayLength", "DawnLength",
        "SM1Resolution", "SM1Distance", "SM1Size", "SM1FarPlane", "NightFactorR",
        "NightFactorG", "NightFactorB", "DawnFactorR", "DawnFactorG", "DawnFactorB",
        "PrinceSphere", "PrinceDeko", "PrinceStartPos", "savePoint", "PrinceMoveForce",
        "PrincessSphere", "PrincessDeko", "PrincessStartPos", "PrincessMessage",
        "InteractableModel", "InteractableModelTransform", "InteractableDistance"};
    return keys;
}

int SettingManager::loadLines(const std::vector<std::string>& lines) {
    int defined = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!line.empty() && line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        StringUtility::split(line, fields, "\t");
        if (fields.size() >= 2) {
            settings[fields[0]] = fields[1];
            lineNumbers[fields[0]] = static_cast<int>(i + 1);
            definedKeys.insert(fields[0]);
            reportedKeys.erase(fields[0]);
            ++defined;
        }
    }
    return defined;
}

void SettingManager::set(const std::string& key, const std::string& value) {
    settings[key] = value;
    lineNumbers.erase(key);
    definedKeys.insert(key);
    reportedKeys.erase(key);
}

const char* SettingManager::getString(const std::string& key) {
    const std::string& value = valueOf(key);
    if (isLacking(key)) {
        reportOnce(key, {"is not in the file; it reads as empty text"});
    }
    return value.c_str();
}

int SettingManager::getInt(const std::string& key) {
    return static_cast<int>(readNumber(key, true));
}

double SettingManager::getFloat(const std::string& key) {
    return readNumber(key, false);
}

double SettingManager::readNumber(const std::string& key, bool whole) {
    const std::string& text = valueOf(key);
    StringUtility::NumberField field;
    if (!text.empty()) {
        // No range for whole numbers: one too large for an int is clamped.
        field = whole ? StringUtility::readWholeNumberField(text, HUGE_VAL)
                      : StringUtility::readNumberField(text, DBL_MAX);
    }
    std::string fault = numberFault(key, text, field.fault);
    const double value = usableValue(key, text, field.value, fault);
    if (!fault.empty()) {
        reportOnce(key, {fault});
    }
    return value;
}

bool SettingManager::getBool(const std::string& key) {
    return getInt(key) != 0;
}

Matrix SettingManager::getTransform(const std::string& key) {
    const StringUtility::TransformReading reading = StringUtility::readTransform(valueOf(key));
    if (isLacking(key)) {
        reportOnce(key, {"is not in the file; it reads as the origin"});
    } else if (!reading.faults.empty()) {
        reportOnce(key, reading.faults);
    }
    return reading.matrix;
}

std::string SettingManager::whereDefined(const std::string& key) const {
    const auto found = lineNumbers.find(key);
    if (found == lineNumbers.end()) {
        return kSettingsPath;
    }
    return std::string(kSettingsPath) + ", line " + std::to_string(found->second);
}

void SettingManager::reportUnknownKeys() {
    const std::set<std::string> known(knownSettings().begin(), knownSettings().end());
    std::map<int, std::string> unknownByLine;
    for (const auto& [key, line] : lineNumbers) {
        if (askedKeys.count(key) == 0 && known.count(key) == 0) {
            unknownByLine[line] = key;
        }
    }
    for (const auto& [line, key] : unknownByLine) {
        const std::string closest = closestKnownKey(key);
        const std::string guess = closest.empty() ? std::string() : "; " + closest + "?";
        engine.logger.logMessage("... %s, line %d: %s: no such setting%s", kSettingsPath, line,
                                 key.c_str(), guess.c_str());
    }
}

std::string SettingManager::closestKnownKey(const std::string& name) const {
    std::vector<std::string> candidates = knownSettings();
    candidates.insert(candidates.end(), askedKeys.begin(), askedKeys.end());
    // A slip of case costs nothing; a slip of letters one each, and a long
    // name may hold more of them before it reads as another word.
    const int farthest = std::max(1, std::min(3, static_cast<int>(name.size()) / 4));
    std::string closest;
    int nearest = farthest + 1;
    for (const std::string& candidate : candidates) {
        const int distance = StringUtility::editDistance(StringUtility::lowerCase(name),
                                                         StringUtility::lowerCase(candidate));
        if (candidate != name && distance < nearest) {
            nearest = distance;
            closest = candidate;
        }
    }
    return closest;
}

const std::string& SettingManager::valueOf(const std::string& key) {
    askedKeys.insert(key);
    return settings[key];
}

bool SettingManager::isLacking(const std::string& key) const {
    return fileRead && definedKeys.count(key) == 0;
}

std::string SettingManager::numberFault(const std::string& key, const std::string& text,
                                        const std::string& textFault) const {
    if (isLacking(key)) {
        return "is not in the file; it reads as 0";
    }
    return textFault.empty() ? std::string() : "\"" + text + "\" " + textFault;
}

double SettingManager::usableValue(const std::string& key, const std::string& text, double value,
                                   std::string& fault) const {
    const UsableRange* range = usableRange(key);
    if (range == nullptr || (value >= range->lowest && value <= range->highest)) {
        return value;
    }
    const bool below = value < range->lowest;
    const double nearest = below ? range->lowest : range->highest;
    const std::string reason = std::string(below ? "below " : "above ") + formatNumber(nearest) +
                               (below ? ", the least" : ", the most") +
                               " the game can use; it uses " + formatNumber(nearest);
    fault = fault.empty() ? "\"" + text + "\" is " + reason : fault + ", " + reason;
    return nearest;
}

void SettingManager::reportOnce(const std::string& key, const std::vector<std::string>& faults) {
    // Marked first: the logger reads settings of its own while it writes.
    if (!reportedKeys.insert(key).second) {
        return;
    }
    const std::string where = whereDefined(key);
    for (const std::string& fault : faults) {
        engine.logger.logMessage("... %s: %s %s", where.c_str(), key.c_str(), fault.c_str());
    }
}

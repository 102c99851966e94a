#include "engine/SettingManager.h"

#include <cerrno>      // why the file cannot be read
#include <cfloat>      // DBL_MAX
#include <cmath>       // HUGE_VAL
#include <cstring>     // strerror
#include <sys/stat.h>  // stat: folders in the place of data/ and of the file

#include "engine/Engine.h"         // the logger and the file reader
#include "engine/StringUtility.h"  // the tab tokenizer and number reading

namespace {

const char kSettingsPath[] = "data/settings.ini";

// Why the settings file cannot be read: the data folder is missing, a
// folder stands in the file's place, or the file cannot be opened.
std::string unreadableReason() {
    struct stat folder {};
    if (stat("data", &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        return "there is no data/ folder here";
    }
    struct stat file {};
    if (stat(kSettingsPath, &file) == 0 && S_ISDIR(file.st_mode)) {
        return "it is a folder";
    }
    std::FILE* opened = std::fopen(kSettingsPath, "rb");
    if (opened == nullptr) {
        return std::strerror(errno);
    }
    std::fclose(opened);
    return "it is not a readable file";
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
    return std::string();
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
            reportedKeys.erase(fields[0]);
            ++defined;
        }
    }
    return defined;
}

void SettingManager::set(const std::string& key, const std::string& value) {
    settings[key] = value;
    lineNumbers.erase(key);
    reportedKeys.erase(key);
}

const char* SettingManager::getString(const std::string& key) {
    return settings[key].c_str();
}

int SettingManager::getInt(const std::string& key) {
    const char* text = getString(key);
    if (text[0] == '\0') {
        return 0;
    }
    // No range: a whole number too large for an int is clamped.
    const StringUtility::NumberField field = StringUtility::readWholeNumberField(text, HUGE_VAL);
    if (!field.fault.empty()) {
        reportOnce(key, {std::string("\"") + text + "\" " + field.fault});
    }
    return static_cast<int>(field.value);
}

double SettingManager::getFloat(const std::string& key) {
    const char* text = getString(key);
    if (text[0] == '\0') {
        return 0.0;
    }
    const StringUtility::NumberField field = StringUtility::readNumberField(text, DBL_MAX);
    if (!field.fault.empty()) {
        reportOnce(key, {std::string("\"") + text + "\" " + field.fault});
    }
    return field.value;
}

bool SettingManager::getBool(const std::string& key) {
    return getInt(key) != 0;
}

Matrix SettingManager::getTransform(const std::string& key) {
    const StringUtility::TransformReading reading = StringUtility::readTransform(getString(key));
    if (!reading.faults.empty()) {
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

#include "engine/SettingManager.h"

#include <cerrno>      // why the file cannot be read
#include <cmath>       // std::isfinite
#include <cstring>     // strerror
#include <sys/stat.h>  // stat: is there a data folder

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
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        StringUtility::split(line, fields, "\t");
        if (fields.size() >= 2) {
            settings[fields[0]] = fields[1];
            ++defined;
        }
    }
    return defined;
}

void SettingManager::set(const std::string& key, const std::string& value) {
    settings[key] = value;
}

const char* SettingManager::getString(const std::string& key) {
    return settings[key].c_str();
}

int SettingManager::getInt(const std::string& key) {
    const char* text = getString(key);
    if (text[0] != '\0' && !StringUtility::beginsWithNumber(text)) {
        reportUnreadable(key, text, "is not a number");
    }
    return StringUtility::leadingInt(text);
}

double SettingManager::getFloat(const std::string& key) {
    const char* text = getString(key);
    if (text[0] != '\0' && !StringUtility::beginsWithNumber(text)) {
        reportUnreadable(key, text, "is not a number");
    }
    const double value = StringUtility::leadingDouble(text);
    if (!std::isfinite(value)) {
        reportUnreadable(key, text, "is beyond the range of numbers");
        return 0.0;
    }
    return value;
}

bool SettingManager::getBool(const std::string& key) {
    return getInt(key) != 0;
}

void SettingManager::reportUnreadable(const std::string& key, const char* text, const char* why) {
    // Marked first: the logger reads settings of its own while it writes.
    if (!reportedKeys.insert(key).second) {
        return;
    }
    engine.logger.logMessage("... Setting %s: \"%s\" %s; it reads as 0", key.c_str(), text, why);
}

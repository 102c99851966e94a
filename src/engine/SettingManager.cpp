#include "engine/SettingManager.h"

#include "engine/Engine.h"         // the logger and the file reader
#include "engine/StringUtility.h"  // the tab tokenizer and number reading

void SettingManager::init() {
    // Logging depends on the settings, so this line reaches no output yet.
    engine.logger.logMessage("Initiating Setting Manager");
    loadLines(engine.ioUtility.readLines("data/settings.ini"));
}

void SettingManager::loadLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        StringUtility::split(line, fields, "\t");
        if (fields.size() >= 2) {
            settings[fields[0]] = fields[1];
        }
    }
}

const char* SettingManager::getString(const std::string& key) {
    return settings[key].c_str();
}

int SettingManager::getInt(const std::string& key) {
    return StringUtility::leadingInt(getString(key));
}

double SettingManager::getFloat(const std::string& key) {
    return StringUtility::leadingDouble(getString(key));
}

bool SettingManager::getBool(const std::string& key) {
    return getInt(key) != 0;
}

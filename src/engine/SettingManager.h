#ifndef ENGINE_SETTINGMANAGER_H
#define ENGINE_SETTINGMANAGER_H

#include <map>     // the settings by name
#include <string>  // names and values
#include <vector>  // the lines of the settings file

// Every tunable value of the system, read once from "data/settings.ini" and
// converted at each read. The code holds no defaults: a key the file does not
// define reads as empty text, 0, 0.0 or false.
class SettingManager {
public:
    // Reads "data/settings.ini": one key, tabs and a value per line; a line
    // beginning with "#" is a comment; a later line overrides an earlier one.
    void init();
    // The same over lines already read.
    void loadLines(const std::vector<std::string>& lines);

    // The stored text; an undefined key is stored with an empty value. The
    // text stays valid for the whole run.
    const char* getString(const std::string& key);
    // The leading decimal integer of the value, 0 when there is none.
    int getInt(const std::string& key);
    // The leading decimal number of the value, 0.0 when there is none.
    double getFloat(const std::string& key);
    // True when getInt is not 0: "1" and "2" are true, "true" is false.
    bool getBool(const std::string& key);

private:
    std::map<std::string, std::string> settings;
};

#endif

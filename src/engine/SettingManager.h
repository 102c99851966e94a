#ifndef ENGINE_SETTINGMANAGER_H
#define ENGINE_SETTINGMANAGER_H

#include <map>     // the settings by name
#include <set>     // keys whose values were reported
#include <string>  // names and values
#include <vector>  // the lines of the settings file

#include "engine/Matrix.h"  // placements

// Every tunable value of the system, read once from "data/settings.ini" and
// converted at each read. The code holds no defaults: a key the file does not
// define reads as empty text, 0, 0.0 or false.
class SettingManager {
public:
    // Reads "data/settings.ini": one key, tabs and a value per line; a line
    // beginning with "#" is a comment; a later line overrides an earlier one.
    // Returns what keeps the game from starting, for the console: the file
    // (or the data/ folder) cannot be read, or it defines no setting; empty
    // text when the settings were read.
    std::string init();
    // The same over lines already read; returns how many lines defined a
    // setting.
    int loadLines(const std::vector<std::string>& lines);
    // Replaces one value, for a value that cannot be used as written; its
    // faults are reported afresh.
    void set(const std::string& key, const std::string& value);

    // The stored text; an undefined key is stored with an empty value. The
    // text stays valid for the whole run.
    const char* getString(const std::string& key);
    // The numeric reads. A value that is not empty and not its number alone
    // gets one log line per key, naming the file's line, the key and the
    // text, and saying what it reads as.
    // The leading decimal integer of the value, 0 when there is none.
    int getInt(const std::string& key);
    // The leading decimal number of the value, 0.0 when there is none or
    // when it lies beyond the range of numbers.
    double getFloat(const std::string& key);
    // True when getInt is not 0: "1" and "2" are true, "true" is false.
    bool getBool(const std::string& key);
    // The placement of the value's transform text (parseTransform); items
    // that do not read as written get their log lines once per key.
    Matrix getTransform(const std::string& key);

    // "data/settings.ini, line 12" for a key the file defines, else the
    // file alone.
    std::string whereDefined(const std::string& key) const;

private:
    // Logs the faults of the text of key, once per key.
    void reportOnce(const std::string& key, const std::vector<std::string>& faults);

    std::map<std::string, std::string> settings;
    std::map<std::string, int> lineNumbers;
    std::set<std::string> reportedKeys;
};

#endif

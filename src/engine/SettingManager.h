#ifndef ENGINE_SETTINGMANAGER_H
#define ENGINE_SETTINGMANAGER_H

#include <map>     // the settings by name
#include <set>     // keys whose values were reported
#include <string>  // names and values
#include <vector>  // the lines of the settings file

#include "engine/Matrix.h"  // placements

// Every tunable value of the system, read once from "data/settings.ini" and
// converted at each read. The code holds no defaults: a key the file does not
// define reads as empty text, 0, 0.0 or false. A number that the game cannot
// use (a negative volume, a far plane behind the near one) reads as the
// nearest one it can.
class SettingManager {
public:
    // Reads "data/settings.ini": one key, tabs and a value per line; a line
    // beginning with "#" is a comment; a later line overrides an earlier one.
    // Returns what keeps the game from starting, for the console: the file
    // (or the data/ folder) cannot be read, or it defines no setting; empty
    // text when the settings were read. From then on a key that the game
    // asks for and the file lacks gets one log line, at the first ask.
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
    // text, and saying what it reads as. So does a number outside the range
    // that the game can use for the key, which reads as the nearer end of
    // that range.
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

    // Every setting that the code reads by its own name. Shader files may
    // name further settings, which count as known once a shader asks.
    static const std::vector<std::string>& knownSettings();

    // Names every key of the file that is no setting of the game (neither
    // a known setting nor one asked for so far), one log line each, with
    // the known key it most likely means ("PrinceMoveforce: no such
    // setting; PrinceMoveForce?"). Called once start-up is over, when every
    // file that names settings has been read.
    void reportUnknownKeys();
    // The known setting or key asked for that name most likely means: the
    // same letters in other case, or the nearest within a few letters;
    // empty text when none is that close.
    std::string closestKnownKey(const std::string& name) const;

private:
    // The stored text of key, which from now on counts as asked for.
    const std::string& valueOf(const std::string& key);
    // The leading whole or decimal number of the value as the numeric
    // reads take it: the nearest usable one, its faults logged once.
    double readNumber(const std::string& key, bool whole);
    // A key that the game asks for and the settings file lacks.
    bool isLacking(const std::string& key) const;
    // The fault of a numeric read, or empty text: the key is lacking, or
    // its text is not its number alone.
    std::string numberFault(const std::string& key, const std::string& text,
                            const std::string& textFault) const;
    // value, or the nearer end of the range that the game can use for key,
    // with what that means added to fault.
    double usableValue(const std::string& key, const std::string& text, double value,
                       std::string& fault) const;
    // Logs the faults of the text of key, once per key.
    void reportOnce(const std::string& key, const std::vector<std::string>& faults);

    std::map<std::string, std::string> settings;
    std::map<std::string, int> lineNumbers;
    std::set<std::string> reportedKeys;
    // Keys with a value from the file or from set().
    std::set<std::string> definedKeys;
    std::set<std::string> askedKeys;
    // Set by init: lacking keys are the file's lacks only once it was read.
    bool fileRead = false;
};

#endif

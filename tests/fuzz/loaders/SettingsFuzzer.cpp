// libFuzzer target: any bytes as "data/settings.ini", every key it defines
// read in every way the game reads settings, transform text included.
#include <cstddef>  // size_t
#include <cstdint>  // uint8_t
#include <string>   // the file's text
#include <vector>   // its lines and fields

#include "engine/IoUtility.h"       // cutting the text into lines
#include "engine/SettingManager.h"  // the loader
#include "engine/StringUtility.h"   // fields and transform text

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> lines =
        IoUtility::splitLines(std::string(reinterpret_cast<const char*>(data), size));
    SettingManager settings;
    settings.loadLines(lines);
    for (const std::string& line : lines) {
        std::vector<std::string> fields;
        StringUtility::split(line, fields, "\t");
        if (fields.empty()) {
            continue;
        }
        const std::string& key = fields[0];
        settings.getInt(key);
        settings.getFloat(key);
        settings.getBool(key);
        StringUtility::parseTransform(settings.getString(key));
    }
    return 0;
}

#include "game/HeightSampler.h"

#include <cmath>  // HUGE_VAL

#include "engine/Engine.h"  // the logger, the line reader, the tokenizer and the ray cast

namespace {

const char kPointFile[] = "data/height_sampler.ini";
const float kRayStartHeight = 5000.0f;
// Name, x and the distance along -z.
const size_t kPointFields = 3;

// A coordinate of a point line, read from its leading number; one that is
// not its number alone is logged with the line.
float coordinate(const std::string& text, const char* what, int lineNumber) {
    const StringUtility::NumberField field = StringUtility::readNumberField(text, HUGE_VAL);
    if (!field.fault.empty()) {
        engine.logger.logMessage("... %s, line %d: %s \"%s\" %s", kPointFile, lineNumber, what,
                                 text.c_str(), field.fault.c_str());
    }
    return static_cast<float>(field.value);
}

}  // namespace

void HeightSampler::init() {
    engine.logger.logMessage("Initiating Height Sampler");
    sample(engine.ioUtility.readLines(kPointFile));
}

void HeightSampler::sample(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int lineNumber = static_cast<int>(i + 1);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        StringUtility::split(line, fields, "\t");
        if (fields.size() < kPointFields) {
            continue;
        }
        const float x = coordinate(fields[1], "x", lineNumber);
        const float distance = coordinate(fields[2], "the distance", lineNumber);
        const Vector3 hit = engine.physicEngine.raycast(Vector3(x, kRayStartHeight, -distance),
                                                        Vector3(0.0f, -1.0f, 0.0f));
        engine.logger.logMessage("... Height Sample: %s\ttx=%f,ty=%f,tz=%f", fields[0].c_str(),
                                 static_cast<double>(hit.x), static_cast<double>(hit.y),
                                 static_cast<double>(hit.z));
    }
}

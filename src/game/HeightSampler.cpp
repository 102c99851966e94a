#include "game/HeightSampler.h"

#include "engine/Engine.h"  // the logger, the line reader, the tokenizer and the ray cast

namespace {

const char kPointFile[] = "data/height_sampler.ini";
const float kRayStartHeight = 5000.0f;
// Name, x and the distance along -z.
const size_t kPointFields = 3;

}  // namespace

void HeightSampler::init() {
    engine.logger.logMessage("Initiating Height Sampler");
    sample(engine.ioUtility.readLines(kPointFile));
}

void HeightSampler::sample(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        StringUtility::split(line, fields, "\t");
        if (fields.size() < kPointFields) {
            continue;
        }
        const float x = static_cast<float>(StringUtility::leadingDouble(fields[1].c_str()));
        const float distance = static_cast<float>(StringUtility::leadingDouble(fields[2].c_str()));
        const Vector3 hit = engine.physicEngine.raycast(Vector3(x, kRayStartHeight, -distance),
                                                        Vector3(0.0f, -1.0f, 0.0f));
        engine.logger.logMessage("... Height Sample: %s\ttx=%f,ty=%f,tz=%f", fields[0].c_str(),
                                 static_cast<double>(hit.x), static_cast<double>(hit.y),
                                 static_cast<double>(hit.z));
    }
}

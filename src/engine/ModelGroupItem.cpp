#include "engine/ModelGroupItem.h"

#include <algorithm>  // std::min, std::swap
#include <cmath>      // HUGE_VAL
#include <numeric>    // std::iota

#include "engine/Engine.h"           // the logger
#include "engine/RandomGenerator.h"  // the process-wide draws
#include "engine/SourceLine.h"       // the line a count comes from
#include "engine/StringUtility.h"    // numbers and transform text

namespace {

const int kShuffleSwaps = 200;

// low + (draw mod (high - low + 1)); 0 when the range runs backwards. The
// draw is made either way, so a broken item costs the same draws.
int drawCount(int low, int high) {
    const int draw = RandomGenerator::next();
    const long long span = static_cast<long long>(high) - low + 1;
    if (span < 1) {
        return 0;
    }
    return static_cast<int>(low + draw % span);
}

// Which of candidates entries a drawing of count uses, in the order they are
// used: one drawn index for a count of 1; otherwise all indices in list
// order, shuffled by a chain of swaps only when at least two candidates
// would stay unused. count is at most candidates, which is at least 1.
std::vector<int> chooseIndices(int count, int candidates) {
    std::vector<int> indices(candidates, 0);
    if (count <= 1) {
        indices[0] = RandomGenerator::next() % candidates;
        return indices;
    }
    std::iota(indices.begin(), indices.end(), 0);
    if (count < candidates - 1) {
        int cursor = 0;
        for (int swap = 0; swap < kShuffleSwaps; ++swap) {
            const int target = RandomGenerator::next() % candidates;
            std::swap(indices[cursor], indices[target]);
            cursor = target;
        }
    }
    return indices;
}

// The count of a count key. A count with text after its whole number
// reads as that number, with one log line; a negative count is kept, so
// that the draws stay as the file asks, but a drawing below 1 places
// nothing: say so.
int readCount(const std::string& key, const std::string& value) {
    const std::string where = SourceLine::describe("Model group");
    // No range: a count too large for an int is clamped.
    const StringUtility::NumberField field = StringUtility::readWholeNumberField(value, HUGE_VAL);
    if (!field.fault.empty()) {
        engine.logger.logMessage("... %s: %s \"%s\" %s", where.c_str(), key.c_str(),
                                 value.c_str(), field.fault.c_str());
    }
    const int count = static_cast<int>(field.value);
    if (count < 0) {
        engine.logger.logMessage("... %s: %s %d is negative; a drawing below 1 places nothing",
                                 where.c_str(), key.c_str(), count);
    }
    return count;
}

}  // namespace

void ModelGroupItem::applyKey(const std::string& key, const std::string& value) {
    if (key == "MinPos") {
        minPos = readCount(key, value);
    } else if (key == "MaxPos") {
        maxPos = readCount(key, value);
    } else if (key == "MinModel") {
        minModel = readCount(key, value);
    } else if (key == "MaxModel") {
        maxModel = readCount(key, value);
    } else if (key == "PhysType") {
        physType = value;
    } else if (key == "Position") {
        positions.push_back(StringUtility::parseTransform(value));
    } else if (key == "Model") {
        models.push_back(value);
    }
}

void ModelGroupItem::reportLimits(const std::string& groupName, int number) const {
    Logger& logger = engine.logger;
    const char* group = groupName.c_str();
    const int positionCount = static_cast<int>(positions.size());
    const int modelCount = static_cast<int>(models.size());
    if (maxPos < minPos || maxModel < minModel) {
        logger.logMessage("... Model group %s, item %d: a count range runs backwards; "
                          "the item places nothing",
                          group, number);
        return;
    }
    if (maxPos < 1 || maxModel < 1) {
        return;  // never places anything: nothing else matters
    }
    if (positionCount == 0 || modelCount == 0) {
        logger.logMessage("... Model group %s, item %d: no %s listed; the item places nothing",
                          group, number, positionCount == 0 ? "Position" : "Model");
        return;
    }
    if (maxPos > positionCount) {
        logger.logMessage("... Model group %s, item %d: MaxPos %d is above the %d positions "
                          "listed; at most %d are placed",
                          group, number, maxPos, positionCount, positionCount);
    }
    if (maxModel > modelCount) {
        logger.logMessage("... Model group %s, item %d: MaxModel %d is above the %d models "
                          "listed; at most %d are used",
                          group, number, maxModel, modelCount, modelCount);
    }
}

void ModelGroupItem::place(std::vector<ModelListItem>& result) const {
    int positionCount = drawCount(minPos, maxPos);
    int modelCount = drawCount(minModel, maxModel);
    if (positionCount < 1 || modelCount < 1 || positions.empty() || models.empty()) {
        return;
    }
    positionCount = std::min(positionCount, static_cast<int>(positions.size()));
    modelCount = std::min(modelCount, static_cast<int>(models.size()));
    const std::vector<int> positionIndex =
        chooseIndices(positionCount, static_cast<int>(positions.size()));
    const std::vector<int> modelIndex = chooseIndices(modelCount, static_cast<int>(models.size()));
    for (int j = 0; j < positionCount; ++j) {
        ModelListItem placed;
        placed.matrix = positions[positionIndex[j]];
        placed.physType = physType;
        placed.model = models[modelIndex[RandomGenerator::next() % modelCount]];
        result.push_back(placed);
    }
}

/*
 * Turns the lines of a model group file into "[ITEM]" blocks and draws placements from them. read
 * applies each key line to the last opened item, then, once the whole file is read, asks every
 * item to report its count limits, so a block is checked with all its keys in place. drawModels
 * appends each item's drawing in file order.
 */
#include "engine/ModelGroup.h"

#include "engine/Engine.h"         // the logger
#include "engine/SourceLine.h"     // the line that positions come from
#include "engine/StringUtility.h"  // the tab tokenizer

namespace {

const char kModelGroupFolder[] = "data/modelGroups/";

}  // namespace

void ModelGroup::read(const std::string& name, const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            continue;
        }
        if (line == "[ITEM]") {
            items.emplace_back();
            continue;
        }
        std::vector<std::string> fields;
        StringUtility::split(line, fields, "\t");
        // A line without a tab, such as a bare key, is skipped without a log line.
        if (fields.size() < 2) {
            continue;
        }
        if (items.empty()) {
            engine.logger.logMessage("... Model group %s, line %d: key before the first [ITEM] "
                                     "is ignored",
                                     name.c_str(), static_cast<int>(i + 1));
            continue;
        }
        // Kept alive across applyKey so that count warnings, which describe the current source
        // line, name this file and line (counted from 1).
        const SourceLine where(kModelGroupFolder + name, static_cast<int>(i + 1));
        items.back().applyKey(fields[0], fields[1]);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].reportLimits(name, static_cast<int>(i + 1));
    }
}

std::vector<ModelListItem> ModelGroup::drawModels() const {
    std::vector<ModelListItem> result;
    for (const ModelGroupItem& item : items) {
        item.place(result);
    }
    return result;
}

// libFuzzer target: any bytes as a model group file, read and drawn from
// several times; every placed model must come from its item's lists.
#include <algorithm>  // std::find
#include <cstddef>    // size_t
#include <cstdint>    // uint8_t
#include <cstdlib>    // std::abort
#include <string>     // the file's text
#include <vector>     // its lines

#include "engine/IoUtility.h"   // cutting the text into lines
#include "engine/ModelGroup.h"  // the loader

namespace {

bool listedIn(const ModelGroup& group, const ModelListItem& placed) {
    for (const ModelGroupItem& item : group.items) {
        if (std::find(item.models.begin(), item.models.end(), placed.model) != item.models.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ModelGroup group;
    group.read("fuzz.mgf",
               IoUtility::splitLines(std::string(reinterpret_cast<const char*>(data), size)));
    size_t positions = 0;
    for (const ModelGroupItem& item : group.items) {
        positions += item.positions.size();
    }
    for (int drawing = 0; drawing < 3; ++drawing) {
        const std::vector<ModelListItem> placed = group.drawModels();
        if (placed.size() > positions) {
            std::abort();
        }
        for (const ModelListItem& item : placed) {
            if (!listedIn(group, item)) {
                std::abort();
            }
        }
    }
    return 0;
}

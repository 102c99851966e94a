#ifndef ENGINE_MODELGROUP_H
#define ENGINE_MODELGROUP_H

#include <string>  // the group's name and its lines
#include <vector>  // the items

#include "engine/ModelGroupItem.h"  // the "[ITEM]" blocks

// A loaded model group file: its "[ITEM]" blocks in file order.
class ModelGroup {
public:
    std::vector<ModelGroupItem> items;

    // Reads the lines of a model group file. "[ITEM]" (the whole line) opens
    // an item; every other line is a key, a tab and a value for the item
    // opened last. A key line before the first item is logged and ignored.
    void read(const std::string& name, const std::vector<std::string>& lines);

    // One drawing of every item in file order: a fresh list on every call.
    std::vector<ModelListItem> drawModels() const;
};

#endif

#ifndef ENGINE_MODELGROUPITEM_H
#define ENGINE_MODELGROUPITEM_H

#include <string>  // model names and the physics kind
#include <vector>  // candidate positions and models

#include "engine/Matrix.h"         // candidate positions
#include "engine/ModelListItem.h"  // what a drawing yields

// One "[ITEM]" block of a model group file: candidate positions and models,
// and how many of each a drawing uses.
class ModelGroupItem {
public:
    int minPos = 1;
    int maxPos = 1;
    std::vector<Matrix> positions;
    int minModel = 1;
    int maxModel = 1;
    std::vector<std::string> models;
    std::string physType = "CONVEX";

    // Applies one key line of the block; keys other than the seven are
    // ignored.
    void applyKey(const std::string& key, const std::string& value);

    // Logs, once at load, each way in which the item lies outside what a
    // drawing can honour: a count range that runs backwards, more positions
    // or models than it lists, an empty list for a count that can be
    // non-zero. number is the item's place in its group, counted from 1.
    void reportLimits(const std::string& groupName, int number) const;

    // Draws the item's placements from the process-wide random sequence
    // and appends them to result: nPos distinct positions, each with one of
    // nModel candidate models. Counts beyond the lists are cut to the lists,
    // so nothing is ever read outside them; an item without positions or
    // models, or with a count below 1, places nothing after its two count
    // draws.
    void place(std::vector<ModelListItem>& result) const;
};

#endif

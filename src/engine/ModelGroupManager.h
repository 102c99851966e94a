#ifndef ENGINE_MODELGROUPMANAGER_H
#define ENGINE_MODELGROUPMANAGER_H

#include <map>     // groups by file name
#include <memory>  // owned groups
#include <string>  // names
#include <vector>  // the placed models

#include "engine/ModelGroup.h"     // a loaded group
#include "engine/ModelListItem.h"  // what a request yields

// Model groups from "data/modelGroups/": clusters of models scattered at
// random. A group is read on its first request and kept until the process
// ends; every request draws a new placement from it.
class ModelGroupManager {
public:
    std::map<std::string, std::unique_ptr<ModelGroup>> groups;

    // A new drawing of the named group, which is loaded (and logged) on its
    // first request. A group file that cannot be read places nothing.
    std::vector<ModelListItem> getModelList(std::string name);
    bool isLoaded(std::string name);
    // Reads "data/modelGroups/" + name and stores the group under the name.
    void loadModelGroup(std::string name);
};

#endif

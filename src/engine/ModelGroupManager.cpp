/*
 * Loads model group files on first request, keeps them by name and hands out a fresh random
 * drawing of the named group on every request.
 */
#include "engine/ModelGroupManager.h"

#include "engine/Engine.h"  // the logger and the line reader

namespace {

const char kModelGroupFolder[] = "data/modelGroups/";

}  // namespace

std::vector<ModelListItem> ModelGroupManager::getModelList(std::string name) {
    if (!isLoaded(name)) {
        engine.logger.logMessage("...... Loading Model Group: %s", name.c_str());
        loadModelGroup(name);
    }
    // Safe to index: loadModelGroup always stores a group under the name.
    return groups[name]->drawModels();
}

bool ModelGroupManager::isLoaded(std::string name) {
    return groups.count(name) != 0;
}

void ModelGroupManager::loadModelGroup(std::string name) {
    auto group = std::make_unique<ModelGroup>();
    const std::string path = engine.ioUtility.dataPath(kModelGroupFolder, name);
    // An unresolved path reads no lines, giving a group without items that is still stored and so
    // not retried.
    group->read(name, path.empty() ? std::vector<std::string>() : engine.ioUtility.readLines(path));
    groups[name] = std::move(group);
}

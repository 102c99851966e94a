#include "engine/ModelManager.h"

#include "engine/BinaryModelFile.h"  // the binary model format
#include "engine/Engine.h"           // logger, settings and the render queue

namespace {

const char kModelFolder[] = "data/models/";

}  // namespace

void ModelManager::init() {
    engine.logger.logMessage("Initiating Model Manager");
}

bool ModelManager::exists(std::string name) {
    return models.count(name) != 0;
}

Model* ModelManager::getModel(std::string name) {
    const auto found = models.find(name);
    if (found != models.end()) {
        return found->second.get();
    }
    engine.logger.logMessage("...... Loading Model: %s", name.c_str());
    const std::string ending = name.size() >= 3 ? name.substr(name.size() - 3) : std::string();
    if (ending == "fbx") {
        loadFbx(name);
    } else if (ending == "qtz") {
        loadBinaryModel(name);
    }
    if (!exists(name)) {
        engine.logger.logMessage("... Could not load model: %s", name.c_str());
        models[name] = std::make_unique<Model>();
    }
    Model* model = models[name].get();
    model->computeTangents();
    model->shaderName = engine.settingManager.getString("default_shader");
    model->getBoundingVolume();
    engine.renderer.registerModel(model);
    return model;
}

void ModelManager::loadBinaryModel(std::string name) {
    auto model = std::make_unique<Model>();
    const std::string fault = BinaryModelFile::read(kModelFolder + name, *model);
    if (!fault.empty()) {
        engine.logger.logMessage("... Could not read model %s: %s", name.c_str(), fault.c_str());
    }
    models[name] = std::move(model);
}

// The FBX reader fills this in; until then every FBX file is refused and
// getModel stores its empty model.
void ModelManager::loadFbx(std::string /*name*/) {}

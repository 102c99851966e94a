#include "platform/FbxScene.h"

#include <map>      // meshes read, by geometry
#include <utility>  // std::move

#include "platform/FbxAsciiReader.h"   // text files
#include "platform/FbxBinaryReader.h"  // binary files
#include "platform/FbxObjectGraph.h"   // objects and connections
#include "platform/MappedFile.h"       // the file's bytes

namespace platform {
namespace {

const int kFirstVersion = 6100;
const int kVersionLimit = 8000;

std::string textureFileName(const FbxRecord& texture) {
    const FbxRecord* fileName = texture.findChild("FileName");
    if (fileName != nullptr && !fileName->getText(0).empty()) {
        return fileName->getText(0);
    }
    const FbxRecord* relative = texture.findChild("RelativeFilename");
    return relative != nullptr ? relative->getText(0) : std::string();
}

// A material's diffuse texture, or else its first texture; null for none.
const FbxRecord* findMaterialTexture(const FbxObjectGraph& graph, const std::string& material) {
    const FbxRecord* first = nullptr;
    for (const FbxLink& link : graph.linksTo(material)) {
        const FbxRecord* object = graph.find(link.source);
        if (object == nullptr || object->name != "Texture") {
            continue;
        }
        if (link.property == "DiffuseColor") {
            return object;
        }
        if (first == nullptr) {
            first = object;
        }
    }
    return first;
}

// The first texture connected to a model, directly (as FBX 6 files do) or
// through one of its materials (as FBX 7 files do).
std::string findTextureFileName(const FbxObjectGraph& graph, const std::string& model) {
    for (const FbxLink& link : graph.linksTo(model)) {
        const FbxRecord* object = graph.find(link.source);
        if (object == nullptr) {
            continue;
        }
        if (object->name == "Texture") {
            return textureFileName(*object);
        }
        if (object->name == "Material") {
            if (const FbxRecord* texture = findMaterialTexture(graph, link.source)) {
                return textureFileName(*texture);
            }
        }
    }
    return std::string();
}

// FBX 6 keeps the attribute in the model: its class ("Mesh", "Null",
// "Light", ...) and, for meshes, the geometry itself.
FbxAttributeType findVersion6Attribute(FbxRecord& model, FbxRecord*& geometry) {
    const std::string& type = model.getText(1);
    if (type.empty()) {
        return FbxAttributeType::None;
    }
    if (type != "Mesh") {
        return FbxAttributeType::Other;
    }
    geometry = &model;
    return FbxAttributeType::Mesh;
}

// FBX 7 connects the attribute to the model: a "Geometry" of class "Mesh"
// for meshes, a "Geometry" of another class or a "NodeAttribute" otherwise.
FbxAttributeType findVersion7Attribute(const FbxObjectGraph& graph, const std::string& model,
                                       FbxRecord*& geometry) {
    for (const FbxLink& link : graph.linksTo(model)) {
        FbxRecord* attribute = graph.find(link.source);
        if (link.kind != "OO" || attribute == nullptr ||
            (attribute->name != "Geometry" && attribute->name != "NodeAttribute")) {
            continue;
        }
        if (attribute->name != "Geometry" || attribute->getText(1) != "Mesh") {
            return FbxAttributeType::Other;
        }
        geometry = attribute;
        return FbxAttributeType::Mesh;
    }
    return FbxAttributeType::None;
}

}  // namespace

bool FbxScene::import(const std::string& path) {
    const MappedFile file(path);
    if (!file.isOpen()) {
        rootChildren.clear();
        return fail("cannot open the file");
    }
    return importFromMemory(file.getData(), file.getSize());
}

bool FbxScene::importFromMemory(const char* data, size_t size) {
    rootChildren.clear();
    error.clear();
    FbxDocument document;
    if (FbxBinaryReader::hasMagic(data, size)) {
        FbxBinaryReader reader;
        if (!reader.read(data, size, document)) {
            return fail(reader.getError());
        }
    } else {
        FbxAsciiReader reader;
        if (!reader.read(data, size, document)) {
            return fail(reader.getError());
        }
    }
    if (document.version < kFirstVersion || document.version >= kVersionLimit) {
        return fail("unsupported FBX version " + std::to_string(document.version));
    }
    if (!buildScene(document)) {
        rootChildren.clear();
        return false;
    }
    return true;
}

const std::string& FbxScene::getError() const {
    return error;
}

int FbxScene::getRootChildCount() const {
    return static_cast<int>(rootChildren.size());
}

const FbxNode& FbxScene::getRootChild(int index) const {
    return rootChildren[index];
}

bool FbxScene::fail(std::string reason) {
    error = std::move(reason);
    return false;
}

bool FbxScene::buildScene(FbxDocument& document) {
    const bool version7 = document.hasNumberedObjects();
    const FbxObjectGraph graph(document);
    // Reading a mesh takes the arrays out of its record, and FBX 7 models
    // may share one geometry: later users copy the mesh read first, which
    // shares its arrays.
    std::map<const FbxRecord*, size_t> readGeometries;
    for (const FbxLink& link : graph.linksTo(graph.getRootKey())) {
        FbxRecord* model = graph.find(link.source);
        if (link.kind != "OO" || model == nullptr || model->name != "Model") {
            continue;
        }
        FbxNode node;
        node.name = model->getText(0);
        FbxRecord* geometry = nullptr;
        node.attributeType = version7 ? findVersion7Attribute(graph, link.source, geometry)
                                      : findVersion6Attribute(*model, geometry);
        if (geometry != nullptr) {
            const auto read = readGeometries.find(geometry);
            if (read != readGeometries.end()) {
                node.mesh = rootChildren[read->second].mesh;
            } else {
                readGeometries.emplace(geometry, rootChildren.size());
                std::string reason;
                if (!FbxMesh::fromGeometry(*geometry, node.mesh, reason)) {
                    return fail("\"" + geometry->getText(0) + "\": " + reason);
                }
            }
            // FBX 6 names the texture through layer 0's texture element.
            if (version7 || node.mesh.hasTextureElement()) {
                node.mesh.setTextureFileName(findTextureFileName(graph, link.source));
            }
        }
        rootChildren.push_back(std::move(node));
    }
    return true;
}

}  // namespace platform

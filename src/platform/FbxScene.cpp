#include "platform/FbxScene.h"

#include <cstdio>   // FILE, fopen, fread
#include <utility>  // std::move

#include "platform/FbxAsciiReader.h"   // text files
#include "platform/FbxBinaryReader.h"  // binary files
#include "platform/FbxObjectGraph.h"   // objects and connections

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
// "Light", ...) and, for meshes, the geometry itself. The texture counts
// only when layer 0 has a texture element.
FbxNode readVersion6Node(const FbxObjectGraph& graph, const std::string& key,
                         const FbxRecord& model) {
    FbxNode node;
    node.name = model.getText(0);
    const std::string& type = model.getText(1);
    if (type.empty()) {
        return node;
    }
    if (type != "Mesh") {
        node.attributeType = FbxAttributeType::Other;
        return node;
    }
    node.attributeType = FbxAttributeType::Mesh;
    node.mesh = FbxMesh::fromGeometry(model);
    if (node.mesh.hasTextureElement()) {
        node.mesh.setTextureFileName(findTextureFileName(graph, key));
    }
    return node;
}

// FBX 7 connects the attribute to the model: a "Geometry" of class "Mesh"
// for meshes, a "Geometry" of another class or a "NodeAttribute" otherwise.
FbxNode readVersion7Node(const FbxObjectGraph& graph, const std::string& key,
                         const FbxRecord& model) {
    FbxNode node;
    node.name = model.getText(0);
    for (const FbxLink& link : graph.linksTo(key)) {
        const FbxRecord* attribute = graph.find(link.source);
        if (link.kind != "OO" || attribute == nullptr ||
            (attribute->name != "Geometry" && attribute->name != "NodeAttribute")) {
            continue;
        }
        if (attribute->name != "Geometry" || attribute->getText(1) != "Mesh") {
            node.attributeType = FbxAttributeType::Other;
            return node;
        }
        node.attributeType = FbxAttributeType::Mesh;
        node.mesh = FbxMesh::fromGeometry(*attribute);
        node.mesh.setTextureFileName(findTextureFileName(graph, key));
        return node;
    }
    return node;
}

}  // namespace

bool FbxScene::import(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        rootChildren.clear();
        return fail("cannot open the file");
    }
    std::string content;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        content.reserve(size > 0 ? static_cast<size_t>(size) : 0);
        std::rewind(file);
    }
    char chunk[65536];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        content.append(chunk, count);
    }
    std::fclose(file);
    return importFromMemory(content.data(), content.size());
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
    buildScene(document);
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

void FbxScene::buildScene(const FbxDocument& document) {
    const FbxObjectGraph graph(document);
    for (const FbxLink& link : graph.linksTo(graph.getRootKey())) {
        const FbxRecord* model = graph.find(link.source);
        if (link.kind != "OO" || model == nullptr || model->name != "Model") {
            continue;
        }
        rootChildren.push_back(document.hasNumberedObjects()
                                   ? readVersion7Node(graph, link.source, *model)
                                   : readVersion6Node(graph, link.source, *model));
    }
}

}  // namespace platform

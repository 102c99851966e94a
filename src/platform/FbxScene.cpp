#include "platform/FbxScene.h"

#include <cctype>   // std::tolower
#include <map>      // meshes read, by geometry
#include <utility>  // std::move

#include "platform/FbxAsciiReader.h"   // text files
#include "platform/FbxBinaryReader.h"  // binary files
#include "platform/FbxObjectGraph.h"   // objects and connections

namespace platform {
namespace {

const int kFirstVersion = 6100;
const int kVersionLimit = 8000;

// Files written on Windows hold an absolute path in "FileName" and the path
// relative to the file in "RelativeFilename"; the relative one names the
// texture as the modeller meant it.
std::string textureFileName(const FbxRecord& texture) {
    const FbxRecord* relative = texture.findChild("RelativeFilename");
    if (relative != nullptr && !relative->getText(0).empty()) {
        return relative->getText(0);
    }
    const FbxRecord* fileName = texture.findChild("FileName");
    return fileName != nullptr ? fileName->getText(0) : std::string();
}

// The first texture connected to an object; null for none.
const FbxRecord* findFirstTexture(const FbxObjectGraph& graph, const std::string& key) {
    for (const FbxLink& link : graph.linksTo(key)) {
        const FbxRecord* object = graph.find(link.source);
        if (object != nullptr && object->name == "Texture") {
            return object;
        }
    }
    return nullptr;
}

// Whether a material property names the base colour of a physically based
// material, in any of the spellings tools use after the last "|":
// "3dsMax|main|baseColorMap", "3dsMax|Parameters|base_color_map",
// "Maya|baseColor", "Base Color".
bool namesBaseColour(const std::string& property) {
    std::string name;
    for (size_t i = property.rfind('|') + 1; i < property.size(); ++i) {
        const char c = property[i];
        if (c != ' ' && c != '_') {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return name == "basecolor" || name == "basecolormap";
}

bool namesDiffuseColour(const std::string& property) {
    return property == "DiffuseColor";
}

// The texture connected to a property of a material that the test picks,
// directly or as the first texture of a layered one; null for none.
const FbxRecord* findPropertyTexture(const FbxObjectGraph& graph, const std::string& material,
                                     bool (*picks)(const std::string& property)) {
    for (const FbxLink& link : graph.linksTo(material)) {
        const FbxRecord* object = graph.find(link.source);
        if (object == nullptr || !picks(link.property)) {
            continue;
        }
        if (object->name == "Texture") {
            return object;
        }
        if (object->name == "LayeredTexture") {
            return findFirstTexture(graph, link.source);
        }
    }
    return nullptr;
}

// The texture of the first of a model's materials that has one on a
// property the test picks; null for none.
const FbxRecord* findMaterialTexture(const FbxObjectGraph& graph, const std::string& model,
                                     bool (*picks)(const std::string& property)) {
    for (const FbxLink& link : graph.linksTo(model)) {
        const FbxRecord* object = graph.find(link.source);
        if (object == nullptr || object->name != "Material") {
            continue;
        }
        if (const FbxRecord* texture = findPropertyTexture(graph, link.source, picks)) {
            return texture;
        }
    }
    return nullptr;
}

// A model's colour texture: the one that gives one of its materials its
// diffuse colour; else, for physically based materials, the one that gives
// the base colour; else layer 0's, the first texture connected to the model
// itself, where the model's textures may hang (layer 0's texture element
// in FBX 6, always in FBX 7). Maps of other properties (normals, specular)
// are no colour textures.
std::string findTextureFileName(const FbxObjectGraph& graph, const std::string& model,
                                bool texturesOnModel) {
    const FbxRecord* texture = findMaterialTexture(graph, model, namesDiffuseColour);
    if (texture == nullptr) {
        texture = findMaterialTexture(graph, model, namesBaseColour);
    }
    if (texture == nullptr && texturesOnModel) {
        texture = findFirstTexture(graph, model);
    }
    return texture != nullptr ? textureFileName(*texture) : std::string();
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
    MappedFile file(path, MappedFile::Reading::FrontToBack);
    if (!file.isOpen()) {
        rootChildren.clear();
        notes.clear();
        return fail("cannot open the file");
    }
    return importBytes(file.getData(), file.getSize(), &file);
}

bool FbxScene::importFromMemory(const char* data, size_t size) {
    return importBytes(data, size, nullptr);
}

// Model parts hold floats: the readers keep real arrays as floats, at half
// the memory, and give the file's pages back as they pass them.
bool FbxScene::importBytes(const char* data, size_t size, MappedFile* file) {
    rootChildren.clear();
    notes.clear();
    error.clear();
    FbxDocument document;
    if (FbxBinaryReader::hasMagic(data, size)) {
        FbxBinaryReader reader;
        reader.setRealArraysAsFloats(true);
        if (!reader.read(data, size, document, file)) {
            return fail(reader.getError());
        }
    } else {
        FbxAsciiReader reader;
        reader.setRealArraysAsFloats(true);
        if (!reader.read(data, size, document, file)) {
            return fail(reader.getError());
        }
    }
    if (document.version < kFirstVersion || document.version >= kVersionLimit) {
        return fail("unsupported FBX version " + std::to_string(document.version));
    }
    if (!buildScene(document)) {
        rootChildren.clear();
        notes.clear();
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

const std::vector<std::string>& FbxScene::getNotes() const {
    return notes;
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
        if (geometry == nullptr && model->getText(1) == "Mesh") {
            notes.push_back("\"" + node.name + "\" is a mesh without geometry");
        }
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
            node.mesh.setTextureFileName(
                findTextureFileName(graph, link.source, version7 || node.mesh.hasTextureElement()));
        }
        rootChildren.push_back(std::move(node));
    }
    return true;
}

}  // namespace platform

#include "fbx/FbxSceneWriter.h"

#include <cstdint>  // ids
#include <utility>  // std::move

using platform::FbxDocument;
using platform::FbxProperty;
using platform::FbxRecord;

namespace {

// FBX 7 numbers every object; the root node is 0.
const int64_t kFirstId = 1000;
// Each mesh gets a block of four numbers: the model, then its geometry (+1), material (+2) and
// texture (+3). Mesh 2, for example, gets model 1008, geometry 1009, material 1010 and texture
// 1011.
const int64_t kIdsPerMesh = 4;
// Models that share a mesh's geometry are numbered from here, a block of
// numbers per mesh whose last two number their material and texture.
const int64_t kFirstSharingId = 1000000000;
// Mesh 1's block starts at 1001000000. Its sharing models take 1001000000 + k, its shared material
// 1001999998 and the texture 1001999999. sharingModels must therefore stay below 999998, or a
// model number would run into the material's.
const int64_t kSharingIdsPerMesh = 1000000;

FbxRecord record(std::string name, std::vector<FbxProperty> properties,
                 std::vector<FbxRecord> children = {}) {
    return FbxRecord::make(std::move(name), std::move(properties), std::move(children));
}

FbxProperty text(std::string value) {
    return FbxProperty::makeText(std::move(value));
}

// In FBX type codes, 'I' is a 32-bit integer, 'L' a 64-bit one, 'D' a double, and the lowercase
// 'i' and 'd' are arrays of them.
FbxProperty int32(int64_t value) {
    return FbxProperty::makeInteger('I', value);
}

FbxProperty id(int64_t value) {
    return FbxProperty::makeInteger('L', value);
}

FbxProperty real(double value) {
    return FbxProperty::makeReal('D', value);
}

FbxRecord indexArray(std::string name, std::vector<int64_t> values) {
    return record(std::move(name), {FbxProperty::makeIntegers('i', std::move(values))});
}

FbxRecord realArray(std::string name, std::vector<double> values) {
    return record(std::move(name), {FbxProperty::makeReals('d', std::move(values))});
}

// The polygons as FBX stores them: the last corner of each as -(index + 1).
std::vector<int64_t> polygonVertexIndex(const FbxSceneMesh& mesh) {
    std::vector<int64_t> indices;
    for (const std::vector<int>& polygon : mesh.polygons) {
        for (size_t corner = 0; corner < polygon.size(); ++corner) {
            // ~x equals -(x + 1), which marks the polygon's last corner. The triangle {0, 1, 2}
            // becomes 0, 1, -3. A polygon with one corner writes only its negated index.
            indices.push_back(corner + 1 == polygon.size() ? ~polygon[corner] : polygon[corner]);
        }
    }
    return indices;
}

// Used for UVIndex. Its order matches the corners of PolygonVertexIndex only while texCoordIndices
// is shaped like polygons.
std::vector<int64_t> flatten(const std::vector<std::vector<int>>& lists) {
    std::vector<int64_t> values;
    for (const std::vector<int>& list : lists) {
        values.insert(values.end(), list.begin(), list.end());
    }
    return values;
}

// Every element has the same four header children followed by its own content. Its property 0 is
// the typed index that the layer's TypedIndex 0 points to.
FbxRecord layerElement(std::string type, std::string mapping, std::string reference,
                       std::vector<FbxRecord> content) {
    std::vector<FbxRecord> children = {
        record("Version", {int32(101)}),
        record("Name", {text("")}),
        record("MappingInformationType", {text(std::move(mapping))}),
        record("ReferenceInformationType", {text(std::move(reference))}),
    };
    for (FbxRecord& item : content) {
        children.push_back(std::move(item));
    }
    return record(std::move(type), {int32(0)}, std::move(children));
}

// Vertices, polygons and layer 0 of a mesh, the same in both layouts except
// for how the texture is reached: through a texture element in FBX 6 (unless
// it hangs on the material), through the material in FBX 7.
std::vector<FbxRecord> geometryRecords(const FbxSceneMesh& mesh, bool version7) {
    std::vector<FbxRecord> records = {
        realArray("Vertices", mesh.controlPoints),
        indexArray("PolygonVertexIndex", polygonVertexIndex(mesh)),
        record("GeometryVersion", {int32(124)}),
    };
    // Records the elements in the order they are written, so Layer 0 lists exactly the elements
    // that exist.
    std::vector<std::string> layerTypes;
    if (!mesh.normals.empty()) {
        std::vector<FbxRecord> content = {realArray("Normals", mesh.normals)};
        if (!mesh.normalIndices.empty()) {
            content.push_back(indexArray(
                "NormalsIndex",
                std::vector<int64_t>(mesh.normalIndices.begin(), mesh.normalIndices.end())));
        }
        records.push_back(layerElement("LayerElementNormal", mesh.normalMapping,
                                       mesh.normalIndices.empty() ? "Direct" : "IndexToDirect",
                                       std::move(content)));
        layerTypes.push_back("LayerElementNormal");
    }
    if (!mesh.texCoords.empty()) {
        records.push_back(layerElement("LayerElementUV", "ByPolygonVertex", "IndexToDirect",
                                       {realArray("UV", mesh.texCoords),
                                        indexArray("UVIndex", flatten(mesh.texCoordIndices))}));
        layerTypes.push_back("LayerElementUV");
    }
    // FBX 7 always takes this branch when there is a texture, and so does FBX 6 with
    // textureOnMaterial. All polygons use material 0, which is the one material connected to the
    // model.
    if (!mesh.textureFileName.empty() && (version7 || mesh.textureOnMaterial)) {
        records.push_back(layerElement("LayerElementMaterial", "AllSame", "IndexToDirect",
                                       {indexArray("Materials", {0})}));
        layerTypes.push_back("LayerElementMaterial");
    } else if (!mesh.textureFileName.empty()) {
        records.push_back(
            layerElement("LayerElementTexture", "AllSame", "Direct",
                         {record("BlendMode", {text("Translucent")}),
                          record("TextureAlpha", {real(1.0)}), record("TextureId", {int32(0)})}));
        layerTypes.push_back("LayerElementTexture");
    }
    // Without normals, texture coordinates or a texture, the layer holds only its Version.
    std::vector<FbxRecord> layer = {record("Version", {int32(100)})};
    for (const std::string& type : layerTypes) {
        layer.push_back(record("LayerElement", {},
                               {record("Type", {text(type)}), record("TypedIndex", {int32(0)})}));
    }
    records.push_back(record("Layer", {int32(0)}, std::move(layer)));
    return records;
}

// The FBX 7 form "P" has four texts before the values, and FBX 6's "Property" has three. The flags
// "A" and "A+" follow each version's layout.
FbxRecord translationProperty(const FbxSceneMesh& mesh, bool version7) {
    const double* t = mesh.translation;
    if (version7) {
        return record("P", {text("Lcl Translation"), text("Lcl Translation"), text(""), text("A"),
                            real(t[0]), real(t[1]), real(t[2])});
    }
    return record("Property", {text("Lcl Translation"), text("Lcl Translation"), text("A+"),
                               real(t[0]), real(t[1]), real(t[2])});
}

std::vector<FbxRecord> textureRecords(const std::string& name, const std::string& fileName,
                                      const std::string& relativeFileName) {
    return {
        record("Type", {text("TextureVideoClip")}),
        record("Version", {int32(202)}),
        record("TextureName", {text("Texture::" + name)}),
        record("FileName", {text(fileName)}),
        record("RelativeFilename", {text(relativeFileName.empty() ? fileName : relativeFileName)}),
    };
}

std::vector<FbxRecord> textureRecords(const FbxSceneMesh& mesh) {
    return textureRecords(mesh.name, mesh.textureFileName, mesh.textureRelativeFileName);
}

FbxRecord material(std::vector<FbxProperty> properties) {
    return record("Material", std::move(properties),
                  {record("Version", {int32(102)}), record("ShadingModel", {text("lambert")})});
}

FbxRecord header(int version) {
    return record(
        "FBXHeaderExtension", {},
        {record("FBXHeaderVersion", {int32(1003)}), record("FBXVersion", {int32(version)}),
         record("Creator", {text("Roll City content generator")})});
}

// Sets the axis numbers and a unit scale of 1.0 in FBX 7's Properties70 form. FBX 6 documents get
// no GlobalSettings.
FbxRecord globalSettings() {
    const auto axis = [](const char* name, int value) {
        return record("P", {text(name), text("int"), text("Integer"), text(""), int32(value)});
    };
    return record("GlobalSettings", {},
                  {record("Version", {int32(1000)}),
                   record("Properties70", {},
                          {axis("UpAxis", 1), axis("UpAxisSign", 1), axis("FrontAxis", 2),
                           axis("FrontAxisSign", 1), axis("CoordAxis", 0), axis("CoordAxisSign", 1),
                           record("P", {text("UnitScaleFactor"), text("double"), text("Number"),
                                        text(""), real(1.0)})})});
}

// FBX 7: the mesh's model (numbered by its place in the scene), geometry and,
// with a texture, a material whose diffuse colour the texture gives.
void addVersion7Mesh(const FbxSceneMesh& mesh, size_t index, FbxRecord& objects,
                     FbxRecord& connections) {
    const int64_t model = kFirstId + kIdsPerMesh * static_cast<int64_t>(index);
    // A mesh's parent is numbered the same way as the mesh itself, so a parent at index 1 is 1004.
    // The root connects to 0, the scene's root node.
    const int64_t parent = mesh.parent < 0 ? 0 : kFirstId + kIdsPerMesh * mesh.parent;
    objects.children.push_back(record("Geometry",
                                      {id(model + 1), text("Geometry::" + mesh.name), text("Mesh")},
                                      geometryRecords(mesh, true)));
    objects.children.push_back(
        record("Model", {id(model), text("Model::" + mesh.name), text("Mesh")},
               {record("Version", {int32(232)}),
                record("Properties70", {}, {translationProperty(mesh, true)})}));
    // A "C" record lists the child first and the parent second. The model hangs below its parent,
    // and the geometry hangs below the model.
    connections.children.push_back(record("C", {text("OO"), id(model), id(parent)}));
    connections.children.push_back(record("C", {text("OO"), id(model + 1), id(model)}));
    const int64_t sharingBlock = kFirstSharingId + kSharingIdsPerMesh * static_cast<int64_t>(index);
    const int64_t sharingMaterial = sharingBlock + kSharingIdsPerMesh - 2;
    // Every sharing model has no geometry of its own. It hangs below the same parent as this mesh
    // and takes this mesh's geometry (model + 1) as its child.
    for (int k = 0; k < mesh.sharingModels; ++k) {
        const int64_t sharing = sharingBlock + k;
        objects.children.push_back(record(
            "Model",
            {id(sharing), text("Model::" + mesh.name + "_" + std::to_string(k)), text("Mesh")}));
        connections.children.push_back(record("C", {text("OO"), id(sharing), id(parent)}));
        connections.children.push_back(record("C", {text("OO"), id(model + 1), id(sharing)}));
        if (!mesh.sharingTextureFileName.empty()) {
            connections.children.push_back(
                record("C", {text("OO"), id(sharingMaterial), id(sharing)}));
        }
    }
    // The shared material and texture are written once for all sharing models. Their numbers were
    // already used in the loop's connections above.
    if (mesh.sharingModels > 0 && !mesh.sharingTextureFileName.empty()) {
        const std::string name = mesh.name + "_shared";
        objects.children.push_back(
            material({id(sharingMaterial), text("Material::" + name), text("")}));
        objects.children.push_back(
            record("Texture", {id(sharingMaterial + 1), text("Texture::" + name), text("")},
                   textureRecords(name, mesh.sharingTextureFileName, "")));
        // "OP" connects the texture to the material's DiffuseColor property rather than to the
        // material object itself.
        connections.children.push_back(record(
            "C", {text("OP"), id(sharingMaterial + 1), id(sharingMaterial), text("DiffuseColor")}));
    }
    // Without a texture, numbers model + 2 and model + 3 stay unused, and the numbers of the
    // following meshes do not move.
    if (mesh.textureFileName.empty()) {
        return;
    }
    objects.children.push_back(material({id(model + 2), text("Material::" + mesh.name), text("")}));
    objects.children.push_back(record(
        "Texture", {id(model + 3), text("Texture::" + mesh.name), text("")}, textureRecords(mesh)));
    connections.children.push_back(record("C", {text("OO"), id(model + 2), id(model)}));
    connections.children.push_back(
        record("C", {text("OP"), id(model + 3), id(model + 2), text("DiffuseColor")}));
}

// FBX 6: the geometry inside the model, the texture connected to the model,
// or to its material's diffuse colour.
void addVersion6Mesh(const FbxSceneMesh& mesh, const std::string& parentName, FbxRecord& objects,
                     FbxRecord& connections) {
    // FBX 6 connects objects by name, so two meshes with the same name could not be told apart.
    const std::string modelName = "Model::" + mesh.name;
    const std::string textureName = "Texture::" + mesh.name;
    std::vector<FbxRecord> content = {
        record("Version", {int32(232)}),
        record("Properties60", {}, {translationProperty(mesh, false)})};
    // The geometry comes inside the model, after the Version and Properties60 records.
    for (FbxRecord& item : geometryRecords(mesh, false)) {
        content.push_back(std::move(item));
    }
    objects.children.push_back(
        record("Model", {text(modelName), text("Mesh")}, std::move(content)));
    connections.children.push_back(
        record("Connect", {text("OO"), text(modelName), text(parentName)}));
    if (mesh.textureFileName.empty()) {
        return;
    }
    objects.children.push_back(
        record("Texture", {text(textureName), text("TextureVideoClip")}, textureRecords(mesh)));
    // Here the model's LayerElementTexture, written by geometryRecords, refers to the texture
    // connected straight to the model.
    if (!mesh.textureOnMaterial) {
        connections.children.push_back(
            record("Connect", {text("OO"), text(textureName), text(modelName)}));
        return;
    }
    // Reached only with textureOnMaterial, matching the LayerElementMaterial that geometryRecords
    // wrote for this case.
    const std::string materialName = "Material::" + mesh.name;
    objects.children.push_back(material({text(materialName), text("")}));
    connections.children.push_back(
        record("Connect", {text("OO"), text(materialName), text(modelName)}));
    connections.children.push_back(record(
        "Connect", {text("OP"), text(textureName), text(materialName), text("DiffuseColor")}));
}

}  // namespace

// Order matters. A mesh's index sets its FBX 7 numbers, and a parent must have been added before
// its children.
void FbxSceneWriter::addMesh(FbxSceneMesh mesh) {
    meshes.push_back(std::move(mesh));
}

FbxDocument FbxSceneWriter::toDocument(int version) const {
    FbxDocument document;
    document.version = version;
    // The version alone picks the layout. Every later branch, and the GlobalSettings record,
    // depends on this flag.
    const bool version7 = document.hasNumberedObjects();
    FbxRecord objects = record("Objects", {});
    FbxRecord connections = record("Connections", {});
    for (size_t i = 0; i < meshes.size(); ++i) {
        const FbxSceneMesh& mesh = meshes[i];
        if (version7) {
            addVersion7Mesh(mesh, i, objects, connections);
        } else {
            // mesh.parent indexes meshes directly, so it must be -1 or the index of a mesh that
            // was added. A root mesh connects to "Model::Scene".
            const std::string parent =
                mesh.parent < 0 ? "Model::Scene" : "Model::" + meshes[mesh.parent].name;
            addVersion6Mesh(mesh, parent, objects, connections);
        }
    }
    document.records.push_back(header(version));
    if (version7) {
        document.records.push_back(globalSettings());
    }
    document.records.push_back(std::move(objects));
    document.records.push_back(std::move(connections));
    return document;
}

#include "engine/ModelManager.h"

#include <GL/glew.h>  // buffer objects

#include <algorithm>   // std::clamp, std::transform
#include <cmath>       // std::isnan, std::floor
#include <functional>  // slices handed to GL
#include <map>         // the parts of an FBX model by geometry
#include <set>         // the geometries and textures of an FBX model
#include <utility>     // pairs of geometry and texture
#include <vector>      // the arrays to upload, the fields of a texture path

#include "engine/BinaryModelFile.h"  // the binary model format
#include "engine/Engine.h"           // logger, settings, textures and the render queue
#include "engine/FbxImportNotes.h"   // what an FBX model's file lacked
#include "engine/FbxPartBuilder.h"   // FBX meshes into model parts
#include "engine/SharedGeometry.h"   // the layout of the shared buffers
#include "engine/TerrainBuilder.h"   // the ground tiles
#include "platform/FbxScene.h"       // reading FBX files
#include "platform/FilePath.h"       // backslash folder names

namespace {

const char kModelFolder[] = "data/models/";

// A new buffer object named into name, bound to target, of count values
// that fill hands over slice by slice: GL's copy is the only whole one.
template <typename T>
void upload(GLenum target, GLuint& name, size_t count,
            const std::function<void(const SharedGeometry::SliceWriter<T>&)>& fill) {
    glGenBuffers(1, &name);
    glBindBuffer(target, name);
    glBufferData(target, static_cast<GLsizeiptr>(count * sizeof(T)), nullptr, GL_STATIC_DRAW);
    fill([target](size_t first, const T* values, size_t sliceCount) {
        glBufferSubData(target, static_cast<GLintptr>(first * sizeof(T)),
                        static_cast<GLsizeiptr>(sliceCount * sizeof(T)), values);
    });
}

// One shared vertex array of perVertex values per vertex.
void uploadVertices(GLuint& name, const SharedGeometry::ModelList& models,
                    std::vector<float> GeometryBuffer::*array, size_t perVertex) {
    upload<float>(GL_ARRAY_BUFFER, name, SharedGeometry::vertexValueCount(models, perVertex),
                  [&](const SharedGeometry::SliceWriter<float>& write) {
                      SharedGeometry::writeVertices(models, array, perVertex, write);
                  });
}

// One shared vertex array stored as shorts: each value through convert,
// which the compiler inlines into the loop over a slice.
template <GLshort (*convert)(float)>
void uploadShorts(GLuint& name, const SharedGeometry::ModelList& models,
                  std::vector<float> GeometryBuffer::*array, size_t perVertex) {
    std::vector<GLshort> shorts;
    upload<GLshort>(GL_ARRAY_BUFFER, name, SharedGeometry::vertexValueCount(models, perVertex),
                    [&](const SharedGeometry::SliceWriter<GLshort>& write) {
                        SharedGeometry::writeVertices(
                            models, array, perVertex,
                            [&](size_t first, const float* values, size_t count) {
                                shorts.resize(count);
                                std::transform(values, values + count, shorts.begin(), convert);
                                write(first, shorts.data(), count);
                            });
                    });
}

void uploadIndices(GLuint& name, const SharedGeometry::ModelList& models) {
    upload<unsigned int>(GL_ELEMENT_ARRAY_BUFFER, name, SharedGeometry::indexCount(models),
                         [&](const SharedGeometry::SliceWriter<unsigned int>& write) {
                             SharedGeometry::writeIndices(models, write);
                         });
}

// A unit-vector component as GL reads a normalised short: -1 to 1 as
// -32767 to 32767, rounded to the nearest, and NaN as 0. The cast rounds
// toward zero, so half a step away from zero comes first: a library call
// for each of the hundred million values of a 4097-pixel ground cost most
// of a second of the start-up.
GLshort normalizedShort(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    const float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    return static_cast<GLshort>(scaled + (scaled < 0.0f ? -0.5f : 0.5f));
}

GLshort wholeShort(float value) {
    return static_cast<GLshort>(value);
}

// Whether every texture coordinate of the models is a whole number that a
// short holds.
bool texCoordsFitShorts(const SharedGeometry::ModelList& models) {
    for (const Model* model : models) {
        for (const GeometryBuffer& part : model->buffers) {
            for (const float value : part.texCoords) {
                if (value != std::floor(value) || value < -32768.0f || value > 32767.0f) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The last component of a texture path, whose folders may be separated by
// "/" or, in files written on Windows, by backslashes. Empty when there is none.
std::string lastPathField(const std::string& path) {
    std::vector<std::string> fields;
    StringUtility::split(path, fields, "/\\");
    return fields.empty() ? std::string() : fields.back();
}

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
        store(name, std::make_unique<Model>());
    }
    Model* model = models[name].get();
    const int degenerate = model->computeTangents();
    if (degenerate > 0) {
        engine.logger.logMessage("... Model %s: %d of %d triangles have degenerate texture "
                                 "coordinates and get no tangent",
                                 name.c_str(), degenerate, model->getTriangleCount());
    }
    model->shaderName = engine.settingManager.getString("default_shader");
    model->getBoundingVolume();
    engine.renderer.registerModel(model);
    return model;
}

Model* ModelManager::addModel(const std::string& name, std::unique_ptr<Model> model) {
    Model* added = model.get();
    store(name, std::move(model));
    added->getBoundingVolume();
    engine.renderer.registerModel(added);
    return added;
}

std::vector<std::string> ModelManager::buildTerrain(std::string imageName) {
    const std::string path = engine.ioUtility.dataPath("data/", imageName);
    Image* image = path.empty() ? nullptr : engine.ioUtility.loadImage(path);
    std::vector<std::unique_ptr<Model>> tiles;
    if (path.empty()) {
        tiles = TerrainBuilder::emptyTiles();  // the refused name was logged
    } else if (image == nullptr) {
        const std::string cause =
            IoUtility::loadFault(path, "it is no image the game can decode");
        engine.logger.logMessage("... Could not load height image %s (%s): the terrain has no "
                                 "ground",
                                 path.c_str(), cause.c_str());
        tiles = TerrainBuilder::emptyTiles();
    } else if (image->width < TerrainBuilder::kMinimumImageSize ||
               image->height < TerrainBuilder::kMinimumImageSize) {
        engine.logger.logMessage("... Height image %s has %d x %d pixels, fewer than %d in a "
                                 "direction: the terrain has no ground",
                                 path.c_str(), image->width, image->height,
                                 TerrainBuilder::kMinimumImageSize);
        tiles = TerrainBuilder::emptyTiles();
    } else {
        SettingManager& settings = engine.settingManager;
        tiles = TerrainBuilder::buildTiles(
            *image, static_cast<float>(settings.getFloat("heightmap_width")),
            static_cast<float>(settings.getFloat("heightmap_height")));
    }
    if (image != nullptr) {
        engine.ioUtility.freeImage(image);
    }

    const std::string shader = engine.settingManager.getString("terrain_shader");
    std::vector<std::string> names;
    for (int n = 0; n < TerrainBuilder::kTileCount; ++n) {
        const std::string name = TerrainBuilder::tileName(n % TerrainBuilder::kTilesPerSide,
                                                          n / TerrainBuilder::kTilesPerSide);
        Model* tile = tiles[n].get();
        tile->underwater = true;
        tile->ground = true;
        tile->specialTextures = false;
        tile->shaderName = shader;
        store(name, std::move(tiles[n]));
        names.push_back(name);
    }
    for (const std::string& name : names) {
        engine.renderer.registerModel(models[name].get());
    }
    return names;
}

void ModelManager::buildVbo() {
    engine.logger.logMessage("Building VBO");
    engine.logger.logMessage("... create data arrays");
    const SharedGeometry::ModelList shared = SharedGeometry::select(models, false);
    const SharedGeometry::ModelList ground = SharedGeometry::select(models, true);
    // Parts that hold one index list (the ground's tiles) share one range of
    // it where GL can add a base vertex to the indices at draw time.
    const bool baseVertex = GLEW_VERSION_3_2 || GLEW_ARB_draw_elements_base_vertex;
    SharedGeometry::layOut(shared, baseVertex);
    SharedGeometry::layOut(ground, baseVertex);
    engine.logger.logMessage("... bind buffers");
    uploadVertices(vertexBuffer, shared, &GeometryBuffer::vertices, 3);
    uploadVertices(normalBuffer, shared, &GeometryBuffer::normals, 3);
    uploadVertices(tangentBuffer, shared, &GeometryBuffer::tangents, 3);
    uploadVertices(texCoordBuffer, shared, &GeometryBuffer::texCoords, 2);
    uploadIndices(indexBuffer, shared);

    uploadVertices(groundVertexBuffer, ground, &GeometryBuffer::vertices, 3);
    uploadShorts<normalizedShort>(groundNormalBuffer, ground, &GeometryBuffer::normals, 3);
    uploadShorts<normalizedShort>(groundTangentBuffer, ground, &GeometryBuffer::tangents, 3);
    if (texCoordsFitShorts(ground)) {
        groundTexCoordType = GL_SHORT;
        uploadShorts<wholeShort>(groundTexCoordBuffer, ground, &GeometryBuffer::texCoords, 2);
    } else {
        groundTexCoordType = GL_FLOAT;
        uploadVertices(groundTexCoordBuffer, ground, &GeometryBuffer::texCoords, 2);
    }
    uploadIndices(groundIndexBuffer, ground);
    // Client-array drawing needs both targets free.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void ModelManager::loadSpecialTextures() {
    engine.logger.logMessage("Loading special textures");
    for (auto& entry : models) {
        if (entry.second->specialTextures) {
            entry.second->loadSpecialTextures();
        }
    }
}

void ModelManager::loadBinaryModel(std::string name) {
    if (exists(name)) {
        return;
    }
    auto model = std::make_unique<Model>();
    const std::string path = engine.ioUtility.dataPath(kModelFolder, name);
    std::string fault = path.empty() ? std::string() : IoUtility::whyUnreadable(path);
    if (!path.empty() && fault.empty()) {
        fault = BinaryModelFile::read(path, *model);
    }
    if (!fault.empty()) {
        engine.logger.logMessage("... Could not read model %s: %s", name.c_str(), fault.c_str());
    }
    store(name, std::move(model));
}

void ModelManager::loadFbx(std::string name) {
    if (exists(name)) {
        return;
    }
    auto model = std::make_unique<Model>();
    const std::string path = engine.ioUtility.dataPath(kModelFolder, name);
    if (path.empty()) {
        store(name, std::move(model));
        return;
    }
    platform::FbxScene scene;
    const std::string cause = IoUtility::whyUnreadable(path);
    if (!cause.empty() || !scene.import(platform::nativePath(path))) {
        engine.logger.logMessage("... Could not read model %s: %s", name.c_str(),
                                 cause.empty() ? scene.getError().c_str() : cause.c_str());
        store(name, std::move(model));
        return;
    }
    FbxImportNotes notes;
    notes.addSceneNotes(scene.getNotes());
    // A geometry is converted once; a model that uses it with a texture of
    // its own gets a copy of its part.
    std::map<const void*, size_t> convertedGeometries;
    std::set<std::pair<const void*, std::string>> texturedGeometries;
    for (int i = 0; i < scene.getRootChildCount(); ++i) {
        const platform::FbxNode& child = scene.getRootChild(i);
        if (child.attributeType != platform::FbxAttributeType::Mesh) {
            continue;
        }
        const void* geometry = child.mesh.getGeometryKey();
        const std::string textureName = lastPathField(child.mesh.getTextureFileName());
        if (!texturedGeometries.emplace(geometry, textureName).second) {
            notes.addRepeatedMesh();
            continue;
        }
        GeometryBuffer part;
        const auto converted = convertedGeometries.find(geometry);
        if (converted != convertedGeometries.end()) {
            part = model->buffers[converted->second];
        } else {
            convertedGeometries.emplace(geometry, model->buffers.size());
            notes.addMesh(child.mesh, FbxPartBuilder::build(child.mesh, part));
        }
        part.textureName = textureName;
        if (!part.textureName.empty()) {
            engine.textureManager.getTexture(part.textureName);
        }
        model->buffers.push_back(std::move(part));
    }
    if (model->buffers.empty()) {
        notes.addNoMesh();
    }
    if (!notes.empty()) {
        engine.logger.logMessage("... Model %s: %s", name.c_str(), notes.describe().c_str());
    }
    store(name, std::move(model));
}

void ModelManager::store(const std::string& name, std::unique_ptr<Model> model) {
    std::unique_ptr<Model>& slot = models[name];
    if (slot) {
        retiredModels.push_back(std::move(slot));
    }
    slot = std::move(model);
}

#ifndef ENGINE_MODELMANAGER_H
#define ENGINE_MODELMANAGER_H

#include <map>     // models by name
#include <memory>  // owned models
#include <string>  // names
#include <vector>  // the terrain's tile names, retired models

#include "engine/Model.h"  // what it hands out

// The engine's one source of models. A model is loaded from "data/models/"
// on its first request (FBX scene files and the binary model format, chosen
// by the last three characters of the name), prepared for drawing and
// registered with the render queue; it is kept until the process ends.
// Entities, the terrain and the render queue hold plain pointers, so a model
// once stored is never freed, not even when its name is stored again.
class ModelManager {
public:
    // The five shared GL buffers of every model's geometry but the
    // ground's, filled by buildVbo: floats, and 32-bit indices.
    unsigned int vertexBuffer = 0;
    unsigned int normalBuffer = 0;
    unsigned int texCoordBuffer = 0;
    unsigned int tangentBuffer = 0;
    unsigned int indexBuffer = 0;
    // The ground's tiles in five buffers of their own, filled by buildVbo:
    // on a large ground they are most of the memory, so normals and
    // tangents are normalised shorts and texture coordinates shorts when
    // every one is a whole number that fits (the tiles' grid columns and
    // rows), else floats; positions are floats, indices 32 bits.
    unsigned int groundVertexBuffer = 0;
    unsigned int groundNormalBuffer = 0;
    unsigned int groundTexCoordBuffer = 0;
    unsigned int groundTangentBuffer = 0;
    unsigned int groundIndexBuffer = 0;
    unsigned int groundTexCoordType = 0;  // GL_SHORT or GL_FLOAT

    // Every model by the name it was requested with (terrain tiles by their
    // tile names); keys compare byte by byte. The loaders store here.
    std::map<std::string, std::unique_ptr<Model>> models;

    void init();
    bool exists(std::string name);

    // The model of that name, loaded on the first request: tangents, the
    // `default_shader` setting as shader name, bounds, and an entry in the
    // render queue. Never null: a name that cannot be loaded gets one log
    // line and an empty model (no parts, zero bounds) that draws nothing.
    Model* getModel(std::string name);

    // Stores a model made in memory under the name and hands it out as
    // getModel would: with its bounds and an entry in the render queue. Its
    // tangents, shader and flags are the maker's. A model stored under the
    // name before stays alive for those who hold it.
    Model* addModel(const std::string& name, std::unique_ptr<Model> model);

    // Builds the 256 ground tiles from the height image "data/" + imageName
    // (see TerrainBuilder), stores them under their tile names (tiles of an
    // earlier build stay alive for those who hold them) with the
    // `terrain_shader` setting, drawn in the refraction pass and without
    // special textures, and registers them with the render queue. Returns
    // the names, tile (tx, tz) at position 16 tz + tx. An image that cannot
    // be read, or is smaller than 17 pixels in a direction, gets one log
    // line and 256 tiles without ground, so that every name still exists.
    std::vector<std::string> buildTerrain(std::string imageName);

    // Copies the geometry of every model into the five shared GL buffers,
    // and of the ground's tiles into the ground's five, and gives every
    // part its range in them (see SharedGeometry: parts holding one index
    // list share one range where GL draws with a base vertex). Runs once,
    // after the last model was loaded; leaves no buffer bound.
    void buildVbo();
    // Loads the normal and specular maps of every model whose
    // specialTextures flag is set, in name order.
    void loadSpecialTextures();

    // Reads "data/models/" + name in the binary model format and stores the
    // model under the name. A file that cannot be read whole is logged once;
    // the model keeps the parts read before the fault. Does nothing when the
    // name is known already.
    void loadBinaryModel(std::string name);

    // Reads "data/models/" + name as an FBX scene and stores the model under
    // the name: one part per mesh directly below the scene's root, its
    // texture requested at once; a mesh whose geometry and texture an
    // earlier one has adds no part. What the file lacked and the parts do
    // not show as the file meant it (see FbxImportNotes) is logged in one
    // line. A file that cannot be read is logged once with the reason and
    // gets an empty model. Does nothing when the name is known already.
    void loadFbx(std::string name);

private:
    // Stores model under name; a model stored there before moves to the
    // retired models instead of being freed.
    void store(const std::string& name, std::unique_ptr<Model> model);

    // Models whose names were stored again, alive until the process ends.
    std::vector<std::unique_ptr<Model>> retiredModels;
};

#endif

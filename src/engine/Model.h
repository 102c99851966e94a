#ifndef ENGINE_MODEL_H
#define ENGINE_MODEL_H

#include <memory>  // the lazily built bounds
#include <string>  // the shader name
#include <vector>  // the parts

#include "engine/BoundingVolume.h"  // bounds of all parts
#include "engine/GeometryBuffer.h"  // the parts

// One loaded model: its parts and what the render queue reads when it draws
// it. Models are made only by the model manager, which keeps each one until
// the process ends; everyone else holds a plain pointer.
class Model {
public:
    std::vector<GeometryBuffer> buffers;  // the parts, in the order the loader appended them
    std::string shaderName;               // empty: drawn without a shader
    bool specialTextures = true;          // load the parts' normal and specular maps
    bool transparent = false;             // drawn back to front in the transparent queue
    bool castsShadow = true;              // drawn into the shadow map
    bool underwater = false;              // drawn in the water's refraction pass
    // A tile of the ground, which lies under everything else: the queue
    // draws it after the other opaque models, so that the depth test turns
    // away the ground hidden under streets and houses before it is shaded.
    // Its vertices stay as built until exit, so that its physics mesh uses
    // them in place.
    bool ground = false;

    Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // The bounds of all parts, built on the first call and kept: later calls
    // return the same object, whatever parts were added since. A model
    // without vertices has an all-zero volume.
    BoundingVolume* getBoundingVolume();

    // Fills every part's tangents from its positions, texture coordinates and
    // normals. A triangle whose texture mapping is degenerate adds nothing; a
    // vertex no triangle touched gets (0, 0, 0). Returns how many triangles
    // were degenerate, for the caller to report once per model.
    int computeTangents();

    // The number of triangles of all parts.
    int getTriangleCount() const;

    // Derives every part's normal and specular map names from its diffuse
    // texture name and loads both textures, the normal map first. Parts
    // without a texture are passed over.
    void loadSpecialTextures();

private:
    std::unique_ptr<BoundingVolume> boundingVolume;
};

#endif

#ifndef TOOLS_MODELRECIPES_H
#define TOOLS_MODELRECIPES_H

#include <cstddef>  // array sizes
#include <string>   // file names and bytes
#include <vector>   // parts and names

#include "MeshBuilder.h"             // parts built from shapes
#include "engine/BinaryModelFile.h"  // the file format
#include "engine/GeometryBuffer.h"   // parts as stored
#include "engine/Model.h"            // parts to write

// The generators' models are tables of recipes: a file name under
// "data/models/" and a function that builds the model's parts, as one
// builder, a list of builders or a list of finished parts.
namespace ModelRecipes {

// One builder: anything that hands out its part.
template <class Builder>
void addParts(const Builder& builder, Model& model) {
    model.buffers.push_back(builder.part());
}

inline void addParts(const std::vector<MeshBuilder>& parts, Model& model) {
    for (const MeshBuilder& part : parts) {
        model.buffers.push_back(part.part());
    }
}

inline void addParts(const std::vector<GeometryBuffer>& parts, Model& model) {
    model.buffers.insert(model.buffers.end(), parts.begin(), parts.end());
}

// The file names of a table, in its order.
template <class Recipe, size_t Count>
std::vector<std::string> files(const Recipe (&recipes)[Count]) {
    std::vector<std::string> names;
    for (const Recipe& recipe : recipes) {
        names.emplace_back(recipe.file);
    }
    return names;
}

// The bytes of the named model file of a table; empty for a name it lacks.
template <class Recipe, size_t Count>
std::string make(const Recipe (&recipes)[Count], const std::string& file) {
    for (const Recipe& recipe : recipes) {
        if (file == recipe.file) {
            Model model;
            addParts(recipe.make(), model);
            return BinaryModelFile::encode(model);
        }
    }
    return {};
}

}  // namespace ModelRecipes

#endif

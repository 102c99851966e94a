#ifndef ENGINE_FBXIMPORTNOTES_H
#define ENGINE_FBXIMPORTNOTES_H

#include <cstdint>  // counts of numbers
#include <string>   // the log text
#include <vector>   // the notes of the scene and its meshes

#include "engine/FbxPartBuilder.h"  // what a part's build reports
#include "platform/FbxMesh.h"       // the meshes noted

// What one FBX model's file lacked or held that its parts do not show as
// the file meant it: elements read as absent, records not known, meshes
// without geometry, polygons passed over, numbers read as 0, indices past
// the end of their arrays, polygons that cross themselves, meshes that
// repeat an earlier one, a model without any mesh. Gathered while the
// model's parts are built, for the one log line of the model.
class FbxImportNotes {
public:
    // What the scene lacked beside its meshes (FbxScene::getNotes).
    void addSceneNotes(const std::vector<std::string>& notes);
    // A mesh made into a part, with what its build reported.
    void addMesh(const platform::FbxMesh& mesh, const FbxPartBuilder::Report& report);
    // A mesh passed over because an earlier mesh of the model has its
    // geometry and its texture: drawn at the same place (no node transform
    // applies), it would add nothing to see.
    void addRepeatedMesh();
    // The model has no part at all: it draws nothing.
    void addNoMesh();

    bool empty() const;
    // The notes joined by "; ".
    std::string describe() const;

private:
    std::vector<std::string> lacks;
    int skippedPolygons = 0;
    int64_t replacedNumbers = 0;
    int crossingPolygons = 0;
    int64_t indicesPastEnd = 0;
    int repeatedMeshes = 0;
    bool noMesh = false;
};

#endif

#ifndef ENGINE_FBXIMPORTNOTES_H
#define ENGINE_FBXIMPORTNOTES_H

#include <set>     // the normals' mappings met
#include <string>  // the log text

#include "platform/FbxMesh.h"  // the meshes noted

// What the meshes of one FBX model held that its parts do not show as the
// file meant it: polygons passed over or cut to their first triangle,
// normals not stored per control point, meshes that repeat an earlier
// mesh's geometry. Gathered while the model's parts are built, for the one
// log line of the model that tells a modeller what to export instead.
class FbxImportNotes {
public:
    // A mesh made into a part, of whose polygons skippedPolygons had fewer
    // than three usable corners.
    void addMesh(const platform::FbxMesh& mesh, int skippedPolygons);
    // A mesh passed over because an earlier mesh of the model has its
    // geometry: drawn at the same place (no node transform applies), it
    // would add nothing to see.
    void addRepeatedMesh();

    bool empty() const;
    // The notes joined by "; ", ending in the advice when there is one to give.
    std::string describe() const;

private:
    int skippedPolygons = 0;
    int largePolygons = 0;
    int repeatedMeshes = 0;
    std::set<std::string> normalMappings;
};

#endif

#include "engine/FbxImportNotes.h"

#include <vector>  // the notes to join

void FbxImportNotes::addMesh(const platform::FbxMesh& mesh, int skipped) {
    skippedPolygons += skipped;
    for (int polygon = 0; polygon < mesh.getPolygonCount(); ++polygon) {
        largePolygons += mesh.getPolygonSize(polygon) > 3 ? 1 : 0;
    }
    if (!mesh.hasNormalsPerControlPoint()) {
        normalMappings.insert(mesh.getNormalMapping());
    }
}

void FbxImportNotes::addRepeatedMesh() {
    ++repeatedMeshes;
}

bool FbxImportNotes::empty() const {
    return skippedPolygons == 0 && largePolygons == 0 && repeatedMeshes == 0 &&
           normalMappings.empty();
}

std::string FbxImportNotes::describe() const {
    std::vector<std::string> notes;
    if (skippedPolygons > 0) {
        notes.push_back("skipped " + std::to_string(skippedPolygons) +
                        " polygons without three usable corners");
    }
    if (largePolygons > 0) {
        notes.push_back(std::to_string(largePolygons) +
                        " polygons of more than three corners give their first triangle only");
    }
    for (const std::string& mapping : normalMappings) {
        notes.push_back("normals stored " + mapping + " are read per control point");
    }
    if (repeatedMeshes > 0) {
        notes.push_back(std::to_string(repeatedMeshes) +
                        " meshes repeat the geometry of an earlier mesh and add no part");
    }
    if (largePolygons > 0 || !normalMappings.empty()) {
        notes.push_back("export triangles with normals per vertex");
    }
    std::string text;
    for (const std::string& note : notes) {
        text += (text.empty() ? "" : "; ") + note;
    }
    return text;
}

/*
 * Gathers what went astray while one FBX model's parts are built. It keeps the free-text notes
 * from the scene and from each mesh in the order they are added. Alongside them, counters and a
 * no-mesh flag are summed across meshes. Nothing becomes text until describe appends a sentence
 * for each nonzero counter after the collected notes, so the add calls may come in any order and
 * may repeat.
 */
#include "engine/FbxImportNotes.h"

void FbxImportNotes::addSceneNotes(const std::vector<std::string>& notes) {
    lacks.insert(lacks.end(), notes.begin(), notes.end());
}

// Counters add up across meshes: two meshes that skipped 3 and 2 polygons give one note, "skipped
// 5 polygons without three usable corners".
void FbxImportNotes::addMesh(const platform::FbxMesh& mesh, const FbxPartBuilder::Report& report) {
    lacks.insert(lacks.end(), mesh.getNotes().begin(), mesh.getNotes().end());
    skippedPolygons += report.skippedPolygons;
    replacedNumbers += report.replacedNumbers;
    crossingPolygons += report.crossingPolygons;
    indicesPastEnd += mesh.getIndicesPastEnd();
}

void FbxImportNotes::addRepeatedMesh() {
    ++repeatedMeshes;
}

void FbxImportNotes::addNoMesh() {
    noMesh = true;
}

// True exactly when describe yields no text, so the test never disagrees with the logged line; it
// builds the whole text to decide.
bool FbxImportNotes::empty() const {
    return describe().empty();
}

std::string FbxImportNotes::describe() const {
    // A copy keeps describe const; the counter notes follow the collected ones in this fixed
    // order, whatever order the add calls came in.
    std::vector<std::string> notes = lacks;
    if (noMesh) {
        notes.push_back("no mesh below the scene's root, nothing to draw");
    }
    if (skippedPolygons > 0) {
        notes.push_back("skipped " + std::to_string(skippedPolygons) +
                        " polygons without three usable corners");
    }
    if (replacedNumbers > 0) {
        notes.push_back(std::to_string(replacedNumbers) +
                        " numbers that are infinite or not a number read as 0");
    }
    if (indicesPastEnd > 0) {
        notes.push_back(std::to_string(indicesPastEnd) +
                        " indices of normals or texture coordinates past the end of their arrays "
                        "take the last element");
    }
    if (crossingPolygons > 0) {
        notes.push_back(std::to_string(crossingPolygons) +
                        " polygons that cross themselves cut without an inside to keep to");
    }
    if (repeatedMeshes > 0) {
        notes.push_back(std::to_string(repeatedMeshes) +
                        " meshes repeat the geometry and texture of an earlier mesh and add no "
                        "part");
    }
    // The separator goes in only once text is non-empty, so notes A and B give "A; B" with nothing
    // in front.
    std::string text;
    for (const std::string& note : notes) {
        text += (text.empty() ? "" : "; ") + note;
    }
    return text;
}

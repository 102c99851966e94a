#include "FbxFixtures.h"

#include "fbx/FbxRecordWriter.h"  // the encodings

const std::vector<FbxEncoding>& fbxEncodings() {
    static const std::vector<FbxEncoding> encodings = {
        {"ascii61", 6100, false, false},  {"binary61", 6100, true, false},
        {"ascii74", 7400, false, false},  {"binary74", 7400, true, true},
        {"binary75", 7500, true, true},
    };
    return encodings;
}

std::string encodeFbx(const platform::FbxDocument& document, const FbxEncoding& encoding) {
    platform::FbxDocument versioned = document;
    versioned.version = encoding.version;
    return encoding.binary ? FbxRecordWriter::toBinary(versioned, encoding.compressed)
                           : FbxRecordWriter::toAscii(versioned);
}

std::string writeFbx(const FbxSceneWriter& scene, const FbxEncoding& encoding) {
    return encodeFbx(scene.toDocument(encoding.version), encoding);
}

FbxSceneMesh fbxCube(const std::string& name) {
    FbxSceneMesh cube;
    cube.name = name;
    for (int c = 0; c < 8; ++c) {
        const double x = c & 1 ? 0.5 : -0.5;
        const double y = c & 2 ? 0.5 : -0.5;
        const double z = c & 4 ? 0.5 : -0.5;
        cube.controlPoints.insert(cube.controlPoints.end(), {x, y, z});
        cube.normals.insert(cube.normals.end(), {2 * x, 2 * y, 2 * z});
        cube.texCoords.insert(cube.texCoords.end(), {c / 8.0, 1.0 - c / 8.0});
    }
    cube.polygons = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    cube.texCoordIndices = cube.polygons;
    cube.textureFileName = "maps/wood/crate.png";
    return cube;
}

FbxSceneMesh fbxSeam(const std::string& name) {
    FbxSceneMesh seam;
    seam.name = name;
    seam.controlPoints = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 5, 5, 5};
    seam.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0};
    seam.polygons = {{3, 2, 1}, {0, 1, 2}};
    seam.texCoords = {0, 0, 1, 0, 0, 1, 0.25, 1, 1, 1};
    seam.texCoordIndices = {{4, 2, 1}, {0, 1, 3}};
    seam.textureFileName = "seam.png";
    return seam;
}

FbxSceneWriter fbxFamily() {
    FbxSceneMesh seam = fbxSeam("seam");
    seam.translation[0] = 4.0;
    seam.translation[1] = -5.0;
    seam.translation[2] = 7.0;
    FbxSceneMesh grandchild = fbxCube("grandchild");
    grandchild.parent = 0;
    grandchild.textureFileName = "grandchild.png";
    FbxSceneWriter scene;
    scene.addMesh(seam);
    scene.addMesh(grandchild);
    scene.addMesh(fbxCube("cube"));
    return scene;
}

platform::FbxRecord& fbxGeometryOf(platform::FbxDocument& document) {
    platform::FbxRecord* objects = document.findRecord("Objects");
    return *objects->findChild(document.hasNumberedObjects() ? "Geometry" : "Model");
}

std::vector<std::pair<std::string, std::string>> fbxSeedFiles() {
    FbxSceneWriter cube;
    cube.addMesh(fbxCube("cube"));
    const FbxSceneWriter family = fbxFamily();
    std::vector<std::pair<std::string, std::string>> files;
    for (const FbxEncoding& encoding : fbxEncodings()) {
        files.emplace_back("cube-" + encoding.name + ".fbx", writeFbx(cube, encoding));
        files.emplace_back("family-" + encoding.name + ".fbx", writeFbx(family, encoding));
    }
    return files;
}

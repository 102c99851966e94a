#include "FbxFixtures.h"

#include <algorithm>  // std::fill_n
#include <cstddef>    // std::ptrdiff_t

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

std::string fbxBlenderTakes(const std::string& modelName) {
    return "Takes:  {\n\tCurrent: \"Default Take\"\n\tTake: \"Default Take\" {\n"
           "\t\tLocalTime: 0,46186158000\n\t\tModel: \"Model::" +
           modelName +
           "\" {\n\t\t\tVersion: 1.1\n"
           "\t\t\tChannel: \"Transform\" {\n\t\t\t\tChannel: \"T\" {\n"
           "\t\t\t\t\tChannel: \"X\" {\n\t\t\t\t\t\tDefault: 0.000000000000000\n"
           "\t\t\t\t\t\tKeyVer: 4005\n\t\t\t\t\t\tKeyCount: 1\n\t\t\t\t\t\tKey: \n"
           "\t\t\t\t\t\t\t1924423250,0.000000000000000,L\n\t\t\t\t\t\tColor: 1,0,0\n"
           "\t\t\t\t\t}\n\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n}\n";
}

std::string fbxBinaryEndingInZeroEndOffset(const platform::FbxDocument& document) {
    std::string bytes = FbxRecordWriter::toBinary(document, true);
    const size_t field = document.version >= 7500 ? 8 : 4;
    const size_t header = 3 * field + 1;
    const std::string& name = document.records.back().name;
    // The last record, its name, its empty list; then the top-level list's end.
    const size_t last = bytes.rfind(name, bytes.size() - header) - header;
    bytes.erase(last + header + name.size(), header);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(last), field, '\0');
    return bytes;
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
    files.emplace_back("blender-ascii61.fbx",
                       writeFbx(cube, fbxEncodings()[0]) + fbxBlenderTakes("cube"));

    FbxSceneMesh sharedMesh = fbxSeam("seam");
    sharedMesh.sharingModels = 20;
    FbxSceneWriter shared;
    shared.addMesh(sharedMesh);
    files.emplace_back("shared-binary75.fbx", writeFbx(shared, fbxEncodings()[4]));

    FbxSceneWriter seam;
    seam.addMesh(fbxSeam("seam"));

    platform::FbxDocument cornerNormals = seam.toDocument(7400);
    platform::FbxRecord& normals = *fbxGeometryOf(cornerNormals).findChild("LayerElementNormal");
    normals.findChild("MappingInformationType")->properties = {
        platform::FbxProperty::makeText("ByPolygonVertex")};
    normals.findChild("Normals")->properties = {
        platform::FbxProperty::makeReals('d', std::vector<double>(18, 0.5))};
    files.emplace_back("corner-normals-ascii74.fbx", FbxRecordWriter::toAscii(cornerNormals));

    // Thumbnail bytes, a byte value and a closing record of zero end offset.
    platform::FbxDocument extras = cube.toDocument(7400);
    extras.records.push_back(platform::FbxRecord::make(
        "Thumbnail", {platform::FbxProperty::makeIntegers('c', std::vector<int64_t>(64, 7)),
                      platform::FbxProperty::makeInteger('Z', 1)}));
    extras.records.push_back(platform::FbxRecord::make("Takes", {}));
    files.emplace_back("extras-binary74.fbx", fbxBinaryEndingInZeroEndOffset(extras));
    return files;
}

/*
 * Builds FBX test inputs: small meshes for an FbxSceneWriter, the encodings that pick version,
 * text or binary, compression and byte order, and the seed files that combine them. A mesh goes
 * into a scene, the scene becomes a document for one version, and encodeFbx writes that document
 * as text or binary. Some seeds edit the document or the written bytes in between, to make cases a
 * reader has to cope with. fbxGeometryOf finds the record holding the mesh data in either
 * generation's layout.
 */
#include "FbxFixtures.h"

#include <algorithm>  // std::fill_n
#include <cstddef>    // std::ptrdiff_t
#include <cstring>    // std::strlen
#include <limits>     // infinity and NaN

#include "PolygonOutlines.h"      // polygons that are hard to cut
#include "fbx/FbxRecordWriter.h"  // the encodings

const std::vector<FbxEncoding>& fbxEncodings() {
    // The seeds below pick entries by position: 0 is ascii61, 2 ascii74, 4 binary75, 5 binary61be
    // and 6 binary74be; 0 and 2 are the only text encodings.
    static const std::vector<FbxEncoding> encodings = {
        {"ascii61", 6100, false, false},        {"binary61", 6100, true, false},
        {"ascii74", 7400, false, false},        {"binary74", 7400, true, true},
        {"binary75", 7500, true, true},         {"binary61be", 6100, true, false, true},
        {"binary74be", 7400, true, true, true},
    };
    return encodings;
}

std::string encodeFbx(const platform::FbxDocument& document, const FbxEncoding& encoding) {
    // Works on a copy, so the caller's document keeps its own version.
    platform::FbxDocument versioned = document;
    versioned.version = encoding.version;
    return encoding.binary
               ? FbxRecordWriter::toBinary(versioned, encoding.compressed, encoding.bigEndian)
               : FbxRecordWriter::toAscii(versioned);
}

std::string writeFbx(const FbxSceneWriter& scene, const FbxEncoding& encoding) {
    // The scene builds its document for the encoding's version because the layout depends on it
    // (see fbxGeometryOf), and then the version is set again on the copy.
    return encodeFbx(scene.toDocument(encoding.version), encoding);
}

FbxSceneMesh fbxCube(const std::string& name) {
    FbxSceneMesh cube;
    cube.name = name;
    // Bit 0 of c gives x, bit 1 gives y and bit 2 gives z: corner 5 (binary 101) is (0.5, -0.5,
    // 0.5). Each normal is twice its corner, with components of ±1, and each texture coordinate is
    // (c / 8, 1 - c / 8).
    for (int c = 0; c < 8; ++c) {
        const double x = c & 1 ? 0.5 : -0.5;
        const double y = c & 2 ? 0.5 : -0.5;
        const double z = c & 4 ? 0.5 : -0.5;
        cube.controlPoints.insert(cube.controlPoints.end(), {x, y, z});
        cube.normals.insert(cube.normals.end(), {2 * x, 2 * y, 2 * z});
        cube.texCoords.insert(cube.texCoords.end(), {c / 8.0, 1.0 - c / 8.0});
    }
    // Six quads, each made of the four corners that share one coordinate; {0, 2, 3, 1} all have z
    // = -0.5. Texture indices reuse the polygons because there is one texture coordinate for each
    // control point.
    cube.polygons = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    cube.texCoordIndices = cube.polygons;
    cube.textureFileName = "maps/wood/crate.png";
    return cube;
}

FbxSceneMesh fbxFlatCube(const std::string& name) {
    FbxSceneMesh cube = fbxCube(name);
    cube.normals.clear();
    cube.normalMapping = "ByPolygonVertex";
    for (const std::vector<int>& face : cube.polygons) {
        // The face's corners share one coordinate, which gives its normal.
        double normal[3] = {0.0, 0.0, 0.0};
        for (int axis = 0; axis < 3; ++axis) {
            // For face {0, 2, 3, 1}, x and y vary but z is -0.5 at all four corners, so the normal
            // comes out as (0, 0, -1).
            const double first = cube.controlPoints[3 * face[0] + axis];
            bool shared = true;
            for (int c : face) {
                shared = shared && cube.controlPoints[3 * c + axis] == first;
            }
            normal[axis] = shared ? 2 * first : 0.0;
        }
        // ByPolygonVertex wants one normal per polygon corner, in polygon order, so six faces of
        // four corners give 24 normals.
        for (size_t k = 0; k < face.size(); ++k) {
            cube.normals.insert(cube.normals.end(), normal, normal + 3);
        }
    }
    return cube;
}

FbxSceneMesh fbxSeam(const std::string& name) {
    FbxSceneMesh seam;
    seam.name = name;
    // Points 0 to 3 are a unit square in z = 0, cut along the 1-2 diagonal into two triangles;
    // point 4 at (5, 5, 5) is used by no polygon.
    seam.controlPoints = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 5, 5, 5};
    seam.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0};
    seam.polygons = {{3, 2, 1}, {0, 1, 2}};
    seam.texCoords = {0, 0, 1, 0, 0, 1, 0.25, 1, 1, 1};
    // Control point 2 takes texture coordinate 2, (0, 1), in the first triangle and coordinate 3,
    // (0.25, 1), in the second, so one point carries two texture coordinates.
    seam.texCoordIndices = {{4, 2, 1}, {0, 1, 3}};
    seam.textureFileName = "seam.png";
    return seam;
}

FbxSceneMesh fbxConcave(const std::string& name) {
    FbxSceneMesh mesh;
    mesh.name = name;
    mesh.controlPoints = {// The arrowhead, counter-clockwise from its left wing.
                          -2, 0, 0, 0, 1, 0, 2, 0, 0, 0, 4, 0,
                          // The L, from the end of its foot: corner 1 is the inner corner.
                          6, 1, 0, 4, 1, 0, 4, 3, 0, 3, 3, 0, 3, 0, 0, 6, 0, 0,
                          // The pentagon.
                          7, 0, 0, 9, 0, 0, 10, 2, 0, 8, 3, 0, 6, 2, 0};
    mesh.polygons = {{0, 1, 2, 3}, {4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}};
    // Each texture coordinate is the position scaled by x / 10 and y / 4, and every normal faces
    // +z because all the points lie at z = 0.
    for (size_t c = 0; c < mesh.controlPoints.size() / 3; ++c) {
        mesh.texCoords.insert(mesh.texCoords.end(),
                              {mesh.controlPoints[3 * c] / 10, mesh.controlPoints[3 * c + 1] / 4});
        mesh.normals.insert(mesh.normals.end(), {0, 0, 1});
    }
    mesh.texCoordIndices = mesh.polygons;
    return mesh;
}

FbxSceneMesh fbxOutlines(const std::string& name) {
    const std::vector<NamedOutline> outlines = polygonOutlinesAndALargeMaze();
    FbxSceneMesh mesh;
    mesh.name = name;
    for (const NamedOutline& outline : outlines) {
        std::vector<int> polygon;
        for (const PolygonTriangulator::Point& corner : outline.corners) {
            // A corner equal to an earlier corner of the same polygon reuses that control point,
            // so an outline that touches itself keeps one point there. When several earlier
            // corners match, the last one found wins; corners shared with other polygons always
            // get fresh points.
            const int fresh = static_cast<int>(mesh.controlPoints.size() / 3);
            int controlPoint = fresh;
            for (int earlier : polygon) {
                const double* point = &mesh.controlPoints[3 * earlier];
                if (point[0] == corner.x && point[1] == corner.y && point[2] == corner.z) {
                    controlPoint = earlier;
                }
            }
            if (controlPoint == fresh) {
                mesh.controlPoints.insert(mesh.controlPoints.end(), {corner.x, corner.y, corner.z});
            }
            polygon.push_back(controlPoint);
        }
        mesh.polygons.push_back(polygon);
    }
    return mesh;
}

FbxSceneWriter fbxFamily() {
    FbxSceneMesh seam = fbxSeam("seam");
    // Only the seam is moved, to (4, -5, 7); the grandchild's parent is set to 0, and the plain
    // cube has neither a parent nor a translation.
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
    // Numbered-object documents keep the mesh data in a Geometry record and the others in a Model
    // record, both under Objects; the document has to contain that record.
    return *objects->findChild(document.hasNumberedObjects() ? "Geometry" : "Model");
}

std::string fbxBlenderTakes(const std::string& modelName) {
    // A text Takes section with one take, whose Model child is named after modelName and holds a
    // single-key X translation channel; it is appended after an ASCII document further down.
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
    // Binary record headers hold an end offset, a property count and a property list length, then
    // one byte for the name's length; those fields are 8 bytes from version 7500 on and 4 before,
    // so a header is 13 or 25 bytes.
    const size_t field = document.version >= 7500 ? 8 : 4;
    const size_t header = 3 * field + 1;
    const std::string& name = document.records.back().name;
    // The last record, its name, its empty list; then the top-level list's end.
    const size_t last = bytes.rfind(name, bytes.size() - header) - header;
    // Removes the header-sized block after the name and zeroes the last record's end-offset field,
    // so the file ends in a record whose end offset is 0.
    bytes.erase(last + header + name.size(), header);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(last), field, '\0');
    return bytes;
}

std::vector<std::pair<std::string, std::string>> fbxSeedFiles() {
    // Name and content pairs: the cube and the family in each encoding, and then single cases
    // built from scene documents or from written bytes.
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
    // The seam with sharingModels set to 20, written as binary75.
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
        // 18 values: the seam's two triangles have six corners of three components each, all set
        // to 0.5.
        platform::FbxProperty::makeReals('d', std::vector<double>(18, 0.5))};
    files.emplace_back("corner-normals-ascii74.fbx", FbxRecordWriter::toAscii(cornerNormals));

    // Every encoding's byte order and generation of the cases that modelling
    // tools write: normals per corner, concave n-gons, numbers printed by
    // Windows, textures on materials and with Windows paths.
    FbxSceneWriter flatCube;
    flatCube.addMesh(fbxFlatCube("cube"));
    FbxSceneWriter shapes;
    shapes.addMesh(fbxConcave("shapes"));
    for (const FbxEncoding& encoding : fbxEncodings()) {
        files.emplace_back("flat-cube-" + encoding.name + ".fbx", writeFbx(flatCube, encoding));
        files.emplace_back("shapes-" + encoding.name + ".fbx", writeFbx(shapes, encoding));
    }
    // Outlines that touch themselves, repeat corners or bend, and a maze.
    FbxSceneWriter outlines;
    outlines.addMesh(fbxOutlines("outlines"));
    files.emplace_back("outlines-ascii74.fbx", writeFbx(outlines, fbxEncodings()[2]));
    files.emplace_back("outlines-binary75.fbx", writeFbx(outlines, fbxEncodings()[4]));
    FbxSceneMesh windows = fbxCube("windows");
    // Index 4 is corner 1's y and index 2 is corner 0's normal z; ByPolygon with six indices gives
    // each face one of the cube's eight normals.
    windows.controlPoints[4] = std::numeric_limits<double>::infinity();
    windows.normals[2] = std::numeric_limits<double>::quiet_NaN();
    windows.normalMapping = "ByPolygon";
    windows.normalIndices = {0, 1, 2, 3, 4, 5};
    windows.textureFileName = "C:\\art\\maps\\crate.png";
    windows.textureRelativeFileName = "maps\\crate.png";
    windows.textureOnMaterial = true;
    FbxSceneWriter windowsScene;
    windowsScene.addMesh(windows);
    files.emplace_back("windows-ascii61.fbx", writeFbx(windowsScene, fbxEncodings()[0]));
    files.emplace_back("windows-binary61be.fbx", writeFbx(windowsScene, fbxEncodings()[5]));
    sharedMesh.sharingTextureFileName = "marble.png";
    FbxSceneWriter sharedTextured;
    sharedTextured.addMesh(sharedMesh);
    files.emplace_back("shared-textured-binary74be.fbx",
                       writeFbx(sharedTextured, fbxEncodings()[6]));
    platform::FbxDocument missing = flatCube.toDocument(7400);
    // The normal element is renamed, so this flat cube has no record under the name
    // LayerElementNormal.
    fbxGeometryOf(missing).findChild("LayerElementNormal")->name = "LayerElementNormbl";
    files.emplace_back("missing-normals-ascii74.fbx", FbxRecordWriter::toAscii(missing));

    // Texture coordinates by corner without an index, indices past the end
    // of their arrays, a reference and a layer record the reader does not
    // know.
    platform::FbxDocument byCorner = cube.toDocument(6100);
    platform::FbxRecord& uvElement = *fbxGeometryOf(byCorner).findChild("LayerElementUV");
    uvElement.findChild("MappingInformationType")->properties = {
        platform::FbxProperty::makeText("ByPolygonVertex")};
    uvElement.findChild("ReferenceInformationType")->properties = {
        platform::FbxProperty::makeText("Direct")};
    files.emplace_back("uv-by-corner-ascii61.fbx", FbxRecordWriter::toAscii(byCorner));
    platform::FbxDocument pastEnd = flatCube.toDocument(7400);
    platform::FbxRecord& pastEndGeometry = fbxGeometryOf(pastEnd);
    // The fourth UV index is set to 1000, well past the cube's eight texture coordinates.
    pastEndGeometry.findChild("LayerElementUV")->findChild("UVIndex")->properties[0].int32s[3] =
        1000;
    platform::FbxRecord& normalElement = *pastEndGeometry.findChild("LayerElementNormal");
    normalElement.findChild("ReferenceInformationType")->properties = {
        platform::FbxProperty::makeText("IndehToDirect")};
    normalElement.children.push_back(platform::FbxRecord::make("Typ\xb9", {}));
    files.emplace_back("past-end-binary74.fbx", FbxRecordWriter::toBinary(pastEnd, true));
    std::string strayByte = writeFbx(flatCube, fbxEncodings()[2]);
    // The match's position + 3 is the e of Type on the normal element's line, and that byte is
    // overwritten in the written text.
    strayByte[strayByte.find("Type: \"LayerElementNormal\"") + 3] = '\xb9';
    files.emplace_back("stray-byte-ascii74.fbx", strayByte);

    // Infinity and NaN as C libraries print them, and a number beyond
    // doubles, in an array of each form.
    FbxSceneMesh odd = fbxCube("odd");
    // The marker values are placed as the first four coordinates, 77.125 to 80.125, so their
    // printed text can be found and replaced by the spelling beside each: k = 2 gives 79.125,
    // which becomes 1e400.
    const char* spellings[][2] = {
        {"77.125", "-1.#NAN"}, {"78.125", "-nan(ind)"}, {"79.125", "1e400"}, {"80.125", "snan"}};
    for (int k = 0; k < 4; ++k) {
        odd.controlPoints[k] = 77.125 + k;
    }
    FbxSceneWriter oddScene;
    oddScene.addMesh(odd);
    // Only the two text encodings are used, since the spellings are swapped in the written text.
    for (const int generation : {0, 2}) {
        std::string text = writeFbx(oddScene, fbxEncodings()[generation]);
        for (const auto& spelling : spellings) {
            text.replace(text.find(spelling[0]), std::strlen(spelling[0]), spelling[1]);
        }
        files.emplace_back("odd-numbers-" + fbxEncodings()[generation].name + ".fbx", text);
    }

    // Thumbnail bytes, a byte value and a closing record of zero end offset.
    platform::FbxDocument extras = cube.toDocument(7400);
    extras.records.push_back(platform::FbxRecord::make(
        "Thumbnail", {platform::FbxProperty::makeIntegers('c', std::vector<int64_t>(64, 7)),
                      platform::FbxProperty::makeInteger('Z', 1)}));
    extras.records.push_back(platform::FbxRecord::make("Takes", {}));
    // Written compressed as binary74, with the closing Takes record's end offset zeroed.
    files.emplace_back("extras-binary74.fbx", fbxBinaryEndingInZeroEndOffset(extras));
    return files;
}

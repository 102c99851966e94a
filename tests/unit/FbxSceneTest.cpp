/*
 * Tests that FbxScene turns FBX bytes into root children, meshes, texture file names, notes and
 * errors, checking each behaviour in every encoding that fbxEncodings() lists. Most tests build
 * the cube scene with FbxSceneWriter as an FbxDocument, edit its records (objects, connections, a
 * geometry's arrays and layer elements), encode it with encodeFbx and import it from memory. The
 * helpers at the top build properties, find the cube's records, import bytes and read polygons
 * corner by corner. Each test makes its own document, so no state passes between cases.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <functional>  // the table's damages
#include <string>      // names and file contents
#include <vector>      // expected values

#include "FbxFixtures.h"          // scenes in every encoding
#include "TempDataDir.h"          // a file on disk
#include "fbx/FbxRecordWriter.h"  // re-encoding edited documents
#include "platform/FbxScene.h"    // the scene under test

using platform::FbxAttributeType;
using platform::FbxDocument;
using platform::FbxMesh;
using platform::FbxProperty;
using platform::FbxRecord;
using platform::FbxScene;

namespace {

// Property builders that keep the record literals below short; text values become record names,
// object types and mapping or reference words.
FbxProperty text(const std::string& value) {
    return FbxProperty::makeText(value);
}

// Integer property of type code 'L'; the tests use it for the numbered object keys and the
// connection ends of the numbered-object layout.
FbxProperty id(int64_t value) {
    return FbxProperty::makeInteger('L', value);
}

// Integer array of type code 'i'; the damage table later edits such arrays through their int32s
// member.
FbxProperty indices(std::vector<int64_t> values) {
    return FbxProperty::makeIntegers('i', std::move(values));
}

// Dereferences without a check, so it is only called on the cube document, whose geometry holds a
// LayerElementUV.
FbxRecord& uvElementOf(FbxDocument& document) {
    return *fbxGeometryOf(document).findChild("LayerElementUV");
}

// Returns the document rather than bytes so that a test can edit records before encoding it in the
// same version.
FbxDocument cubeDocument(const FbxEncoding& encoding) {
    FbxSceneWriter writer;
    writer.addMesh(fbxCube("cube"));
    return writer.toDocument(encoding.version);
}

// EXPECT_TRUE is non-fatal: on failure the error is streamed into the test output and the empty
// scene is still returned, so later checks fail with counts instead of crashing.
FbxScene importBytes(const std::string& bytes) {
    FbxScene scene;
    EXPECT_TRUE(scene.importFromMemory(bytes.data(), bytes.size())) << scene.getError();
    return scene;
}

// A copy: the scene is often a temporary.
FbxMesh onlyMesh(const FbxScene& scene) {
    EXPECT_EQ(scene.getRootChildCount(), 1);
    // Without the guard, a failed import would index root child 0 of an empty scene; the empty
    // mesh makes the following checks fail cleanly.
    return scene.getRootChildCount() > 0 ? scene.getRootChild(0).mesh : FbxMesh();
}

// Collects the control point of each corner of one polygon; a polygon index the mesh lacks yields
// an empty list, since its size reads as 0.
std::vector<int> polygonVertices(const FbxMesh& mesh, int polygon) {
    std::vector<int> vertices;
    for (int corner = 0; corner < mesh.getPolygonSize(polygon); ++corner) {
        vertices.push_back(mesh.getPolygonVertex(polygon, corner));
    }
    return vertices;
}

// Same walk as polygonVertices, but yields the texture coordinate index of each corner.
std::vector<int> polygonUvIndices(const FbxMesh& mesh, int polygon) {
    std::vector<int> uvIndices;
    for (int corner = 0; corner < mesh.getPolygonSize(polygon); ++corner) {
        uvIndices.push_back(mesh.getTextureUvIndex(polygon, corner));
    }
    return uvIndices;
}

}  // namespace

// The fixture stores control points flat in threes and texture coordinates in twos, so control
// point c is compared with entries 3c to 3c+2 and coordinate c with 2c and 2c+1.
TEST(FbxSceneTest, ReadsTheCubeInEveryEncoding) {
    const FbxSceneMesh cube = fbxCube("cube");
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxSceneWriter writer;
        writer.addMesh(cube);
        const FbxScene scene = importBytes(writeFbx(writer, encoding));
        ASSERT_EQ(scene.getRootChildCount(), 1);
        // The node name keeps its "Model::" prefix as the file writes it.
        EXPECT_EQ(scene.getRootChild(0).name, "Model::cube");
        EXPECT_EQ(scene.getRootChild(0).attributeType, FbxAttributeType::Mesh);
        const FbxMesh& mesh = scene.getRootChild(0).mesh;
        ASSERT_EQ(mesh.getControlPointCount(), 8);
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(mesh.getControlPoint(c).x, cube.controlPoints[3 * c]);
            EXPECT_EQ(mesh.getControlPoint(c).y, cube.controlPoints[3 * c + 1]);
            EXPECT_EQ(mesh.getControlPoint(c).z, cube.controlPoints[3 * c + 2]);
            // Only the z component of each normal is compared; getNormal and getTextureUv take an
            // array position, and the cube holds 8 of each.
            EXPECT_EQ(mesh.getNormal(c).z, cube.normals[3 * c + 2]);
            EXPECT_EQ(mesh.getTextureUv(c).u, cube.texCoords[2 * c]);
            EXPECT_EQ(mesh.getTextureUv(c).v, cube.texCoords[2 * c + 1]);
        }
        ASSERT_EQ(mesh.getPolygonCount(), 6);
        for (int p = 0; p < 6; ++p) {
            // Each polygon's corners and texture indices must match the fixture's lists exactly,
            // so a reader that reorders or drops the end mark fails here.
            EXPECT_EQ(polygonVertices(mesh, p), cube.polygons[p]);
            EXPECT_EQ(polygonUvIndices(mesh, p), cube.texCoordIndices[p]);
        }
        EXPECT_EQ(mesh.getTextureFileName(), "maps/wood/crate.png");
    }
}

// fbxFamily writes two meshes; the scene must list them in file order and give each geometry its
// own key.
TEST(FbxSceneTest, RootChildrenInFileOrderWithoutGrandchildrenOrTransforms) {
    const FbxSceneWriter family = fbxFamily();
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        const FbxScene scene = importBytes(writeFbx(family, encoding));
        ASSERT_EQ(scene.getRootChildCount(), 2);
        EXPECT_EQ(scene.getRootChild(0).name, "Model::seam");
        EXPECT_EQ(scene.getRootChild(1).name, "Model::cube");
        // Control point 1 of the first child is compared with fixed numbers, so the reader must
        // hand back the stored coordinates.
        EXPECT_EQ(scene.getRootChild(0).mesh.getControlPoint(1).x, 1.0);
        EXPECT_EQ(scene.getRootChild(0).mesh.getControlPoint(1).y, 0.0);
        EXPECT_NE(scene.getRootChild(0).mesh.getGeometryKey(),
                  scene.getRootChild(1).mesh.getGeometryKey());
    }
}

TEST(FbxSceneTest, AttributeTypesOfRootChildren) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxDocument document = cubeDocument(encoding);
        std::vector<FbxRecord>& objects = document.findRecord("Objects")->children;
        std::vector<FbxRecord>& connections = document.findRecord("Connections")->children;
        // Numbered documents link objects by 64-bit key with "C" records, where key 0 is the root;
        // the other layout names objects and links them to "Model::Scene" with "Connect" records.
        if (document.hasNumberedObjects()) {
            objects.push_back(FbxRecord::make("NodeAttribute",
                                              {id(2000), text("NodeAttribute::"), text("Light")}));
            objects.push_back(
                FbxRecord::make("Model", {id(2001), text("Model::lamp"), text("Light")}));
            objects.push_back(
                FbxRecord::make("Model", {id(2002), text("Model::empty"), text("Null")}));
            objects.push_back(
                FbxRecord::make("Geometry", {id(2003), text("Geometry::"), text("NurbsCurve")}));
            objects.push_back(
                FbxRecord::make("Model", {id(2004), text("Model::curve"), text("NurbsCurve")}));
            objects.push_back(
                FbxRecord::make("Texture", {id(2005), text("Texture::loose"), text("")}));
            // Each pair is (child, parent): the lamp, the empty, the curve and the texture hang on
            // the root, the light attribute on the lamp and the curve geometry on the curve model.
            for (const auto& link : std::vector<std::pair<int64_t, int64_t>>{
                     {2001, 0}, {2000, 2001}, {2002, 0}, {2004, 0}, {2003, 2004}, {2005, 0}}) {
                connections.push_back(
                    FbxRecord::make("C", {text("OO"), id(link.first), id(link.second)}));
            }
        } else {
            objects.push_back(FbxRecord::make("Model", {text("Model::lamp"), text("Light")}));
            // A model with no type text at all must read as a node without attribute.
            objects.push_back(FbxRecord::make("Model", {text("Model::empty")}));
            objects.push_back(FbxRecord::make("Model", {text("Model::curve"), text("NurbsCurve")}));
            objects.push_back(FbxRecord::make("Texture", {text("Texture::loose"), text("")}));
            for (const char* name :
                 {"Model::lamp", "Model::empty", "Model::curve", "Texture::loose"}) {
                connections.push_back(
                    FbxRecord::make("Connect", {text("OO"), text(name), text("Model::Scene")}));
            }
        }
        const FbxScene scene = importBytes(encodeFbx(document, encoding));
        // The cube plus lamp, empty and curve make 4; the texture is connected to the root but is
        // not counted as a root child.
        ASSERT_EQ(scene.getRootChildCount(), 4);
        EXPECT_EQ(scene.getRootChild(0).attributeType, FbxAttributeType::Mesh);
        // A light and a curve both read as Other; only a Null or a missing type reads as None, and
        // only a mesh as Mesh.
        EXPECT_EQ(scene.getRootChild(1).attributeType, FbxAttributeType::Other);
        EXPECT_EQ(scene.getRootChild(2).attributeType, FbxAttributeType::None);
        EXPECT_EQ(scene.getRootChild(3).attributeType, FbxAttributeType::Other);
        EXPECT_EQ(scene.getRootChild(3).name, "Model::curve");
    }
}

// Reading a mesh takes its arrays out of the document; a second model of the
// same geometry still gets the whole mesh, with its own texture.
TEST(FbxSceneTest, Fbx7ModelsMayShareOneGeometry) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        // Shared geometry needs numbered objects, so encodings below version 7000 are skipped.
        if (encoding.version < 7000) {
            continue;
        }
        SCOPED_TRACE(encoding.name);
        FbxDocument document = cubeDocument(encoding);
        // The writer numbers the cube's model 1000 and its geometry 1001.
        document.findRecord("Objects")
            ->children.push_back(
                FbxRecord::make("Model", {id(2000), text("Model::twin"), text("Mesh")}));
        std::vector<FbxRecord>& connections = document.findRecord("Connections")->children;
        // The twin hangs on the root, and the cube's geometry 1001 gains a second parent, the
        // twin.
        connections.push_back(FbxRecord::make("C", {text("OO"), id(2000), id(0)}));
        connections.push_back(FbxRecord::make("C", {text("OO"), id(1001), id(2000)}));
        const FbxScene scene = importBytes(encodeFbx(document, encoding));
        ASSERT_EQ(scene.getRootChildCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const FbxMesh& mesh = scene.getRootChild(i).mesh;
            EXPECT_EQ(mesh.getControlPointCount(), 8);
            EXPECT_EQ(mesh.getPolygonCount(), 6);
            // Polygon 5's texture indices and normal 7 are checked on both children, so the second
            // reader of the geometry must not find its arrays emptied by the first.
            EXPECT_EQ(polygonUvIndices(mesh, 5), fbxCube("cube").texCoordIndices[5]);
            EXPECT_EQ(mesh.getNormal(7).y, 1.0);
        }
        EXPECT_EQ(scene.getRootChild(0).mesh.getGeometryKey(),
                  scene.getRootChild(1).mesh.getGeometryKey());
        EXPECT_EQ(scene.getRootChild(0).mesh.getTextureFileName(), "maps/wood/crate.png");
        // The cube's texture reaches its own model through the material; the twin has no material
        // link, so it has no texture name.
        EXPECT_EQ(scene.getRootChild(1).mesh.getTextureFileName(), "");
    }
}

// Blender's FBX 6.1 exporter writes the keys of an animation channel on the
// line after "Key:".
TEST(FbxSceneTest, ReadsFbx6FilesWithBlendersAnimationKeys) {
    FbxSceneWriter writer;
    writer.addMesh(fbxCube("cube"));
    // The animation takes are appended as text after the bytes of the first encoding; the import
    // must succeed and still read all 6 polygons.
    const FbxScene scene =
        importBytes(writeFbx(writer, fbxEncodings()[0]) + fbxBlenderTakes("cube"));
    ASSERT_EQ(scene.getRootChildCount(), 1);
    EXPECT_EQ(scene.getRootChild(0).mesh.getPolygonCount(), 6);
}

// The fuzzer starts from these: each must reach the meshes.
TEST(FbxSceneTest, EverySeedFileOfTheFuzzerIsRead) {
    // Each seed is a pair of name and bytes; the name goes into the trace so that a failure says
    // which file broke.
    for (const auto& file : fbxSeedFiles()) {
        SCOPED_TRACE(file.first);
        FbxScene scene;
        EXPECT_TRUE(scene.importFromMemory(file.second.data(), file.second.size()))
            << scene.getError();
        EXPECT_GT(scene.getRootChildCount(), 0);
    }
}

// Every corner finds its texture coordinates by the element's mapping and
// reference: through the index array or directly, per polygon corner, per
// control point, per polygon or one for all. The cube's UVIndex holds an
// entry per corner, its texture coordinate array 8.
TEST(FbxSceneTest, TextureCoordinatesFollowTheirMappingAndReference) {
    // Each case gives the texture index expected for corner 6 and how many corners must count as
    // past the end of their array.
    const struct {
        const char* mapping;
        const char* reference;
        int indexOfCorner6;  // polygon 1, corner 2: control point 7
        int64_t pastEnd;
    } cases[] = {
        {"ByPolygonVertex", "IndexToDirect", 7, 0},
        {"ByPolygonVertex", "Index", 7, 0},
        // 24 corners of 8 texture coordinates: 16 take the last.
        {"ByPolygonVertex", "Direct", 6, 16},
        {"ByVertice", "Direct", 7, 0},
        // Read by control point, entry 7 of the UVIndex names 6.
        {"ByVertice", "IndexToDirect", 6, 0},
        {"ByPolygon", "Direct", 1, 0},
        {"ByPolygon", "IndexToDirect", 2, 0},
        {"AllSame", "Direct", 0, 0},
        {"AllSame", "IndexToDirect", 0, 0},
    };
    // Every mapping and reference pair is run in every encoding on a fresh cube document.
    for (const FbxEncoding& encoding : fbxEncodings()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(encoding.name + " " + c.mapping + " " + c.reference);
            FbxDocument document = cubeDocument(encoding);
            FbxRecord& uvElement = uvElementOf(document);
            // Only the two type words change; the UV and UVIndex arrays stay as the cube writes
            // them.
            uvElement.findChild("MappingInformationType")->properties = {text(c.mapping)};
            uvElement.findChild("ReferenceInformationType")->properties = {text(c.reference)};
            const FbxMesh mesh = onlyMesh(importBytes(encodeFbx(document, encoding)));
            // Corner 6 is polygon 1, corner 2, because the cube's polygons have 4 corners each: 4
            // × 1 + 2 = 6.
            EXPECT_EQ(mesh.getTextureUvIndex(1, 2), c.indexOfCorner6);
            // The check relies on texture coordinate i having u = i / 8 in the cube, so u tells
            // which coordinate the corner reached.
            EXPECT_EQ(mesh.getTextureUv(mesh.getCornerUvIndex(6)).u, c.indexOfCorner6 / 8.0);
            // Only "ByPolygonVertex" with "Direct" reads the 8-entry array once per corner;
            // corners 8 to 23 lack an entry, giving the 16.
            EXPECT_EQ(mesh.getIndicesPastEnd(), c.pastEnd);
            // Every pair in the table is one the reader knows, so none may leave a note.
            EXPECT_TRUE(mesh.getNotes().empty());
        }
    }
}

// An index past the end of its array, and an entry that an index array or
// a direct array lacks, take the array's last element and are counted.
TEST(FbxSceneTest, IndicesPastTheEndOfTheirArraysTakeTheLastElement) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxDocument document = cubeDocument(encoding);
        FbxRecord& geometry = fbxGeometryOf(document);
        // The second polygon lacks its end mark.
        geometry.findChild("PolygonVertexIndex")->properties = {indices({0, 1, 7, -4, 2, 3})};
        // Three entries for 6 corners: corner 0 gets 0, corner 1 gets 100 and corner 2 gets -5,
        // both past the end, and corners 3 to 5 get none.
        uvElementOf(document).findChild("UVIndex")->properties = {indices({0, 100, -5})};
        FbxRecord& normals = *geometry.findChild("LayerElementNormal");
        // Two normals with z 0.125 and 1, now read through an index array of three entries for 8
        // control points.
        normals.findChild("Normals")->properties = {
            FbxProperty::makeReals('d', {0.5, 0.25, 0.125, 0, 0, 1})};
        normals.findChild("ReferenceInformationType")->properties = {text("IndexToDirect")};
        normals.children.push_back(FbxRecord::make("NormalsIndex", {indices({0, 7, -2})}));

        const FbxMesh mesh = onlyMesh(importBytes(encodeFbx(document, encoding)));
        ASSERT_EQ(mesh.getPolygonCount(), 2);
        EXPECT_EQ(polygonVertices(mesh, 0), (std::vector<int>{0, 1, 7, 3}));
        EXPECT_EQ(polygonVertices(mesh, 1), (std::vector<int>{2, 3}));
        // Asking for a corner or a polygon the mesh lacks gives -1, not a neighbour's value.
        EXPECT_EQ(mesh.getPolygonVertex(1, 2), -1);
        EXPECT_EQ(mesh.getPolygonVertex(7, 0), -1);
        // Index 100, index -5, and two corners without an index: the last.
        EXPECT_EQ(polygonUvIndices(mesh, 0), (std::vector<int>{0, 7, 7, 7}));
        EXPECT_EQ(polygonUvIndices(mesh, 1), (std::vector<int>{7, 7}));
        EXPECT_EQ(mesh.getTextureUv(7).u, 7 / 8.0);
        // Control point 0 has normal 0; 1 (index 7), 2 (index -2) and those
        // without an index take normal 1, the last.
        EXPECT_EQ(mesh.getCornerNormal(0).z, 0.125);
        // Corners 1 to 5 are control points 1, 7, 3, 2 and 3; none has a usable index of its own,
        // so each gets the last normal.
        for (int corner : {1, 2, 3, 4, 5}) {
            EXPECT_EQ(mesh.getCornerNormal(corner).z, 1.0) << corner;
        }
        // 2 texture-coordinate indices past the end, 3 corners without one;
        // 2 normal indices past the end, 5 control points without one.
        EXPECT_EQ(mesh.getIndicesPastEnd(), 12);
        // What the mesh does not hold.
        EXPECT_EQ(mesh.getCornerNormal(6).z, 0.0);
        EXPECT_EQ(mesh.getCornerNormal(-1).z, 0.0);
        EXPECT_EQ(mesh.getNormal(2).x, 0.0);
        EXPECT_EQ(mesh.getControlPoint(8).x, 0.0);
        EXPECT_EQ(mesh.getTextureUv(8).u, 0.0);
    }
}

// One damaged byte must not turn into wrong geometry: a count that does not
// fit or a corner past the control points refuse the file, naming the
// geometry and the record.
TEST(FbxSceneTest, RefusesDamagedMeshesNamingTheRecord) {
    // Real arrays of type code 'd', used to cut the normal and texture coordinate arrays short.
    const auto reals = [](std::vector<double> values) {
        return FbxProperty::makeReals('d', std::move(values));
    };
    struct Case {
        const char* damage;
        std::function<void(FbxRecord&)> apply;
        const char* reason;
    };
    // Each case damages one array of the cube's geometry and gives the reason expected after the
    // quoted geometry name.
    const std::vector<Case> cases = {
        {"a coordinate too few",
         [&](FbxRecord& g) { g.findChild("Vertices")->properties[0].reals.pop_back(); },
         "\"Vertices\" holds 23 numbers, not whole vectors of 3"},
        {"a text among the coordinates",
         [&](FbxRecord& g) { g.findChild("Vertices")->properties.push_back(text("0x692910")); },
         "\"Vertices\" holds a text among its numbers"},
        {"a corner past the control points",
         [&](FbxRecord& g) { g.findChild("PolygonVertexIndex")->properties[0].int32s[5] = 8; },
         "\"PolygonVertexIndex\" names control point 8, but there are only 8"},
        {"a last corner past the control points",
         [&](FbxRecord& g) { g.findChild("PolygonVertexIndex")->properties[0].int32s[3] = ~9; },
         "\"PolygonVertexIndex\" names control point 9, but there are only 8"},
        {"a normal cut short",
         [&](FbxRecord& g) {
             g.findChild("LayerElementNormal")->findChild("Normals")->properties = {
                 reals({1, 0, 0, 1})};
         },
         "\"Normals\" holds 4 numbers, not whole vectors of 3"},
        {"texture coordinates cut short",
         [&](FbxRecord& g) {
             g.findChild("LayerElementUV")->findChild("UV")->properties = {reals({1, 0, 0})};
         },
         "\"UV\" holds 3 numbers, not whole vectors of 2"},
    };
    for (const FbxEncoding& encoding : fbxEncodings()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(encoding.name + ": " + c.damage);
            FbxDocument document = cubeDocument(encoding);
            FbxRecord& geometry = fbxGeometryOf(document);
            // Damage is applied to the document before encoding, so every encoding carries the
            // same fault.
            c.apply(geometry);
            const std::string bytes = encodeFbx(document, encoding);
            FbxScene scene;
            EXPECT_FALSE(scene.importFromMemory(bytes.data(), bytes.size()));
            // The error starts with the geometry's first text property in quotes, so the message
            // names which geometry was refused.
            EXPECT_EQ(scene.getError(), "\"" + geometry.getText(0) + "\": " + c.reason);
            // A refused file leaves no root children: no partial mesh is kept.
            EXPECT_EQ(scene.getRootChildCount(), 0);
        }
    }
}

// What layer 0 names but the geometry lacks, and an element without its
// array, of a mapping it cannot have or of a reference the reader does not
// know, read as absent with a note naming the geometry; so is a record of
// layer 0 or of an element that the reader does not know, such as a name
// with a stray byte. The rest of the mesh reads as it stands.
TEST(FbxSceneTest, MissingElementsReadAsAbsentWithANote) {
    struct Case {
        const char* damage;
        std::function<void(FbxRecord&)> apply;
        std::vector<std::string> notes;
        // These flags decide below whether corner 0 keeps its normal and corner 2 its texture
        // index.
        bool normals;             // the normals remain
        bool textureCoordinates;  // the texture coordinates remain
    };
    // With a null array name the element record itself is renamed; otherwise the named child of
    // that element is.
    const auto rename = [](const char* element, const char* array, const char* name) {
        return [=](FbxRecord& g) {
            FbxRecord* record = g.findChild(element);
            (array != nullptr ? record->findChild(array) : record)->name = name;
        };
    };
    // Replaces one field of an element with a single text property, such as a mapping or reference
    // word.
    const auto set = [](const char* element, const char* field, const char* value) {
        return [=](FbxRecord& g) {
            g.findChild(element)->findChild(field)->properties = {text(value)};
        };
    };
    const std::vector<Case> cases = {
        {"the normal element's name",
         rename("LayerElementNormal", nullptr, "LayerElementNormbl"),
         {"layer 0 names \"LayerElementNormal\" 0, which the geometry lacks, read as absent"},
         false,
         true},
        {"the normal element's index",
         [](FbxRecord& g) {
             // The element now carries index 8, so layer 0's reference to element 0 no longer
             // matches and normals read as absent.
             g.findChild("LayerElementNormal")->properties = {FbxProperty::makeInteger('I', 8)};
         },
         {"layer 0 names \"LayerElementNormal\" 0, which the geometry lacks, read as absent"},
         false,
         true},
        {"the normals' name",
         rename("LayerElementNormal", "Normals", "N"),
         {"\"LayerElementNormal\" holds \"N\", which the reader does not know, passed over",
          "\"LayerElementNormal\" has no \"Normals\", read as absent"},
         false,
         true},
        {"the index of indexed normals",
         set("LayerElementNormal", "ReferenceInformationType", "IndexToDirect"),
         {"\"LayerElementNormal\" has no \"NormalsIndex\", read as absent"},
         false,
         true},
        {"normals mapped by edge",
         set("LayerElementNormal", "MappingInformationType", "ByEdge"),
         {"\"LayerElementNormal\" is mapped \"ByEdge\", read as absent"},
         false,
         true},
        {"the texture coordinates' name",
         rename("LayerElementUV", "UV", "UW"),
         {"\"LayerElementUV\" holds \"UW\", which the reader does not know, passed over",
          "\"LayerElementUV\" has no \"UV\", read as absent"},
         true,
         false},
        {"the texture coordinate indices' name",
         rename("LayerElementUV", "UVIndex", "X"),
         {"\"LayerElementUV\" holds \"X\", which the reader does not know, passed over",
          "\"LayerElementUV\" has no \"UVIndex\", read as absent"},
         true,
         false},
        {"a stray byte in the type of layer 0's first element",
         [](FbxRecord& g) {
             // Renaming layer 0's first element type drops the normals: that first element is the
             // normal one.
             g.findChild("Layer")->findChild("LayerElement")->findChild("Type")->name = "Typ\xb9";
         },
         {"layer 0 holds \"Typ\\xb9\", which the reader does not know, passed over"},
         false,
         true},
        {"a record of layer 0 the reader does not know",
         [](FbxRecord& g) {
             // An unknown record in layer 0 is only noted; both the normals and the texture
             // coordinates still read.
             g.findChild("Layer")->children.push_back(FbxRecord::make("LayerElemenu", {}));
         },
         {"layer 0 holds \"LayerElemenu\", which the reader does not know, passed over"},
         true,
         true},
        {"an unknown reference",
         set("LayerElementUV", "ReferenceInformationType", "IndehToDirect"),
         {"\"LayerElementUV\" has the reference \"IndehToDirect\", which the reader does not know, "
          "read as absent"},
         true,
         false},
        {"a record of an element the reader does not know",
         rename("LayerElementNormal", "MappingInformationType", "MappingInformationTypf"),
         {"\"LayerElementNormal\" holds \"MappingInformationTypf\", which the reader does not "
          "know, passed over"},
         true,
         true},
    };
    for (const FbxEncoding& encoding : fbxEncodings()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(encoding.name + ": " + c.damage);
            FbxDocument document = cubeDocument(encoding);
            FbxRecord& geometry = fbxGeometryOf(document);
            c.apply(geometry);
            const FbxMesh mesh = onlyMesh(importBytes(encodeFbx(document, encoding)));
            std::vector<std::string> notes;
            for (const std::string& note : c.notes) {
                // The expected notes are built with the same quoted geometry prefix as the
                // reader's, and must match in order.
                notes.push_back("\"" + geometry.getText(0) + "\": " + note);
            }
            EXPECT_EQ(mesh.getNotes(), notes);
            EXPECT_EQ(mesh.getPolygonCount(), 6);
            // In the cube, corner 0's normal has x -1 and corner 2 uses texture coordinate 3,
            // whose u is 3 / 8.
            EXPECT_EQ(mesh.getCornerNormal(0).x, c.normals ? -1.0 : 0.0);
            EXPECT_EQ(mesh.getCornerUvIndex(2), c.textureCoordinates ? 3 : -1);
            EXPECT_EQ(mesh.getTextureUv(3).u, c.textureCoordinates ? 3 / 8.0 : 0.0);
        }
    }
}

// A stray byte in the name of a geometry's arrays leaves a mesh without
// polygons or control points; the note says so.
TEST(FbxSceneTest, AGeometryWithoutItsArraysIsNotedAndEmpty) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxDocument document = cubeDocument(encoding);
        FbxRecord& geometry = fbxGeometryOf(document);
        // The damaged names mean the geometry lacks both required arrays; the mesh reads as empty
        // instead of being refused.
        geometry.findChild("PolygonVertexIndex")->name = "PolygonVertexIndey";
        geometry.findChild("Vertices")->name = "Vertixes";
        const FbxMesh mesh = onlyMesh(importBytes(encodeFbx(document, encoding)));
        const std::string name = "\"" + geometry.getText(0) + "\": ";
        // Vertices is noted before PolygonVertexIndex, whatever order the renames happened in.
        EXPECT_EQ(mesh.getNotes(), (std::vector<std::string>{
                                       name + "has no \"Vertices\", read as empty",
                                       name + "has no \"PolygonVertexIndex\", read as empty"}));
        EXPECT_EQ(mesh.getPolygonCount(), 0);
        EXPECT_EQ(mesh.getControlPointCount(), 0);
    }
}

// An FBX 7 mesh model connected to no geometry, or to one the file does not
// hold, is a node without attribute, and the scene notes it.
TEST(FbxSceneTest, MeshModelsWithoutTheirGeometryAreNoted) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        if (encoding.version < 7000) {
            continue;
        }
        SCOPED_TRACE(encoding.name);
        FbxDocument document = cubeDocument(encoding);
        std::vector<FbxRecord>& objects = document.findRecord("Objects")->children;
        // The ghost has no geometry link, the stray links to key 9999, which no object holds, and
        // the empty is a Null model.
        objects.push_back(FbxRecord::make("Model", {id(2000), text("Model::ghost"), text("Mesh")}));
        objects.push_back(FbxRecord::make("Model", {id(2001), text("Model::stray"), text("Mesh")}));
        objects.push_back(FbxRecord::make("Model", {id(2002), text("Model::empty"), text("Null")}));
        std::vector<FbxRecord>& connections = document.findRecord("Connections")->children;
        // All three models hang on the root, after the cube.
        for (int64_t model : {2000, 2001, 2002}) {
            connections.push_back(FbxRecord::make("C", {text("OO"), id(model), id(0)}));
        }
        connections.push_back(FbxRecord::make("C", {text("OO"), id(9999), id(2001)}));
        const FbxScene scene = importBytes(encodeFbx(document, encoding));
        // The cube plus three new models make 4; the two mesh models without geometry read as
        // None.
        ASSERT_EQ(scene.getRootChildCount(), 4);
        EXPECT_EQ(scene.getRootChild(0).attributeType, FbxAttributeType::Mesh);
        EXPECT_EQ(scene.getRootChild(1).attributeType, FbxAttributeType::None);
        EXPECT_EQ(scene.getRootChild(2).attributeType, FbxAttributeType::None);
        // Only the two mesh models are noted; a Null model without geometry is expected and leaves
        // no note.
        EXPECT_EQ(scene.getNotes(),
                  (std::vector<std::string>{"\"Model::ghost\" is a mesh without geometry",
                                            "\"Model::stray\" is a mesh without geometry"}));
    }
}

TEST(FbxSceneTest, AnEmptyMeshReadsAsEmpty) {
    // A default mesh must answer every query, even for negative or missing positions, with 0 or
    // -1.
    const FbxMesh mesh;
    EXPECT_EQ(mesh.getControlPointCount(), 0);
    EXPECT_EQ(mesh.getPolygonCount(), 0);
    EXPECT_EQ(mesh.getPolygonSize(0), 0);
    EXPECT_EQ(mesh.getPolygonVertex(0, 0), -1);
    EXPECT_EQ(mesh.getTextureUvIndex(-1, 0), -1);
    EXPECT_EQ(mesh.getCornerUvIndex(0), -1);
    EXPECT_EQ(mesh.getIndicesPastEnd(), 0);
}

TEST(FbxSceneTest, WithoutLayerZeroAMeshHasNoNormalsOrTextureCoordinates) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxDocument document = cubeDocument(encoding);
        // The Layer record's property is its number; renaming it to 1 leaves the geometry without
        // a layer 0.
        fbxGeometryOf(document).findChild("Layer")->properties = {
            FbxProperty::makeInteger('I', 1)};
        const FbxMesh mesh = onlyMesh(importBytes(encodeFbx(document, encoding)));
        EXPECT_EQ(mesh.getPolygonCount(), 6);
        // With no layer 0, corners have no texture index and normals read as zero, but all 6
        // polygons remain.
        EXPECT_EQ(mesh.getTextureUvIndex(0, 1), -1);
        EXPECT_EQ(mesh.getNormal(1).x, 0.0);
        // FBX 6 reaches the texture through layer 0; FBX 7 through the material.
        EXPECT_EQ(mesh.getTextureFileName(),
                  document.hasNumberedObjects() ? "maps/wood/crate.png" : "");
    }
}

// FBX 7 hangs textures on the model or on a material's properties. The
// colour texture is the one that gives a material its diffuse colour;
// else, for physically based materials, the one that gives the base
// colour, however the tool spells it after the last "|"; else layer 0's,
// connected to the model itself. A layered texture gives its first one;
// maps of other properties count for nothing. A relative file name comes
// before the absolute one.
TEST(FbxSceneTest, Fbx7ColourTextureByDiffuseThenBaseColourThenTheModel) {
    // Fixed to the encoding the assertion proves to be version 7400, since textures on materials
    // need numbered objects.
    const FbxEncoding& encoding = fbxEncodings()[2];
    ASSERT_EQ(encoding.version, 7400);
    // The writer numbers the cube's model 1000, material 1002, texture 1003.
    const auto withLinks = [&](std::vector<FbxRecord> links) {
        FbxDocument document = cubeDocument(encoding);
        std::vector<FbxRecord>& objects = document.findRecord("Objects")->children;
        // A texture with both an absolute and a relative file name; the relative one is expected
        // whenever it is present.
        const auto texture = [](int64_t key, const char* fileName, const char* relativeName) {
            return FbxRecord::make("Texture", {id(key), text("Texture::t"), text("")},
                                   {FbxRecord::make("FileName", {text(fileName)}),
                                    FbxRecord::make("RelativeFilename", {text(relativeName)})});
        };
        objects.push_back(texture(3000, "", "relative\\bump.png"));
        objects.push_back(texture(3001, "C:\\art\\maps\\wall.png", "maps\\wall.png"));
        objects.push_back(
            FbxRecord::make("LayeredTexture", {id(3002), text("LayeredTexture::l"), text("")}));
        objects.push_back(FbxRecord::make("Material", {id(3003), text("Material::pbr"), text("")}));
        std::vector<FbxRecord>& connections = document.findRecord("Connections")->children;
        // Dropping every later link removes the writer's own material and texture connections, so
        // only the case's links decide the texture.
        connections.resize(2);  // model to root, geometry to model
        connections.insert(connections.end(), links.begin(), links.end());
        return onlyMesh(importBytes(encodeFbx(document, encoding))).getTextureFileName();
    };
    // An object-to-object link, or with a property name an object-to-property link, which is how a
    // texture names the material property it feeds.
    const auto link = [](int64_t from, int64_t to, const char* property = nullptr) {
        return property == nullptr
                   ? FbxRecord::make("C", {text("OO"), id(from), id(to)})
                   : FbxRecord::make("C", {text("OP"), id(from), id(to), text(property)});
    };
    // Material 1002 on the model; the second material 3003 is only used by the case that puts two
    // materials on the model.
    const FbxRecord materialOnModel = link(1002, 1000);
    const FbxRecord pbrMaterialOnModel = link(3003, 1000);
    const std::string crate = "maps/wood/crate.png";
    const std::string bump = "relative\\bump.png";
    const std::string wall = "maps\\wall.png";
    const struct {
        const char* name;
        std::vector<FbxRecord> links;
        std::string texture;
    } cases[] = {
        {"on the model", {link(1003, 1000)}, crate},
        {"on the model, a material without", {materialOnModel, link(1003, 1000)}, crate},
        {"diffuse among other maps",
         {materialOnModel, link(3000, 1002, "NormalMap"), link(1003, 1002, "DiffuseColor")},
         crate},
        {"a normal map alone", {materialOnModel, link(3000, 1002, "NormalMap")}, ""},
        {"no texture", {materialOnModel}, ""},
        {"diffuse, relative name", {materialOnModel, link(3000, 1002, "DiffuseColor")}, bump},
        {"diffuse, Windows paths", {materialOnModel, link(3001, 1002, "DiffuseColor")}, wall},
        {"diffuse, layered",
         {materialOnModel, link(3002, 1002, "DiffuseColor"), link(3001, 3002), link(1003, 3002)},
         wall},
        {"diffuse before the model's",
         {materialOnModel, link(1003, 1000), link(3001, 1002, "DiffuseColor")},
         wall},
        {"Maya|baseColor", {materialOnModel, link(3000, 1002, "Maya|baseColor")}, bump},
        {"3dsMax|main|baseColorMap",
         {materialOnModel, link(3000, 1002, "3dsMax|main|baseColorMap")},
         bump},
        {"3dsMax|Parameters|base_color_map",
         {materialOnModel, link(3000, 1002, "3dsMax|Parameters|base_color_map")},
         bump},
        {"Base Color Map", {materialOnModel, link(3000, 1002, "Base Color Map")}, bump},
        {"base_color, layered",
         {materialOnModel, link(3002, 1002, "base_color"), link(3001, 3002)},
         wall},
        {"not a base colour",
         {materialOnModel, link(3000, 1002, "3dsMax|main|base_color_weight")},
         ""},
        {"diffuse of a later material before the base colour",
         {pbrMaterialOnModel, materialOnModel, link(3000, 3003, "Maya|baseColor"),
          link(3001, 1002, "DiffuseColor")},
         wall},
        {"base colour before the model's",
         {materialOnModel, link(1003, 1000), link(3000, 1002, "Maya|baseColor")},
         bump},
    };
    // Each case builds its own document, so no link can leak into the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withLinks(c.links), c.texture);
    }
}

// 3ds Max and Maya wrote FBX 6.1 files whose texture gives the material its
// diffuse colour, without a texture element in layer 0.
TEST(FbxSceneTest, Fbx6TextureThroughTheMaterialsDiffuseColour) {
    FbxSceneMesh cube = fbxCube("cube");
    // The writer then puts the texture on the material instead of into layer 0, which only
    // encodings below version 7000 use here.
    cube.textureOnMaterial = true;
    FbxSceneWriter writer;
    writer.addMesh(cube);
    for (const FbxEncoding& encoding : fbxEncodings()) {
        if (encoding.version >= 7000) {
            continue;
        }
        SCOPED_TRACE(encoding.name);
        const FbxMesh mesh = onlyMesh(importBytes(writeFbx(writer, encoding)));
        // With no texture element, the name must come through the material's diffuse colour.
        EXPECT_FALSE(mesh.hasTextureElement());
        EXPECT_EQ(mesh.getTextureFileName(), "maps/wood/crate.png");
    }
}

TEST(FbxSceneTest, RefusesWhatIsNoSupportedFbxFile) {
    FbxSceneWriter writer;
    writer.addMesh(fbxCube("cube"));
    // Encodes a 7400 document in binary after overwriting its version, so only the version makes
    // it unsupported.
    const auto binaryOfVersion = [&](int version) {
        FbxDocument document = writer.toDocument(7400);
        document.version = version;
        return FbxRecordWriter::toBinary(document, false);
    };
    const struct {
        std::string bytes;
        const char* error;
    } cases[] = {
        {binaryOfVersion(6000), "unsupported FBX version 6000"},
        {binaryOfVersion(8000), "unsupported FBX version 8000"},
        {"Objects:  {\n}\n", "unsupported FBX version 0"},
        {"", "unsupported FBX version 0"},
        {"\x89PNG\r\n", "\":\" expected after the record name at line 1"},
    };
    for (const auto& c : cases) {
        // Each case starts from a loaded cube, so the zero count after the refused import shows
        // that a failed import clears the earlier scene.
        FbxScene scene = importBytes(writeFbx(writer, fbxEncodings()[0]));
        EXPECT_FALSE(scene.importFromMemory(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(scene.getError(), c.error);
        EXPECT_EQ(scene.getRootChildCount(), 0);
    }
    TempDataDir dir;
    FbxScene scene;
    // A missing file and a directory both fail to open with the same error.
    for (const std::string& path :
         {dir.path() + "/data/models/missing.fbx", dir.path() + "/data"}) {
        EXPECT_FALSE(scene.import(path));
        EXPECT_EQ(scene.getError(), "cannot open the file");
    }
    // An empty file opens but holds no version, giving the same error as empty bytes.
    dir.writeFile("data/models/empty.fbx", "");
    EXPECT_FALSE(scene.import(dir.path() + "/data/models/empty.fbx"));
    EXPECT_EQ(scene.getError(), "unsupported FBX version 0");
    // The last check goes through a real file written in encoding 4, so import(path) must read the
    // whole file into the same parser.
    dir.writeFile("data/models/cube.fbx", writeFbx(writer, fbxEncodings()[4]));
    EXPECT_TRUE(scene.import(dir.path() + "/data/models/cube.fbx")) << scene.getError();
    EXPECT_EQ(scene.getRootChildCount(), 1);
}

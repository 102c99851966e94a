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

FbxProperty text(const std::string& value) {
    return FbxProperty::makeText(value);
}

FbxProperty id(int64_t value) {
    return FbxProperty::makeInteger('L', value);
}

FbxProperty indices(std::vector<int64_t> values) {
    return FbxProperty::makeIntegers('i', std::move(values));
}

FbxRecord& uvElementOf(FbxDocument& document) {
    return *fbxGeometryOf(document).findChild("LayerElementUV");
}

FbxDocument cubeDocument(const FbxEncoding& encoding) {
    FbxSceneWriter writer;
    writer.addMesh(fbxCube("cube"));
    return writer.toDocument(encoding.version);
}

FbxScene importBytes(const std::string& bytes) {
    FbxScene scene;
    EXPECT_TRUE(scene.importFromMemory(bytes.data(), bytes.size())) << scene.getError();
    return scene;
}

// A copy: the scene is often a temporary.
FbxMesh onlyMesh(const FbxScene& scene) {
    EXPECT_EQ(scene.getRootChildCount(), 1);
    return scene.getRootChildCount() > 0 ? scene.getRootChild(0).mesh : FbxMesh();
}

std::vector<int> polygonVertices(const FbxMesh& mesh, int polygon) {
    std::vector<int> vertices;
    for (int corner = 0; corner < mesh.getPolygonSize(polygon); ++corner) {
        vertices.push_back(mesh.getPolygonVertex(polygon, corner));
    }
    return vertices;
}

std::vector<int> polygonUvIndices(const FbxMesh& mesh, int polygon) {
    std::vector<int> uvIndices;
    for (int corner = 0; corner < mesh.getPolygonSize(polygon); ++corner) {
        uvIndices.push_back(mesh.getTextureUvIndex(polygon, corner));
    }
    return uvIndices;
}

}  // namespace

TEST(FbxSceneTest, ReadsTheCubeInEveryEncoding) {
    const FbxSceneMesh cube = fbxCube("cube");
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxSceneWriter writer;
        writer.addMesh(cube);
        const FbxScene scene = importBytes(writeFbx(writer, encoding));
        ASSERT_EQ(scene.getRootChildCount(), 1);
        EXPECT_EQ(scene.getRootChild(0).name, "Model::cube");
        EXPECT_EQ(scene.getRootChild(0).attributeType, FbxAttributeType::Mesh);
        const FbxMesh& mesh = scene.getRootChild(0).mesh;
        ASSERT_EQ(mesh.getControlPointCount(), 8);
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(mesh.getControlPoint(c).x, cube.controlPoints[3 * c]);
            EXPECT_EQ(mesh.getControlPoint(c).y, cube.controlPoints[3 * c + 1]);
            EXPECT_EQ(mesh.getControlPoint(c).z, cube.controlPoints[3 * c + 2]);
            EXPECT_EQ(mesh.getNormal(c).z, cube.normals[3 * c + 2]);
            EXPECT_EQ(mesh.getTextureUv(c).u, cube.texCoords[2 * c]);
            EXPECT_EQ(mesh.getTextureUv(c).v, cube.texCoords[2 * c + 1]);
        }
        ASSERT_EQ(mesh.getPolygonCount(), 6);
        for (int p = 0; p < 6; ++p) {
            EXPECT_EQ(polygonVertices(mesh, p), cube.polygons[p]);
            EXPECT_EQ(polygonUvIndices(mesh, p), cube.texCoordIndices[p]);
        }
        EXPECT_EQ(mesh.getTextureFileName(), "maps/wood/crate.png");
    }
}

TEST(FbxSceneTest, RootChildrenInFileOrderWithoutGrandchildrenOrTransforms) {
    const FbxSceneWriter family = fbxFamily();
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        const FbxScene scene = importBytes(writeFbx(family, encoding));
        ASSERT_EQ(scene.getRootChildCount(), 2);
        EXPECT_EQ(scene.getRootChild(0).name, "Model::seam");
        EXPECT_EQ(scene.getRootChild(1).name, "Model::cube");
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
            for (const auto& link : std::vector<std::pair<int64_t, int64_t>>{
                     {2001, 0}, {2000, 2001}, {2002, 0}, {2004, 0}, {2003, 2004}, {2005, 0}}) {
                connections.push_back(
                    FbxRecord::make("C", {text("OO"), id(link.first), id(link.second)}));
            }
        } else {
            objects.push_back(FbxRecord::make("Model", {text("Model::lamp"), text("Light")}));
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
        ASSERT_EQ(scene.getRootChildCount(), 4);
        EXPECT_EQ(scene.getRootChild(0).attributeType, FbxAttributeType::Mesh);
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
        connections.push_back(FbxRecord::make("C", {text("OO"), id(2000), id(0)}));
        connections.push_back(FbxRecord::make("C", {text("OO"), id(1001), id(2000)}));
        const FbxScene scene = importBytes(encodeFbx(document, encoding));
        ASSERT_EQ(scene.getRootChildCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const FbxMesh& mesh = scene.getRootChild(i).mesh;
            EXPECT_EQ(mesh.getControlPointCount(), 8);
            EXPECT_EQ(mesh.getPolygonCount(), 6);
            EXPECT_EQ(polygonUvIndices(mesh, 5), fbxCube("cube").texCoordIndices[5]);
            EXPECT_EQ(mesh.getNormal(7).y, 1.0);
        }
        EXPECT_EQ(scene.getRootChild(0).mesh.getGeometryKey(),
                  scene.getRootChild(1).mesh.getGeometryKey());
        EXPECT_EQ(scene.getRootChild(0).mesh.getTextureFileName(), "maps/wood/crate.png");
        EXPECT_EQ(scene.getRootChild(1).mesh.getTextureFileName(), "");
    }
}

// Blender's FBX 6.1 exporter writes the keys of an animation channel on the
// line after "Key:".
TEST(FbxSceneTest, ReadsFbx6FilesWithBlendersAnimationKeys) {
    FbxSceneWriter writer;
    writer.addMesh(fbxCube("cube"));
    const FbxScene scene =
        importBytes(writeFbx(writer, fbxEncodings()[0]) + fbxBlenderTakes("cube"));
    ASSERT_EQ(scene.getRootChildCount(), 1);
    EXPECT_EQ(scene.getRootChild(0).mesh.getPolygonCount(), 6);
}

// The fuzzer starts from these: each must reach the meshes.
TEST(FbxSceneTest, EverySeedFileOfTheFuzzerIsRead) {
    for (const auto& file : fbxSeedFiles()) {
        SCOPED_TRACE(file.first);
        FbxScene scene;
        EXPECT_TRUE(scene.importFromMemory(file.second.data(), file.second.size()))
            << scene.getError();
        EXPECT_GT(scene.getRootChildCount(), 0);
    }
}

TEST(FbxSceneTest, TextureCoordinateIndicesFollowMappingAndReference) {
    const struct {
        const char* mapping;
        const char* reference;
        int indexOfCorner1;       // polygon 0, corner 1 (control point 2)
        double uOfControlPoint1;  // what a corner with index -1 reads
    } cases[] = {
        {"ByPolygonVertex", "IndexToDirect", 2, 0.0},
        {"ByPolygonVertex", "Index", 2, 0.0},
        {"ByPolygonVertex", "Direct", -1, 0.0},
        {"ByVertice", "Direct", -1, 1 / 8.0},
        // UVIndex is per corner in the cube; read by control point, entry 1
        // of it names texture coordinate 2.
        {"ByVertice", "IndexToDirect", -1, 2 / 8.0},
        {"AllSame", "Direct", -1, 0.0},
    };
    for (const FbxEncoding& encoding : fbxEncodings()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(encoding.name + " " + c.mapping + " " + c.reference);
            FbxDocument document = cubeDocument(encoding);
            FbxRecord& uvElement = uvElementOf(document);
            uvElement.findChild("MappingInformationType")->properties = {text(c.mapping)};
            uvElement.findChild("ReferenceInformationType")->properties = {
                text(c.reference)};
            const FbxMesh mesh = onlyMesh(importBytes(encodeFbx(document, encoding)));
            EXPECT_EQ(mesh.getTextureUvIndex(0, 1), c.indexOfCorner1);
            EXPECT_EQ(mesh.getControlPointTextureUv(1).u, c.uOfControlPoint1);
        }
    }
}

TEST(FbxSceneTest, IndicesOutsideTheirArraysReadAsMissing) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxDocument document = cubeDocument(encoding);
        FbxRecord& geometry = fbxGeometryOf(document);
        // The second polygon lacks its end mark.
        geometry.findChild("PolygonVertexIndex")->properties = {indices({0, 1, 7, -4, 2, 3})};
        uvElementOf(document).findChild("UVIndex")->properties = {indices({0, 100, -5})};
        geometry.findChild("LayerElementNormal")->findChild("Normals")->properties = {
            FbxProperty::makeReals('d', {0.5, 0.25, 0.125})};

        const FbxMesh mesh = onlyMesh(importBytes(encodeFbx(document, encoding)));
        ASSERT_EQ(mesh.getPolygonCount(), 2);
        EXPECT_EQ(polygonVertices(mesh, 0), (std::vector<int>{0, 1, 7, 3}));
        EXPECT_EQ(polygonVertices(mesh, 1), (std::vector<int>{2, 3}));
        EXPECT_EQ(mesh.getPolygonVertex(1, 2), -1);
        EXPECT_EQ(mesh.getPolygonVertex(7, 0), -1);
        EXPECT_EQ(polygonUvIndices(mesh, 0), (std::vector<int>{0, -1, -1, -1}));
        EXPECT_EQ(mesh.getNormal(0).z, 0.125);
        EXPECT_EQ(mesh.getNormal(1).x, 0.0);
        EXPECT_EQ(mesh.getControlPoint(8).x, 0.0);
        EXPECT_EQ(mesh.getTextureUv(8).u, 0.0);
    }
}

// One damaged byte must not turn into wrong geometry: a count that does not
// fit, a corner past the control points, an element that layer 0 names but
// that is missing refuse the file, naming the geometry and the record.
TEST(FbxSceneTest, RefusesDamagedMeshesNamingTheRecord) {
    const auto reals = [](std::vector<double> values) {
        return FbxProperty::makeReals('d', std::move(values));
    };
    struct Case {
        const char* damage;
        std::function<void(FbxRecord&)> apply;
        const char* reason;
    };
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
        {"the normal element's name",
         [&](FbxRecord& g) { g.findChild("LayerElementNormal")->name = "LayerElementNormbl"; },
         "layer 0 names \"LayerElementNormal\" 0, which the geometry lacks"},
        {"the normal element's index",
         [&](FbxRecord& g) {
             g.findChild("LayerElementNormal")->properties = {FbxProperty::makeInteger('I', 8)};
         },
         "layer 0 names \"LayerElementNormal\" 0, which the geometry lacks"},
        {"the normals' name",
         [&](FbxRecord& g) { g.findChild("LayerElementNormal")->findChild("Normals")->name = "N"; },
         "\"LayerElementNormal\" has no \"Normals\""},
        {"the texture coordinates' name",
         [&](FbxRecord& g) { g.findChild("LayerElementUV")->findChild("UV")->name = "UW"; },
         "\"LayerElementUV\" has no \"UV\""},
        {"the texture coordinate indices' name",
         [&](FbxRecord& g) { g.findChild("LayerElementUV")->findChild("UVIndex")->name = "X"; },
         "\"LayerElementUV\" has no \"UVIndex\""},
    };
    for (const FbxEncoding& encoding : fbxEncodings()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(encoding.name + ": " + c.damage);
            FbxDocument document = cubeDocument(encoding);
            FbxRecord& geometry = fbxGeometryOf(document);
            c.apply(geometry);
            const std::string bytes = encodeFbx(document, encoding);
            FbxScene scene;
            EXPECT_FALSE(scene.importFromMemory(bytes.data(), bytes.size()));
            EXPECT_EQ(scene.getError(), "\"" + geometry.getText(0) + "\": " + c.reason);
            EXPECT_EQ(scene.getRootChildCount(), 0);
        }
    }
}

TEST(FbxSceneTest, AnEmptyMeshReadsAsEmpty) {
    const FbxMesh mesh;
    EXPECT_EQ(mesh.getControlPointCount(), 0);
    EXPECT_EQ(mesh.getPolygonCount(), 0);
    EXPECT_EQ(mesh.getPolygonSize(0), 0);
    EXPECT_EQ(mesh.getPolygonVertex(0, 0), -1);
    EXPECT_EQ(mesh.getTextureUvIndex(-1, 0), -1);
    EXPECT_EQ(mesh.getControlPointTextureUv(0).u, 0.0);
}

TEST(FbxSceneTest, WithoutLayerZeroAMeshHasNoNormalsOrTextureCoordinates) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxDocument document = cubeDocument(encoding);
        fbxGeometryOf(document).findChild("Layer")->properties = {
            FbxProperty::makeInteger('I', 1)};
        const FbxMesh mesh = onlyMesh(importBytes(encodeFbx(document, encoding)));
        EXPECT_EQ(mesh.getPolygonCount(), 6);
        EXPECT_EQ(mesh.getTextureUvIndex(0, 1), -1);
        EXPECT_EQ(mesh.getNormal(1).x, 0.0);
        // FBX 6 reaches the texture through layer 0; FBX 7 through the material.
        EXPECT_EQ(mesh.getTextureFileName(),
                  document.hasNumberedObjects() ? "maps/wood/crate.png" : "");
    }
}

TEST(FbxSceneTest, Fbx7TextureDirectlyOrThroughTheMaterialsDiffuseColour) {
    const FbxEncoding& encoding = fbxEncodings()[2];
    ASSERT_EQ(encoding.version, 7400);
    // The writer numbers the cube's model 1000, material 1002, texture 1003.
    const auto withLinks = [&](std::vector<FbxRecord> links) {
        FbxDocument document = cubeDocument(encoding);
        std::vector<FbxRecord>& objects = document.findRecord("Objects")->children;
        objects.push_back(
            FbxRecord::make("Texture", {id(3000), text("Texture::normals"), text("")},
                            {FbxRecord::make("FileName", {text("")}),
                             FbxRecord::make("RelativeFilename", {text("relative\\bump.png")})}));
        std::vector<FbxRecord>& connections = document.findRecord("Connections")->children;
        connections.resize(2);  // model to root, geometry to model
        connections.insert(connections.end(), links.begin(), links.end());
        return onlyMesh(importBytes(encodeFbx(document, encoding))).getTextureFileName();
    };
    const FbxRecord materialOnModel = FbxRecord::make("C", {text("OO"), id(1002), id(1000)});
    EXPECT_EQ(withLinks({FbxRecord::make("C", {text("OO"), id(1003), id(1000)})}),
              "maps/wood/crate.png");
    EXPECT_EQ(
        withLinks({materialOnModel,
                   FbxRecord::make("C", {text("OP"), id(3000), id(1002), text("NormalMap")}),
                   FbxRecord::make("C", {text("OP"), id(1003), id(1002), text("DiffuseColor")})}),
        "maps/wood/crate.png");
    EXPECT_EQ(withLinks({materialOnModel, FbxRecord::make("C", {text("OP"), id(3000), id(1002),
                                                                text("NormalMap")})}),
              "relative\\bump.png");
    EXPECT_EQ(withLinks({materialOnModel}), "");
}

TEST(FbxSceneTest, RefusesWhatIsNoSupportedFbxFile) {
    FbxSceneWriter writer;
    writer.addMesh(fbxCube("cube"));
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
        FbxScene scene = importBytes(writeFbx(writer, fbxEncodings()[0]));
        EXPECT_FALSE(scene.importFromMemory(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(scene.getError(), c.error);
        EXPECT_EQ(scene.getRootChildCount(), 0);
    }
    TempDataDir dir;
    FbxScene scene;
    for (const std::string& path :
         {dir.path() + "/data/models/missing.fbx", dir.path() + "/data"}) {
        EXPECT_FALSE(scene.import(path));
        EXPECT_EQ(scene.getError(), "cannot open the file");
    }
    dir.writeFile("data/models/empty.fbx", "");
    EXPECT_FALSE(scene.import(dir.path() + "/data/models/empty.fbx"));
    EXPECT_EQ(scene.getError(), "unsupported FBX version 0");
    dir.writeFile("data/models/cube.fbx", writeFbx(writer, fbxEncodings()[4]));
    EXPECT_TRUE(scene.import(dir.path() + "/data/models/cube.fbx")) << scene.getError();
    EXPECT_EQ(scene.getRootChildCount(), 1);
}

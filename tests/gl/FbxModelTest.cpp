#include <gtest/gtest.h>  // GoogleTest

#include <string>  // names and file contents
#include <vector>  // log lines

#include "FbxFixtures.h"     // scenes in every encoding
#include "LogCapture.h"      // the loader's log lines
#include "TempDataDir.h"     // a data folder with model files
#include "engine/Engine.h"   // the engine's model and texture managers

namespace {

// The engine's model manager on a temporary data folder. Names are unique
// per test: the managers keep every model and texture for the whole program.
class FbxModelTest : public ::testing::Test {
protected:
    FbxModelTest() : inDir(dir.path()) {}

    void writeModel(const std::string& name, const FbxSceneWriter& scene,
                    const FbxEncoding& encoding) {
        dir.writeFile("data/models/" + name, writeFbx(scene, encoding));
    }

    ModelManager& models = engine.modelManager;
    TempDataDir dir;
    ScopedWorkingDir inDir;
};

}  // namespace

TEST_F(FbxModelTest, OnePartPerMeshBelowTheRootWithItsTextureLoadedAtOnce) {
    const FbxSceneWriter scene = fbxFamily();
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        const std::string name = "scene_" + encoding.name + ".fbx";
        writeModel(name, scene, encoding);
        Model* model = models.getModel(name);
        ASSERT_EQ(model->buffers.size(), 2u);
        const GeometryBuffer& first = model->buffers[0];
        EXPECT_EQ(first.vertexCount, 5);
        EXPECT_EQ(first.indices, (std::vector<unsigned int>{4, 2, 1, 0, 1, 3}));
        EXPECT_EQ(first.vertices[2], 0.0f);  // the node's translation is not applied
        EXPECT_EQ(first.textureName, "seam.png");
        EXPECT_EQ(first.tangents.size(), 15u);
        EXPECT_EQ(model->buffers[1].vertexCount, 8);
        EXPECT_EQ(model->buffers[1].triangleCount, 6);
        EXPECT_EQ(model->buffers[1].textureName, "crate.png");
        EXPECT_TRUE(engine.textureManager.exists("seam.png"));
        EXPECT_TRUE(engine.textureManager.exists("crate.png"));
        EXPECT_FALSE(engine.textureManager.exists("grandchild.png"));
    }
}

TEST_F(FbxModelTest, TextureNameIsTheTextAfterTheLastSlash) {
    const struct {
        const char* fileName;
        const char* textureName;
    } cases[] = {
        {"C:/art//maps/brick_wall.png", "brick_wall.png"},
        {"plain_name.png", "plain_name.png"},
        {"maps\\back\\slashes.png", "maps\\back\\slashes.png"},
        {"//", ""},
        {"", ""},
    };
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        FbxSceneMesh cube = fbxCube("cube");
        cube.textureFileName = c.fileName;
        FbxSceneWriter scene;
        scene.addMesh(cube);
        const std::string name = "texture_path_" + std::to_string(count++) + ".fbx";
        writeModel(name, scene, fbxEncodings()[count % fbxEncodings().size()]);
        const size_t texturesBefore = engine.textureManager.textures.size();
        Model* model = models.getModel(name);
        ASSERT_EQ(model->buffers.size(), 1u);
        EXPECT_EQ(model->buffers[0].textureName, c.textureName);
        EXPECT_EQ(engine.textureManager.textures.size(), texturesBefore + (*c.textureName ? 1 : 0));
    }
}

TEST_F(FbxModelTest, UnreadableFilesGetAnEmptyModelAndOneLineWithTheReason) {
    FbxSceneWriter scene;
    scene.addMesh(fbxCube("cube"));
    std::string cut = writeFbx(scene, fbxEncodings()[4]);
    cut.resize(cut.size() / 2);
    dir.writeFile("data/models/cut.fbx", cut);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"cut.fbx", "file ends inside a record"},
        {"missing.fbx", "cannot open the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Model* model = models.getModel(c.name);
        ASSERT_EQ(log.lines().size(), 2u) << testing::PrintToString(log.lines());
        EXPECT_EQ(log.lines()[1].rfind("... Could not read model " + std::string(c.name) + ": ", 0),
                  0u);
        EXPECT_NE(log.lines()[1].find(c.reason), std::string::npos) << log.lines()[1];
        EXPECT_TRUE(model->buffers.empty());
        EXPECT_EQ(engine.renderer.modelQueue.count(model), 1u);
    }
}

// A modeller learns in one line per model what the parts do not show as the
// file meant it, and what to export instead; the rest of the model loads.
TEST_F(FbxModelTest, WhatThePartsDoNotShowIsLoggedInOneLinePerModel) {
    FbxSceneMesh lines = fbxSeam("lines");
    lines.polygons.push_back({0, 1});
    lines.texCoordIndices.push_back({0, 1});
    FbxSceneWriter twoLineMeshes;
    twoLineMeshes.addMesh(lines);
    lines.name = "lines2";
    twoLineMeshes.addMesh(lines);
    // Texture coordinates that no face's first triangle maps onto a line.
    FbxSceneMesh quads = fbxCube("quads");
    quads.texCoords.clear();
    for (int c = 0; c < 8; ++c) {
        quads.texCoords.insert(quads.texCoords.end(),
                               {(c & 1) + (c & 4) / 16.0, (c & 2) / 2 + (c & 4) / 16.0});
    }
    FbxSceneWriter cube;
    cube.addMesh(quads);
    FbxSceneWriter seam;
    seam.addMesh(fbxSeam("seam"));
    platform::FbxDocument cornerNormals = seam.toDocument(7400);
    platform::FbxRecord& normals = *fbxGeometryOf(cornerNormals).findChild("LayerElementNormal");
    normals.findChild("MappingInformationType")->properties = {
        platform::FbxProperty::makeText("ByPolygonVertex")};
    normals.findChild("Normals")->properties = {
        platform::FbxProperty::makeReals('d', std::vector<double>(18, 0.5))};
    const struct {
        const char* name;
        std::string bytes;
        int triangles;
        const char* line;
    } cases[] = {
        {"lines.fbx", writeFbx(twoLineMeshes, fbxEncodings()[0]), 4,
         "skipped 2 polygons without three usable corners"},
        {"quads.fbx", writeFbx(cube, fbxEncodings()[1]), 6,
         "6 polygons of more than three corners give their first triangle only; export "
         "triangles with normals per vertex"},
        {"corner_normals.fbx", encodeFbx(cornerNormals, fbxEncodings()[3]), 2,
         "normals stored ByPolygonVertex are read per control point; export triangles with "
         "normals per vertex"},
        {"triangles.fbx", writeFbx(seam, fbxEncodings()[2]), 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.writeFile(std::string("data/models/") + c.name, c.bytes);
        LogCapture log;
        Model* model = models.getModel(c.name);
        EXPECT_EQ(model->getTriangleCount(), c.triangles);
        // Lines of the textures' first loads aside.
        const std::string prefix = "... Model " + std::string(c.name) + ": ";
        std::vector<std::string> modelLines;
        for (const std::string& line : log.lines()) {
            if (line.rfind(prefix, 0) == 0) {
                modelLines.push_back(line.substr(prefix.size()));
            }
        }
        EXPECT_EQ(modelLines, c.line != nullptr ? std::vector<std::string>{c.line}
                                                : std::vector<std::string>());
    }
}

// Without node transforms, models that use one geometry would all draw it
// at the same place: it becomes one part, read and converted once.
TEST_F(FbxModelTest, AGeometryUsedByManyModelsGivesOnePart) {
    FbxSceneMesh seam = fbxSeam("seam");
    seam.sharingModels = 999;
    FbxSceneWriter writer;
    writer.addMesh(seam);
    writeModel("shared.fbx", writer, fbxEncodings()[4]);
    LogCapture log;
    Model* model = models.getModel("shared.fbx");
    ASSERT_EQ(model->buffers.size(), 1u);
    EXPECT_EQ(model->buffers[0].vertexCount, 5);
    EXPECT_EQ(model->buffers[0].textureName, "seam.png");
    EXPECT_EQ(log.count("... Model shared.fbx: 999 meshes repeat the geometry of an earlier mesh "
                        "and add no part"),
              1);
}

TEST_F(FbxModelTest, ALoadedNameIsNotLoadedAgain) {
    FbxSceneWriter scene;
    scene.addMesh(fbxCube("cube"));
    writeModel("once.fbx", scene, fbxEncodings()[2]);
    Model* model = models.getModel("once.fbx");
    dir.writeFile("data/models/once.fbx", "replaced by something unreadable");
    LogCapture log;
    models.loadFbx("once.fbx");
    EXPECT_EQ(models.getModel("once.fbx"), model);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(model->buffers.size(), 1u);
}

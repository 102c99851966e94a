#include <gtest/gtest.h>  // GoogleTest

#include <unistd.h>  // symlink: a link that leads to itself

#include <limits>  // infinity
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

// The cube of fbxCube with texture coordinates that map none of its
// triangles onto a line, so that every triangle gets its tangent.
FbxSceneMesh withTextureCoordinates(FbxSceneMesh cube) {
    cube.texCoords.clear();
    for (int c = 0; c < 8; ++c) {
        cube.texCoords.insert(cube.texCoords.end(),
                              {(c & 1) + (c & 4) / 16.0, (c & 2) / 2 + (c & 4) / 16.0});
    }
    return cube;
}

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
        EXPECT_EQ(model->buffers[1].triangleCount, 12);
        EXPECT_EQ(model->buffers[1].textureName, "crate.png");
        EXPECT_TRUE(engine.textureManager.exists("seam.png"));
        EXPECT_TRUE(engine.textureManager.exists("crate.png"));
        EXPECT_FALSE(engine.textureManager.exists("grandchild.png"));
    }
}

// The texture's relative file name where the file has one, else its file
// name; folders separated by "/" or, as files written on Windows have them,
// by backslashes.
TEST_F(FbxModelTest, TextureNameIsTheLastComponentOfItsPath) {
    const struct {
        const char* fileName;
        const char* relativeFileName;
        const char* textureName;
    } cases[] = {
        {"C:/art//maps/brick_wall.png", "", "brick_wall.png"},
        {"plain_name.png", "", "plain_name.png"},
        {"maps\\back\\slashes.png", "", "slashes.png"},
        {"C:\\Users\\art\\old\\stone.png", "..\\maps\\wall.png", "wall.png"},
        {"D:/scans/bark.png", "bark_small.png", "bark_small.png"},
        {"//", "", ""},
        {"", "", ""},
    };
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        FbxSceneMesh cube = fbxCube("cube");
        cube.textureFileName = c.fileName;
        cube.textureRelativeFileName = c.relativeFileName;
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
    dir.writeFile("data/models/folder.fbx/inside.fbx", "");
    ASSERT_EQ(symlink("loop.fbx", (dir.path() + "/data/models/loop.fbx").c_str()), 0);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"cut.fbx", "file ends inside a record"},
        {"missing.fbx", "No such file or directory"},
        {"folder.fbx", "it is a folder"},
        {"loop.fbx", "Too many levels of symbolic links"},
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

// A modeller learns in one line per model what the file lacked or held
// that the parts do not show as the file meant it; the rest of the model
// loads. Quads, larger polygons and normals per corner draw whole.
TEST_F(FbxModelTest, WhatTheFileLackedIsLoggedInOneLinePerModel) {
    FbxSceneMesh lines = fbxSeam("lines");
    lines.polygons.push_back({0, 1});
    lines.texCoordIndices.push_back({0, 1});
    FbxSceneWriter twoLineMeshes;
    twoLineMeshes.addMesh(lines);
    lines.name = "lines2";
    twoLineMeshes.addMesh(lines);
    FbxSceneWriter flatCube;
    flatCube.addMesh(withTextureCoordinates(fbxFlatCube("cube")));
    FbxSceneWriter shapes;
    shapes.addMesh(fbxConcave("shapes"));
    FbxSceneWriter seam;
    seam.addMesh(fbxSeam("seam"));

    platform::FbxDocument noNormals = flatCube.toDocument(7400);
    fbxGeometryOf(noNormals).findChild("LayerElementNormal")->name = "LayerElementNormbl";
    FbxSceneMesh infinite = withTextureCoordinates(fbxCube("cube"));
    infinite.controlPoints[4] = std::numeric_limits<double>::infinity();
    FbxSceneWriter infiniteCube;
    infiniteCube.addMesh(infinite);
    // A stray byte in the name of the objects' section.
    std::string noObjects = writeFbx(seam, fbxEncodings()[2]);
    noObjects[noObjects.find("Objects:")] = 'o';
    // Corner 6 uses the last texture coordinate, 7: an index past the end
    // gives it the same.
    platform::FbxDocument pastEnd = flatCube.toDocument(7500);
    fbxGeometryOf(pastEnd)
        .findChild("LayerElementUV")
        ->findChild("UVIndex")
        ->properties[0]
        .int32s[6] = 100;
    platform::FbxDocument unknownReference = flatCube.toDocument(6100);
    fbxGeometryOf(unknownReference)
        .findChild("LayerElementNormal")
        ->findChild("ReferenceInformationType")
        ->properties = {platform::FbxProperty::makeText("IndehToDirect")};
    // A stray byte in a name inside layer 0: the normals' element loses its
    // type.
    std::string strayByte = writeFbx(flatCube, fbxEncodings()[2]);
    strayByte[strayByte.find("Type: \"LayerElementNormal\"") + 3] = '\xb9';
    FbxSceneMesh crossing = fbxConcave("crossing");
    crossing.controlPoints.insert(crossing.controlPoints.end(),
                                  {0, 3, 0, 2, 0, 0, 1, 0, 0, 2, 4, 0, 3, 4, 0});
    for (int c = 15; c < 20; ++c) {
        crossing.normals.insert(crossing.normals.end(), {0, 0, 1});
        crossing.texCoords.insert(
            crossing.texCoords.end(),
            {crossing.controlPoints[3 * c] / 10, crossing.controlPoints[3 * c + 1] / 4});
    }
    // A pentagon whose edges cross so that no ear is left.
    crossing.polygons.push_back({15, 16, 17, 18, 19});
    crossing.texCoordIndices.push_back({15, 16, 17, 18, 19});
    FbxSceneWriter crossingShapes;
    crossingShapes.addMesh(crossing);
    platform::FbxDocument ghost = seam.toDocument(7400);
    ghost.findRecord("Objects")->children.push_back(
        platform::FbxRecord::make("Model", {platform::FbxProperty::makeInteger('L', 2000),
                                            platform::FbxProperty::makeText("Model::ghost"),
                                            platform::FbxProperty::makeText("Mesh")}));
    ghost.findRecord("Connections")
        ->children.push_back(platform::FbxRecord::make(
            "C",
            {platform::FbxProperty::makeText("OO"), platform::FbxProperty::makeInteger('L', 2000),
             platform::FbxProperty::makeInteger('L', 0)}));
    const struct {
        const char* name;
        std::string bytes;
        int triangles;
        const char* line;
    } cases[] = {
        {"lines.fbx", writeFbx(twoLineMeshes, fbxEncodings()[0]), 4,
         "skipped 2 polygons without three usable corners"},
        {"flat_cube.fbx", writeFbx(flatCube, fbxEncodings()[1]), 12, nullptr},
        {"shapes.fbx", writeFbx(shapes, fbxEncodings()[6]), 9, nullptr},
        {"no_normals.fbx", encodeFbx(noNormals, fbxEncodings()[3]), 12,
         "\"Geometry::cube\": layer 0 names \"LayerElementNormal\" 0, which the geometry lacks, "
         "read as absent"},
        {"infinite.fbx", writeFbx(infiniteCube, fbxEncodings()[0]), 12,
         "1 numbers that are infinite or not a number read as 0"},
        {"no_objects.fbx", noObjects, 0, "no mesh below the scene's root, nothing to draw"},
        {"ghost.fbx", encodeFbx(ghost, fbxEncodings()[4]), 2,
         "\"Model::ghost\" is a mesh without geometry"},
        {"triangles.fbx", writeFbx(seam, fbxEncodings()[2]), 2, nullptr},
        {"past_end.fbx", encodeFbx(pastEnd, fbxEncodings()[4]), 12,
         "1 indices of normals or texture coordinates past the end of their arrays take the last "
         "element"},
        {"unknown_reference.fbx", encodeFbx(unknownReference, fbxEncodings()[0]), 12,
         "\"Model::cube\": \"LayerElementNormal\" has the reference \"IndehToDirect\", which "
         "the reader does not know, read as absent"},
        {"stray_byte.fbx", strayByte, 12,
         "\"Geometry::cube\": layer 0 holds \"Typ\\xb9\", which the reader does not know, passed "
         "over"},
        {"crossing.fbx", writeFbx(crossingShapes, fbxEncodings()[3]), 12,
         "1 polygons that cross themselves cut without an inside to keep to"},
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
// at the same place: it is read and converted once and becomes one part
// for each texture the models give it (none being one of them).
TEST_F(FbxModelTest, AGeometryUsedByManyModelsGivesOnePartPerTexture) {
    FbxSceneMesh seam = fbxSeam("seam");
    seam.sharingModels = 999;
    FbxSceneWriter writer;
    writer.addMesh(seam);
    seam.sharingTextureFileName = "C:\\maps\\marble.png";
    FbxSceneWriter textured;
    textured.addMesh(seam);
    const struct {
        const char* name;
        const FbxSceneWriter& scene;
        std::vector<std::string> textures;
        const char* line;
    } cases[] = {
        {"shared.fbx",
         writer,
         {"seam.png", ""},
         "998 meshes repeat the geometry and texture of an earlier mesh and add no part"},
        {"shared_textured.fbx",
         textured,
         {"seam.png", "marble.png"},
         "998 meshes repeat the geometry and texture of an earlier mesh and add no part"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeModel(c.name, c.scene, fbxEncodings()[4]);
        LogCapture log;
        Model* model = models.getModel(c.name);
        EXPECT_EQ(log.count("... Model " + std::string(c.name) + ": " + c.line), 1);
        ASSERT_EQ(model->buffers.size(), c.textures.size());
        for (size_t i = 0; i < c.textures.size(); ++i) {
            EXPECT_EQ(model->buffers[i].vertexCount, 5);
            EXPECT_EQ(model->buffers[i].indices, model->buffers[0].indices);
            EXPECT_EQ(model->buffers[i].textureName, c.textures[i]);
        }
    }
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

#include <gtest/gtest.h>  // GoogleTest

#include <cmath>   // infinity and NaN
#include <limits>  // infinity and NaN
#include <string>  // file contents
#include <vector>  // expected arrays

#include "FbxFixtures.h"            // scenes in every encoding
#include "PolygonOutlines.h"        // polygons that are hard to cut
#include "engine/FbxPartBuilder.h"  // the conversion under test
#include "fbx/FbxRecordWriter.h"    // re-encoding edited documents
#include "platform/FbxScene.h"      // reading the fixtures

using platform::FbxDocument;
using platform::FbxProperty;
using platform::FbxRecord;

namespace {

// The part of the one mesh of a scene written in the encoding.
GeometryBuffer partOf(const std::string& bytes, FbxPartBuilder::Report* report = nullptr) {
    platform::FbxScene scene;
    EXPECT_TRUE(scene.importFromMemory(bytes.data(), bytes.size())) << scene.getError();
    GeometryBuffer part;
    if (scene.getRootChildCount() != 1) {
        ADD_FAILURE() << "expected one mesh";
        return part;
    }
    const FbxPartBuilder::Report built = FbxPartBuilder::build(scene.getRootChild(0).mesh, part);
    if (report != nullptr) {
        *report = built;
    }
    return part;
}

GeometryBuffer partOf(const FbxSceneMesh& mesh, const FbxEncoding& encoding,
                      FbxPartBuilder::Report* report = nullptr) {
    FbxSceneWriter writer;
    writer.addMesh(mesh);
    return partOf(writeFbx(writer, encoding), report);
}

void expectInvariants(const GeometryBuffer& part) {
    EXPECT_EQ(part.vertices.size(), 3u * part.vertexCount);
    EXPECT_EQ(part.normals.size(), 3u * part.vertexCount);
    EXPECT_EQ(part.texCoords.size(), 2u * part.vertexCount);
    EXPECT_EQ(part.indices.size(), 3u * part.triangleCount);
    for (unsigned int index : part.indices) {
        EXPECT_LT(index, static_cast<unsigned int>(part.vertexCount));
    }
}

std::vector<float> normalOf(const GeometryBuffer& part, unsigned int vertex) {
    return {part.normals[3 * vertex], part.normals[3 * vertex + 1], part.normals[3 * vertex + 2]};
}

std::vector<float> positionOf(const GeometryBuffer& part, unsigned int vertex) {
    return {part.vertices[3 * vertex], part.vertices[3 * vertex + 1],
            part.vertices[3 * vertex + 2]};
}

// Twice the area of a triangle of the part in the plane z = 0, positive
// when it turns counter-clockwise seen from +z.
double turnOf(const GeometryBuffer& part, size_t triangle) {
    const std::vector<float> a = positionOf(part, part.indices[3 * triangle]);
    const std::vector<float> b = positionOf(part, part.indices[3 * triangle + 1]);
    const std::vector<float> c = positionOf(part, part.indices[3 * triangle + 2]);
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// The cube's faces and the normal each faces outwards with, by face.
const std::vector<std::vector<float>> kCubeFaceNormals = {{0, 0, -1}, {0, 0, 1},  {0, -1, 0},
                                                          {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};

}  // namespace

// Texture coordinates shared per control point: one vertex per control
// point; every quad gives two triangles, the first of its corners 0, 1, 2.
TEST(FbxPartBuilderTest, CubeOfQuadsGivesTwoTrianglesPerQuadOnItsEightVertices) {
    const FbxSceneMesh cube = fbxCube("cube");
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        const GeometryBuffer part = partOf(cube, encoding);
        expectInvariants(part);
        EXPECT_EQ(part.vertexCount, 8);
        EXPECT_EQ(part.triangleCount, 12);
        EXPECT_EQ(part.indices, (std::vector<unsigned int>{0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6,
                                                           0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3,
                                                           0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5}));
        EXPECT_EQ(part.vertices,
                  std::vector<float>(cube.controlPoints.begin(), cube.controlPoints.end()));
        EXPECT_EQ(part.normals, std::vector<float>(cube.normals.begin(), cube.normals.end()));
        EXPECT_EQ(part.texCoords, std::vector<float>(cube.texCoords.begin(), cube.texCoords.end()));
    }
}

// Control point 2 carries texture coordinates 2 and then 3; control point 4
// is unused; the first triangle is not 0, 1, 2.
TEST(FbxPartBuilderTest, VerticesPerControlPointAndTextureIndexInOrderOfFirstUse) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        const GeometryBuffer part = partOf(fbxSeam("seam"), encoding);
        expectInvariants(part);
        EXPECT_EQ(part.vertexCount, 5);
        EXPECT_EQ(part.triangleCount, 2);
        EXPECT_EQ(part.indices, (std::vector<unsigned int>{4, 2, 1, 0, 1, 3}));
        EXPECT_EQ(part.vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0}));
        EXPECT_EQ(part.normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
        EXPECT_EQ(part.texCoords, (std::vector<float>{0, 0, 1, 0, 0, 1, 0.25f, 1, 1, 1}));
    }
}

// Texture coordinates without an index array stand in the order of their
// mapping: by control point, each used control point is one vertex; by
// polygon corner, corner k takes texture coordinate k, and the sixth corner
// of five texture coordinates the last one.
TEST(FbxPartBuilderTest, DirectTextureCoordinatesComeByControlPointOrByCorner) {
    const struct {
        const char* mapping;
        int vertexCount;
        std::vector<unsigned int> indices;
        std::vector<float> texCoords;
    } cases[] = {
        {"ByVertice", 4, {3, 2, 1, 0, 1, 2}, {0, 0, 1, 0, 0, 1, 0.25f, 1}},
        // Control point 0 at corner 3; 1 at corners 2 and 4; 2 at corners 1
        // and 5 (the last texture coordinate); 3 at corner 0.
        {"ByPolygonVertex", 6, {5, 3, 1, 0, 2, 4}, {0.25f, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0}},
    };
    for (const FbxEncoding& encoding : fbxEncodings()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(encoding.name + " " + c.mapping);
            FbxSceneWriter writer;
            writer.addMesh(fbxSeam("seam"));
            FbxDocument document = writer.toDocument(encoding.version);
            FbxRecord& uvElement = *fbxGeometryOf(document).findChild("LayerElementUV");
            uvElement.findChild("MappingInformationType")->properties = {
                FbxProperty::makeText(c.mapping)};
            uvElement.findChild("ReferenceInformationType")->properties = {
                FbxProperty::makeText("Direct")};
            const GeometryBuffer part = partOf(encodeFbx(document, encoding));
            expectInvariants(part);
            EXPECT_EQ(part.vertexCount, c.vertexCount);
            EXPECT_EQ(part.indices, c.indices);
            EXPECT_EQ(part.texCoords, c.texCoords);
        }
    }
}

TEST(FbxPartBuilderTest, PolygonsOfFewerThanThreeCornersArePassedOver) {
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxSceneMesh mesh = fbxSeam("seam");
        mesh.polygons = {{0, 1}, {3, 2, 1}, {2}, {0, 1, 2, 3}};
        mesh.texCoordIndices = {{0, 1}, {4, 2, 1}, {2}, {0, 1, 3, 4}};
        FbxPartBuilder::Report report;
        const GeometryBuffer part = partOf(mesh, encoding, &report);
        expectInvariants(part);
        EXPECT_EQ(report.skippedPolygons, 2);
        EXPECT_EQ(part.triangleCount, 3);
        EXPECT_EQ(part.indices, (std::vector<unsigned int>{4, 2, 1, 0, 1, 3, 0, 3, 4}));
    }
}

TEST(FbxPartBuilderTest, MeshWithoutPolygonsGivesAnEmptyPart) {
    FbxSceneMesh mesh = fbxSeam("points");
    mesh.polygons.clear();
    mesh.texCoordIndices.clear();
    const GeometryBuffer part = partOf(mesh, fbxEncodings()[3]);
    expectInvariants(part);
    EXPECT_EQ(part.vertexCount, 0);
    EXPECT_EQ(part.triangleCount, 0);
}

// A polygon of n corners gives n - 2 triangles that keep its winding and
// cover it: a fan from corner 0 of the arrowhead or the L would cover
// their notch, and turn clockwise there.
TEST(FbxPartBuilderTest, EveryPolygonGivesItsCornersLessTwoTrianglesInside) {
    const FbxSceneMesh mesh = fbxConcave("shapes");
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxPartBuilder::Report report;
        const GeometryBuffer part = partOf(mesh, encoding, &report);
        expectInvariants(part);
        EXPECT_EQ(part.vertexCount, 15);
        ASSERT_EQ(part.triangleCount, 2 + 4 + 3);
        EXPECT_EQ(report.crossingPolygons, 0);
        // Twice the areas of the arrowhead, the L and the pentagon.
        const double areas[] = {12, 10, 16};
        const size_t firstTriangle[] = {0, 2, 6, 9};
        for (int polygon = 0; polygon < 3; ++polygon) {
            double area = 0;
            for (size_t t = firstTriangle[polygon]; t < firstTriangle[polygon + 1]; ++t) {
                EXPECT_GT(turnOf(part, t), 0.0) << "triangle " << t;
                area += turnOf(part, t);
            }
            EXPECT_DOUBLE_EQ(area, areas[polygon]) << "polygon " << polygon;
        }
        // The convex pentagon is a fan from its corner 0.
        EXPECT_EQ(std::vector<unsigned int>(part.indices.begin() + 18, part.indices.end()),
                  (std::vector<unsigned int>{10, 11, 12, 10, 12, 13, 10, 13, 14}));
    }
}

// The table of hard outlines, and a maze of some thousands of corners, as
// the polygons of one mesh in a file: each polygon's triangles cover it
// exactly. A corner an outline repeats is one control point used twice.
TEST(FbxPartBuilderTest, HardOutlinesReadFromAFileAreCoveredExactly) {
    const std::vector<NamedOutline> outlines = polygonOutlinesAndALargeMaze();
    const FbxSceneMesh mesh = fbxOutlines("outlines");
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxPartBuilder::Report report;
        const GeometryBuffer part = partOf(mesh, encoding, &report);
        expectInvariants(part);
        EXPECT_EQ(report.crossingPolygons, 0);
        size_t index = 0;
        for (const NamedOutline& outline : outlines) {
            SCOPED_TRACE(outline.name);
            // The triangles as numbers of the outline's corners, by place.
            std::vector<int> triangles;
            for (size_t k = 0; k < 3 * (outline.corners.size() - 2); ++k, ++index) {
                const std::vector<float> position = positionOf(part, part.indices.at(index));
                int corner = 0;
                while (corner < static_cast<int>(outline.corners.size()) &&
                       (outline.corners[corner].x != position[0] ||
                        outline.corners[corner].y != position[1] ||
                        outline.corners[corner].z != position[2])) {
                    ++corner;
                }
                triangles.push_back(corner);
            }
            expectCoveredExactly(outline.corners, triangles);
        }
    }
}

// Normals stored per corner split a control point into as many vertices as
// it has distinct normals (with the same texture coordinates); normals that
// are the same at every corner of a control point split nothing.
TEST(FbxPartBuilderTest, NormalsPerCornerSplitControlPointsByTheirValue) {
    const FbxSceneMesh flat = fbxFlatCube("flat");
    const std::vector<double> pointNormals = fbxCube("cube").normals;
    FbxSceneMesh smooth = fbxCube("smooth");
    smooth.normalMapping = "ByPolygonVertex";
    smooth.normals.clear();
    for (const std::vector<int>& face : smooth.polygons) {
        for (int c : face) {
            smooth.normals.insert(smooth.normals.end(), pointNormals.begin() + 3 * c,
                                  pointNormals.begin() + 3 * c + 3);
        }
    }
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        const GeometryBuffer flatPart = partOf(flat, encoding);
        expectInvariants(flatPart);
        EXPECT_EQ(flatPart.vertexCount, 24);
        ASSERT_EQ(flatPart.triangleCount, 12);
        for (size_t corner = 0; corner < flatPart.indices.size(); ++corner) {
            const unsigned int vertex = flatPart.indices[corner];
            EXPECT_EQ(normalOf(flatPart, vertex), kCubeFaceNormals[corner / 6]) << corner;
            // Triangle corners 0 to 5 of a quad are its corners 0, 1, 2, 0, 2, 3.
            const int quadCorner[] = {0, 1, 2, 0, 2, 3};
            const int controlPoint = flat.polygons[corner / 6][quadCorner[corner % 6]];
            EXPECT_EQ(positionOf(flatPart, vertex),
                      std::vector<float>(flat.controlPoints.begin() + 3 * controlPoint,
                                         flat.controlPoints.begin() + 3 * controlPoint + 3));
        }
        const GeometryBuffer smoothPart = partOf(smooth, encoding);
        EXPECT_EQ(smoothPart.vertexCount, 8);
        EXPECT_EQ(smoothPart.normals, std::vector<float>(pointNormals.begin(), pointNormals.end()));
    }
}

// However the file stores them, every triangle corner gets its face's
// normal: one per polygon, one per corner through an index array, one per
// polygon through an index array.
TEST(FbxPartBuilderTest, NormalsFollowTheirOwnMappingAndReference) {
    const struct {
        const char* mapping;
        std::vector<double> normals;
        std::vector<int> indices;
    } cases[] = {
        {"ByPolygon", {0, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0}, {}},
        {"ByPolygon",
         {1, 0, 0, 0, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, -1, 0, 0},
         {1, 2, 3, 4, 5, 0}},
        {"ByPolygonVertex",
         {0, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0},
         {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5}},
    };
    for (const FbxEncoding& encoding : fbxEncodings()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(encoding.name + " " + c.mapping + " " +
                         (c.indices.empty() ? "Direct" : "IndexToDirect"));
            FbxSceneMesh cube = fbxCube("cube");
            cube.normalMapping = c.mapping;
            cube.normals = c.normals;
            cube.normalIndices = c.indices;
            const GeometryBuffer part = partOf(cube, encoding);
            expectInvariants(part);
            EXPECT_EQ(part.vertexCount, 24);
            for (size_t corner = 0; corner < part.indices.size(); ++corner) {
                EXPECT_EQ(normalOf(part, part.indices[corner]), kCubeFaceNormals[corner / 6])
                    << corner;
            }
        }
    }
}

// Control point 0 is the hub of a fan of 40 triangles, more corners than a
// control point compares one by one, with the texture coordinates 7, 3, 7,
// 9, 3, 1 over and over: its vertices are those four in order of first use,
// as for a control point of few corners.
TEST(FbxPartBuilderTest, AControlPointOfManyCornersIsNumberedByFirstUse) {
    FbxSceneMesh fan;
    fan.name = "fan";
    fan.controlPoints = {0, 0, 0};
    const int spokes = 40;
    const int hubTexture[] = {7, 3, 7, 9, 3, 1};
    for (int k = 0; k < spokes; ++k) {
        fan.controlPoints.insert(fan.controlPoints.end(), {std::cos(k * 6.2831853 / spokes),
                                                           std::sin(k * 6.2831853 / spokes), 0});
        fan.polygons.push_back({0, 1 + k, 1 + (k + 1) % spokes});
        fan.texCoordIndices.push_back({hubTexture[k % 6], 10 + k, 10 + (k + 1) % spokes});
    }
    for (int t = 0; t < 10 + spokes; ++t) {
        fan.texCoords.insert(fan.texCoords.end(), {t / 100.0, 0});
    }
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        const GeometryBuffer part = partOf(fan, encoding);
        expectInvariants(part);
        ASSERT_EQ(part.vertexCount, 4 + spokes);
        for (int slot = 0; slot < 4; ++slot) {
            EXPECT_FLOAT_EQ(part.texCoords[2 * slot],
                            (std::vector<int>{7, 3, 9, 1}[slot]) / 100.0f);
        }
        const unsigned int hubVertex[] = {0, 1, 0, 2, 1, 3};
        for (int k = 0; k < spokes; ++k) {
            EXPECT_EQ(part.indices[3 * k], hubVertex[k % 6]) << "triangle " << k;
            EXPECT_EQ(part.indices[3 * k + 1], static_cast<unsigned int>(4 + k));
        }
    }
}

// Binary files may hold any double, ASCII files "1.#INF" and "1.#QNAN";
// the part holds finite floats only.
TEST(FbxPartBuilderTest, NumbersThatAreNoFiniteFloatReadAsZero) {
    const double infinity = std::numeric_limits<double>::infinity();
    FbxSceneMesh cube = fbxCube("cube");
    cube.controlPoints[3 * 1] = infinity;
    cube.controlPoints[3 * 5 + 2] = -infinity;
    cube.normals[3 * 2 + 1] = std::numeric_limits<double>::quiet_NaN();
    cube.texCoords[2 * 3] = 1e300;
    for (const FbxEncoding& encoding : fbxEncodings()) {
        SCOPED_TRACE(encoding.name);
        FbxPartBuilder::Report report;
        const GeometryBuffer part = partOf(cube, encoding, &report);
        expectInvariants(part);
        EXPECT_EQ(report.replacedNumbers, 4);
        EXPECT_EQ(part.vertices[3 * 1], 0.0f);
        EXPECT_EQ(part.vertices[3 * 5 + 2], 0.0f);
        EXPECT_EQ(part.normals[3 * 2 + 1], 0.0f);
        EXPECT_EQ(part.texCoords[2 * 3], 0.0f);
        EXPECT_EQ(part.vertices[3 * 1 + 1], -0.5f);
    }
}

// ASCII files hold infinity and NaN as C libraries print them, on Windows
// too, and numbers beyond the range of doubles: each reads as 0 and is
// counted, where one of them used to refuse the whole file; a number too
// small for a double is 0 without more ado.
TEST(FbxPartBuilderTest, NumbersAsCLibrariesPrintThemReadAsZero) {
    const std::vector<std::string> spellings = {"1.#NAN",    "-1.#NAN", "nan",   "-nan(ind)", "inf",
                                                "-infinity", "snan",    "1e400", "-1e400"};
    FbxSceneMesh cube = fbxCube("cube");
    // Coordinates of their own, replaced in the text below.
    for (size_t k = 0; k < spellings.size(); ++k) {
        cube.controlPoints[k] = 77.125 + k;
    }
    cube.controlPoints[spellings.size()] = 99.125;
    FbxSceneWriter writer;
    writer.addMesh(cube);
    for (const FbxEncoding& encoding : fbxEncodings()) {
        if (encoding.binary) {
            continue;
        }
        SCOPED_TRACE(encoding.name);
        std::string text = writeFbx(writer, encoding);
        for (size_t k = 0; k < spellings.size(); ++k) {
            const std::string placeholder = std::to_string(77 + k) + ".125";
            text.replace(text.find(placeholder), placeholder.size(), spellings[k]);
        }
        text.replace(text.find("99.125"), 6, "1e-400");
        FbxPartBuilder::Report report;
        const GeometryBuffer part = partOf(text, &report);
        expectInvariants(part);
        EXPECT_EQ(report.replacedNumbers, static_cast<int64_t>(spellings.size()));
        for (size_t k = 0; k <= spellings.size(); ++k) {
            EXPECT_EQ(part.vertices[k], 0.0f) << k;
        }
        EXPECT_EQ(part.vertices[spellings.size() + 1], cube.controlPoints[spellings.size() + 1]);
    }
}

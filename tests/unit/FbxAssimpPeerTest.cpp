// Peer check: Assimp reads the same FBX files as the game's own reader, and
// the triangles both make of them agree, with their normals. Assimp writes
// FBX 7 in both encodings from meshes of quads, pentagons and triangles
// with a normal per corner (it cannot read its own binary files back), and
// reads little-endian FBX 7, which also checks the game's writer.
#include <gtest/gtest.h>  // GoogleTest

#include <assimp/Exporter.hpp>  // writing FBX
#include <assimp/Importer.hpp>  // reading FBX
#include <assimp/material.h>    // texture paths
#include <assimp/scene.h>       // scenes built in the test

#include <string>  // paths
#include <vector>  // triangles

#include "FbxFixtures.h"            // the game writer's scenes
#include "TempDataDir.h"            // files to exchange
#include "engine/FbxPartBuilder.h"  // the game's triangles
#include "platform/FbxScene.h"      // the game's reader

namespace {

// One corner of a triangle: position, texture coordinates and normal.
struct Corner {
    float x, y, z, u, v;
    float nx = 0, ny = 0, nz = 0;
};

using Triangles = std::vector<Corner>;

// A root child's mesh as the game turns it into triangles.
Triangles ourTriangles(const platform::FbxMesh& mesh) {
    GeometryBuffer part;
    FbxPartBuilder::build(mesh, part);
    Triangles corners;
    for (unsigned int index : part.indices) {
        corners.push_back({part.vertices[3 * index], part.vertices[3 * index + 1],
                           part.vertices[3 * index + 2], part.texCoords[2 * index],
                           part.texCoords[2 * index + 1], part.normals[3 * index],
                           part.normals[3 * index + 1], part.normals[3 * index + 2]});
    }
    return corners;
}

// Assimp's mesh cut as convex polygons are: a fan from the first corner of
// every face.
Triangles peerTriangles(const aiMesh& mesh) {
    Triangles corners;
    const auto corner = [&](unsigned int index) {
        const aiVector3D& p = mesh.mVertices[index];
        const aiVector3D& t = mesh.mTextureCoords[0][index];
        const aiVector3D& n = mesh.mNormals[index];
        return Corner{p.x, p.y, p.z, t.x, t.y, n.x, n.y, n.z};
    };
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        for (unsigned int k = 2; k < face.mNumIndices; ++k) {
            corners.insert(corners.end(), {corner(face.mIndices[0]), corner(face.mIndices[k - 1]),
                                           corner(face.mIndices[k])});
        }
    }
    return corners;
}

void expectSameTriangles(const Triangles& ours, const Triangles& peer) {
    ASSERT_EQ(ours.size(), peer.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_NEAR(ours[i].x, peer[i].x, 1e-6) << "corner " << i;
        EXPECT_NEAR(ours[i].y, peer[i].y, 1e-6) << "corner " << i;
        EXPECT_NEAR(ours[i].z, peer[i].z, 1e-6) << "corner " << i;
        EXPECT_NEAR(ours[i].u, peer[i].u, 1e-6) << "corner " << i;
        EXPECT_NEAR(ours[i].v, peer[i].v, 1e-6) << "corner " << i;
        EXPECT_NEAR(ours[i].nx, peer[i].nx, 1e-6) << "corner " << i;
        EXPECT_NEAR(ours[i].ny, peer[i].ny, 1e-6) << "corner " << i;
        EXPECT_NEAR(ours[i].nz, peer[i].nz, 1e-6) << "corner " << i;
    }
}

std::string diffuseTexture(const aiScene& scene, const aiMesh& mesh) {
    aiString path;
    scene.mMaterials[mesh.mMaterialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &path);
    return path.C_Str();
}

// Reads the file with the game's reader and peerPath with Assimp's, and
// compares every mesh below the root.
void expectReadersAgree(const std::string& path, const std::string& peerPath) {
    platform::FbxScene ours;
    ASSERT_TRUE(ours.import(path)) << ours.getError();
    Assimp::Importer importer;
    const aiScene* peer = importer.ReadFile(peerPath, 0);
    ASSERT_NE(peer, nullptr) << importer.GetErrorString();
    const aiNode* root = peer->mRootNode;
    ASSERT_EQ(static_cast<unsigned int>(ours.getRootChildCount()), root->mNumChildren);
    for (unsigned int i = 0; i < root->mNumChildren; ++i) {
        SCOPED_TRACE(root->mChildren[i]->mName.C_Str());
        ASSERT_EQ(root->mChildren[i]->mNumMeshes, 1u);
        const aiMesh& peerMesh = *peer->mMeshes[root->mChildren[i]->mMeshes[0]];
        const platform::FbxMesh& ourMesh = ours.getRootChild(static_cast<int>(i)).mesh;
        expectSameTriangles(ourTriangles(ourMesh), peerTriangles(peerMesh));
        EXPECT_EQ(ourMesh.getTextureFileName(), diffuseTexture(*peer, peerMesh));
    }
}

// A mesh of convex polygons given per face corner, the way Assimp keeps
// meshes: every corner its own vertex, with its face's normal.
aiMesh* peerMesh(const std::vector<std::vector<Corner>>& faces, unsigned int material) {
    aiMesh* mesh = new aiMesh;
    mesh->mMaterialIndex = material;
    unsigned int vertexCount = 0;
    for (const std::vector<Corner>& face : faces) {
        vertexCount += static_cast<unsigned int>(face.size());
    }
    mesh->mNumVertices = vertexCount;
    mesh->mVertices = new aiVector3D[vertexCount];
    mesh->mNormals = new aiVector3D[vertexCount];
    mesh->mTextureCoords[0] = new aiVector3D[vertexCount];
    mesh->mNumUVComponents[0] = 2;
    mesh->mNumFaces = static_cast<unsigned int>(faces.size());
    mesh->mFaces = new aiFace[faces.size()];
    unsigned int next = 0;
    for (size_t f = 0; f < faces.size(); ++f) {
        aiFace& face = mesh->mFaces[f];
        face.mNumIndices = static_cast<unsigned int>(faces[f].size());
        face.mIndices = new unsigned int[face.mNumIndices];
        const Corner& a = faces[f][0];
        const Corner& b = faces[f][1];
        const Corner& c = faces[f][2];
        const aiVector3D normal = ((aiVector3D(b.x, b.y, b.z) - aiVector3D(a.x, a.y, a.z)) ^
                                   (aiVector3D(c.x, c.y, c.z) - aiVector3D(a.x, a.y, a.z)))
                                      .Normalize();
        for (unsigned int k = 0; k < face.mNumIndices; ++k) {
            const Corner& corner = faces[f][k];
            mesh->mVertices[next] = aiVector3D(corner.x, corner.y, corner.z);
            mesh->mNormals[next] = normal;
            mesh->mTextureCoords[0][next] = aiVector3D(corner.u, corner.v, 0);
            face.mIndices[k] = next++;
        }
        mesh->mPrimitiveTypes |= face.mNumIndices == 3 ? aiPrimitiveType_TRIANGLE
                                                       : aiPrimitiveType_POLYGON;
    }
    return mesh;
}

// A box of six quads whose faces each span the whole texture, so corners
// that share a position carry different texture coordinates.
std::vector<std::vector<Corner>> boxFaces() {
    const float s = 0.5f;
    const float quads[6][4][3] = {
        {{-s, -s, s}, {s, -s, s}, {s, s, s}, {-s, s, s}},
        {{s, -s, -s}, {-s, -s, -s}, {-s, s, -s}, {s, s, -s}},
        {{-s, s, s}, {s, s, s}, {s, s, -s}, {-s, s, -s}},
        {{-s, -s, -s}, {s, -s, -s}, {s, -s, s}, {-s, -s, s}},
        {{s, -s, s}, {s, -s, -s}, {s, s, -s}, {s, s, s}},
        {{-s, -s, -s}, {-s, -s, s}, {-s, s, s}, {-s, s, -s}},
    };
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<std::vector<Corner>> faces;
    for (const auto& quad : quads) {
        std::vector<Corner> face;
        for (int k = 0; k < 4; ++k) {
            face.push_back({quad[k][0], quad[k][1], quad[k][2], uv[k][0], uv[k][1]});
        }
        faces.push_back(face);
    }
    return faces;
}

aiNode* meshNode(const char* name, unsigned int mesh, aiNode* parent) {
    aiNode* node = new aiNode(name);
    node->mNumMeshes = 1;
    node->mMeshes = new unsigned int[1]{mesh};
    node->mParent = parent;
    return node;
}

// A box of quads and a roof of two triangles and a pentagon below the root,
// and a flag of one triangle below the box, each with its own textured
// material.
aiScene* peerScene() {
    aiScene* scene = new aiScene;
    scene->mRootNode = new aiNode("root");
    const char* textures[] = {"textures/box/planks.png", "roof.png", "C:/flags/flag.png"};
    scene->mNumMaterials = 3;
    scene->mMaterials = new aiMaterial*[3];
    for (unsigned int m = 0; m < 3; ++m) {
        scene->mMaterials[m] = new aiMaterial;
        aiString path(textures[m]);
        scene->mMaterials[m]->AddProperty(&path, AI_MATKEY_TEXTURE_DIFFUSE(0));
    }
    scene->mNumMeshes = 3;
    scene->mMeshes = new aiMesh*[3];
    scene->mMeshes[0] = peerMesh(boxFaces(), 0);
    scene->mMeshes[1] = peerMesh({{{0, 1, 0, 0, 0}, {2, 1, 0, 1, 0}, {2, 2, 1, 1, 1}},
                                  {{0, 1, 0, 0.5f, 0}, {2, 2, 1, 1, 1}, {0, 2, 1, 0, 1}},
                                  {{0, 2, 1, 0, 0},
                                   {2, 2, 1, 1, 0},
                                   {2, 3, 2, 1, 1},
                                   {1, 3.5f, 2.5f, 0.5f, 1},
                                   {0, 3, 2, 0, 1}}},
                                 1);
    scene->mMeshes[2] = peerMesh({{{0, 3, 0, 0, 0}, {1, 3, 0, 1, 0}, {0, 4, 0, 0, 1}}}, 2);
    aiNode* box = meshNode("box", 0, scene->mRootNode);
    aiNode* roof = meshNode("roof", 1, scene->mRootNode);
    aiNode* flag = meshNode("flag", 2, box);
    box->addChildren(1, &flag);
    aiNode* children[] = {box, roof};
    scene->mRootNode->addChildren(2, children);
    return scene;
}

}  // namespace

// Assimp reads its own ASCII files only; the game's reader reads the binary
// one of the same scene as Assimp reads the ASCII one.
TEST(FbxAssimpPeerTest, ReadsWhatAssimpWritesAsAssimpReadsIt) {
    TempDataDir dir;
    aiScene* scene = peerScene();
    const std::string ascii = dir.path() + "/data/peer_ascii.fbx";
    const std::string binary = dir.path() + "/data/peer_binary.fbx";
    Assimp::Exporter exporter;
    ASSERT_EQ(exporter.Export(scene, "fbxa", ascii), AI_SUCCESS) << exporter.GetErrorString();
    ASSERT_EQ(exporter.Export(scene, "fbx", binary), AI_SUCCESS) << exporter.GetErrorString();
    delete scene;
    expectReadersAgree(ascii, ascii);
    expectReadersAgree(binary, ascii);
}

TEST(FbxAssimpPeerTest, AssimpReadsWhatTheGamesWriterWrites) {
    const FbxSceneWriter writer = fbxFamily();
    TempDataDir dir;
    for (const FbxEncoding& encoding : fbxEncodings()) {
        if (encoding.version < 7000 || encoding.bigEndian) {
            continue;  // Assimp reads no FBX 6 and no big-endian files
        }
        SCOPED_TRACE(encoding.name);
        dir.writeFile("data/" + encoding.name + ".fbx", writeFbx(writer, encoding));
        const std::string path = dir.path() + "/data/" + encoding.name + ".fbx";
        expectReadersAgree(path, path);
    }
}

// Peer check: Assimp reads the same FBX files as the game's own reader, and
// the triangles both make of them agree. Assimp writes ASCII FBX 7 (its
// binary exporter writes broken files in this version) and reads FBX 7 in
// both encodings, which also checks the binary files of the game's writer.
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

// One corner of a triangle: position and texture coordinates.
struct Corner {
    float x, y, z, u, v;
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
                           part.texCoords[2 * index + 1]});
    }
    return corners;
}

// Assimp's mesh as the game would triangulate it: corners 0, 1, 2 of every face.
Triangles peerTriangles(const aiMesh& mesh) {
    Triangles corners;
    for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
        for (unsigned int k = 0; k < 3 && k < mesh.mFaces[f].mNumIndices; ++k) {
            const unsigned int index = mesh.mFaces[f].mIndices[k];
            const aiVector3D& p = mesh.mVertices[index];
            const aiVector3D& t = mesh.mTextureCoords[0][index];
            corners.push_back({p.x, p.y, p.z, t.x, t.y});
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
    }
}

std::string diffuseTexture(const aiScene& scene, const aiMesh& mesh) {
    aiString path;
    scene.mMaterials[mesh.mMaterialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &path);
    return path.C_Str();
}

// Reads the file with both readers and compares every mesh below the root.
void expectReadersAgree(const std::string& path) {
    platform::FbxScene ours;
    ASSERT_TRUE(ours.import(path)) << ours.getError();
    Assimp::Importer importer;
    const aiScene* peer = importer.ReadFile(path, 0);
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

// A mesh of quads or triangles given per face corner, the way Assimp keeps
// meshes: every corner its own vertex.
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
        for (unsigned int k = 0; k < face.mNumIndices; ++k) {
            const Corner& c = faces[f][k];
            mesh->mVertices[next] = aiVector3D(c.x, c.y, c.z);
            mesh->mNormals[next] = aiVector3D(0, 1, 0);
            mesh->mTextureCoords[0][next] = aiVector3D(c.u, c.v, 0);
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

// A box and a roof of two triangles below the root, and a flag of one
// triangle below the box, each with its own textured material.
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
                                  {{0, 1, 0, 0.5f, 0}, {2, 2, 1, 1, 1}, {0, 2, 1, 0, 1}}},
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

TEST(FbxAssimpPeerTest, ReadsWhatAssimpWritesAsAssimpReadsIt) {
    TempDataDir dir;
    const std::string path = dir.path() + "/data/peer.fbx";
    aiScene* scene = peerScene();
    Assimp::Exporter exporter;
    ASSERT_EQ(exporter.Export(scene, "fbxa", path), AI_SUCCESS) << exporter.GetErrorString();
    delete scene;
    expectReadersAgree(path);
}

TEST(FbxAssimpPeerTest, AssimpReadsWhatTheGamesWriterWrites) {
    const FbxSceneWriter writer = fbxFamily();
    TempDataDir dir;
    for (const FbxEncoding& encoding : fbxEncodings()) {
        if (encoding.version < 7000) {
            continue;  // Assimp reads no FBX 6
        }
        SCOPED_TRACE(encoding.name);
        dir.writeFile("data/" + encoding.name + ".fbx", writeFbx(writer, encoding));
        expectReadersAgree(dir.path() + "/data/" + encoding.name + ".fbx");
    }
}

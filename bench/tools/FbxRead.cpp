// Reads one FBX file once and reports the time, the processor time (which
// a busy machine stretches less) and the process's peak memory, for
// bench/fbx.sh: the game's reader alone ("scene"), the game's
// reader with the conversion of every mesh into a model part ("part"), or
// Assimp's reader ("assimp", and "assimp-triangulate" with its
// triangulation, which the game's part does as well).
//   fbx_read scene|part|assimp|assimp-triangulate FILE
#include <sys/resource.h>  // the peak memory

#include <assimp/Importer.hpp>   // the open reader
#include <assimp/postprocess.h>  // its triangulation
#include <assimp/scene.h>        // its result

#include <chrono>   // the time taken
#include <cstdio>   // the report
#include <cstring>  // strcmp
#include <string>   // the path

#include "engine/FbxPartBuilder.h"  // meshes into parts
#include "platform/FbxScene.h"      // the game's reader

namespace {

// The corners of the meshes read, so that no reader's work is skipped.
bool readOurs(const std::string& path, bool buildParts, size_t& corners) {
    platform::FbxScene scene;
    if (!scene.import(path)) {
        std::fprintf(stderr, "refused: %s\n", scene.getError().c_str());
        return false;
    }
    for (int i = 0; i < scene.getRootChildCount(); ++i) {
        const platform::FbxMesh& mesh = scene.getRootChild(i).mesh;
        if (buildParts) {
            GeometryBuffer part;
            FbxPartBuilder::build(mesh, part);
            corners += part.indices.size();
        } else {
            for (int p = 0; p < mesh.getPolygonCount(); ++p) {
                corners += static_cast<size_t>(mesh.getPolygonSize(p));
            }
        }
    }
    return true;
}

bool readAssimp(const std::string& path, unsigned int flags, size_t& corners) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, flags);
    if (scene == nullptr) {
        std::fprintf(stderr, "refused: %s\n", importer.GetErrorString());
        return false;
    }
    for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
        for (unsigned int f = 0; f < scene->mMeshes[m]->mNumFaces; ++f) {
            corners += scene->mMeshes[m]->mFaces[f].mNumIndices;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fbx_read scene|part|assimp|assimp-triangulate FILE\n");
        return 2;
    }
    const std::string reader = argv[1];
    const auto start = std::chrono::steady_clock::now();
    size_t corners = 0;
    bool read = false;
    if (reader == "scene" || reader == "part") {
        read = readOurs(argv[2], reader == "part", corners);
    } else if (reader == "assimp" || reader == "assimp-triangulate") {
        const unsigned int flags =
            reader == "assimp" ? 0u : static_cast<unsigned int>(aiProcess_Triangulate);
        read = readAssimp(argv[2], flags, corners);
    } else {
        std::fprintf(stderr, "unknown reader %s\n", argv[1]);
        return 2;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const double processorSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%.3f s, processor %.3f s, peak %.0f MB, %zu corners\n", seconds, processorSeconds,
                usage.ru_maxrss / 1024.0, corners);
    return read ? 0 : 1;
}

// libFuzzer target: any bytes through the FBX reader and the conversion of
// its meshes into model parts. Built with clang and the address and
// undefined-behaviour sanitizers, so a read outside the data shows at once.
#include <cstddef>  // size_t
#include <cstdint>  // uint8_t, int64_t
#include <cstdlib>  // std::abort
#include <set>      // geometries built

#include "PartInvariants.h"         // what every part keeps
#include "engine/FbxPartBuilder.h"  // meshes into parts
#include "platform/FbxScene.h"      // the reader

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::FbxScene scene;
    if (!scene.importFromMemory(reinterpret_cast<const char*>(data), size)) {
        return 0;
    }
    // As the model loader: a geometry that several meshes use is built once.
    std::set<const void*> geometries;
    for (int i = 0; i < scene.getRootChildCount(); ++i) {
        const platform::FbxMesh& mesh = scene.getRootChild(i).mesh;
        if (!geometries.insert(mesh.getGeometryKey()).second) {
            continue;
        }
        GeometryBuffer part;
        FbxPartBuilder::build(mesh, part);
        // Every polygon of n >= 3 corners gives n - 2 triangles.
        int64_t triangles = 0;
        for (int polygon = 0; polygon < mesh.getPolygonCount(); ++polygon) {
            triangles += mesh.getPolygonSize(polygon) >= 3 ? mesh.getPolygonSize(polygon) - 2 : 0;
        }
        if (!keepsPartInvariants(part) || part.triangleCount != triangles) {
            std::abort();
        }
    }
    return 0;
}

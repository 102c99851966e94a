// Writes a large FBX file for timing the FBX readers (bench/fbx.sh): a
// height field of side x side control points in quads, with normals per
// polygon corner and texture coordinates through an index array, as Blender
// writes meshes. "damaged" is the binary file with one changed number: the
// polygon array's count claims 32 times the file's size in memory, which
// its stream cannot fill, so the reader must refuse it.
//   fbx_bench_file binary|ascii|damaged SIDE FILE
#include <cstdint>  // the array's count
#include <cstdio>   // the usage line
#include <cstdlib>  // atoi
#include <cstring>  // strcmp, memcpy
#include <fstream>  // the file
#include <string>   // the encoded file
#include <utility>  // std::move
#include <vector>   // the normals

#include "FbxBenchMesh.h"           // the height field
#include "fbx/FbxRecordWriter.h"  // the encodings
#include "fbx/FbxSceneWriter.h"   // the scene

namespace {

// The benchmark's mesh with smooth shading as Blender writes it: every
// polygon corner carries its control point's normal.
FbxSceneMesh heightField(int side) {
    FbxSceneMesh mesh = fbxBenchMesh(side);
    const std::vector<double> pointNormals = std::move(mesh.normals);
    mesh.normals.clear();
    mesh.normalMapping = "ByPolygonVertex";
    for (const std::vector<int>& polygon : mesh.polygons) {
        for (int c : polygon) {
            mesh.normals.insert(mesh.normals.end(), pointNormals.begin() + 3 * c,
                                pointNormals.begin() + 3 * c + 3);
        }
    }
    return mesh;
}

// Raises the declared count of the binary file's polygon array (the 32-bit
// number after the record's name and the array's type byte) to claim 32
// times the file's size as 32-bit integers. For files of some MB that is
// within what the reader allows all arrays of a file and within what the
// stream could inflate to, so that only inflating it can refuse it.
bool damagePolygonCount(std::string& bytes) {
    const std::string name = "PolygonVertexIndex";
    const size_t at = bytes.find(name);
    if (at == std::string::npos || at + name.size() + 5 > bytes.size()) {
        return false;
    }
    const uint32_t count = static_cast<uint32_t>(8 * bytes.size());
    std::memcpy(&bytes[at + name.size() + 1], &count, sizeof count);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool binary = argc == 4 && std::strcmp(argv[1], "binary") == 0;
    const bool ascii = argc == 4 && std::strcmp(argv[1], "ascii") == 0;
    const bool damaged = argc == 4 && std::strcmp(argv[1], "damaged") == 0;
    const int side = argc == 4 ? std::atoi(argv[2]) : 0;
    if ((!binary && !ascii && !damaged) || side < 2) {
        std::fprintf(stderr,
                     "usage: fbx_bench_file binary|ascii|damaged SIDE FILE (SIDE at least 2)\n");
        return 2;
    }
    FbxSceneWriter writer;
    writer.addMesh(heightField(side));
    // Binary as FBX 7.5 with compressed arrays, ASCII as FBX 7.4: what
    // current tools write.
    const platform::FbxDocument document = writer.toDocument(ascii ? 7400 : 7500);
    std::string bytes =
        ascii ? FbxRecordWriter::toAscii(document) : FbxRecordWriter::toBinary(document, true);
    if (damaged && !damagePolygonCount(bytes)) {
        std::fprintf(stderr, "no polygon array to damage\n");
        return 1;
    }
    std::ofstream file(argv[3], std::ios::binary);
    file << bytes;
    return file ? 0 : 1;
}

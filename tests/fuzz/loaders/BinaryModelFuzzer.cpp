// libFuzzer target: any bytes as a file of the binary model format, then
// what the model manager does with a loaded model (tangents, bounds).
#include <cstddef>  // size_t
#include <cstdint>  // uint8_t
#include <cstdlib>  // std::abort

#include "engine/BinaryModelFile.h"  // the loader
#include "engine/Model.h"            // what it fills

namespace {

// The invariants every model part must keep whatever the file held.
bool keepsInvariants(const GeometryBuffer& part) {
    const size_t vertexCount = static_cast<size_t>(part.vertexCount);
    if (part.vertexCount < 0 || part.triangleCount < 0 ||
        part.vertices.size() != 3 * vertexCount || part.normals.size() != 3 * vertexCount ||
        part.texCoords.size() != 2 * vertexCount ||
        part.indices.size() != 3 * static_cast<size_t>(part.triangleCount)) {
        return false;
    }
    for (unsigned int index : part.indices) {
        if (index >= vertexCount) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Model model;
    BinaryModelFile::decode(reinterpret_cast<const char*>(data), size, model);
    for (const GeometryBuffer& part : model.buffers) {
        if (!keepsInvariants(part)) {
            std::abort();
        }
    }
    model.computeTangents();
    model.getBoundingVolume();
    return 0;
}

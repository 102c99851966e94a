// libFuzzer target: any bytes as a file of the binary model format, then
// what the model manager does with a loaded model (tangents, bounds).
#include <cstddef>  // size_t
#include <cstdint>  // uint8_t
#include <cstdlib>  // std::abort

#include "../PartInvariants.h"       // what every part keeps
#include "engine/BinaryModelFile.h"  // the loader
#include "engine/Model.h"            // what it fills

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Model model;
    BinaryModelFile::decode(reinterpret_cast<const char*>(data), size, model);
    for (const GeometryBuffer& part : model.buffers) {
        if (!keepsPartInvariants(part)) {
            std::abort();
        }
    }
    model.computeTangents();
    model.getBoundingVolume();
    return 0;
}

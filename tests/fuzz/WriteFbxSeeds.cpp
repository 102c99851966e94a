// Writes the FBX files of the tests into a folder: the fuzzer's seed corpus.
#include <cstdio>   // the files
#include <string>   // paths

#include "FbxFixtures.h"  // the tests' scenes in every encoding

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const auto& file : fbxSeedFiles()) {
        const std::string path = std::string(argv[1]) + "/" + file.first;
        FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::fwrite(file.second.data(), 1, file.second.size(), out);
        std::fclose(out);
    }
    return 0;
}

// The content generator: makes the binary files of the data folder (textures
// with their normal and specular maps, state screens, message images, the
// height image and the sounds) from the procedures in this folder.
//
//   contentgen DATA_FOLDER FONT_FOLDER
//
// Only files that are missing or older than the generator or its fonts are
// made again, so the build can run it every time at little cost.

#include <cstdio>      // std::printf, std::fprintf
#include <filesystem>  // file times
#include <string>      // paths
#include <vector>      // the failed files

#include "ContentGenerator.h"  // what to make
#include "ScreenGenerator.h"   // whether the fonts are there

namespace fs = std::filesystem;

namespace {

// The newest of the generator's own program file and the fonts it reads.
fs::file_time_type sourcesTime(const std::string& fontFolder) {
    fs::file_time_type newest = fs::file_time_type::min();
    for (const fs::path& source : {fs::path("/proc/self/exe"), fs::path(fontFolder) / "DejaVuSans.ttf",
                                   fs::path(fontFolder) / "DejaVuSans-Bold.ttf"}) {
        std::error_code error;
        const fs::path resolved = fs::canonical(source, error);
        const fs::file_time_type time = fs::last_write_time(error ? source : resolved, error);
        if (!error && time > newest) {
            newest = time;
        }
    }
    return newest;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER FONT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string fontFolder = argv[2];
    if (!ScreenGenerator(fontFolder).fontsFound()) {
        std::fprintf(stderr, "contentgen: the DejaVu fonts are not in %s (Debian package fonts-dejavu-core)\n",
                     fontFolder.c_str());
        return 1;
    }
    const ContentGenerator generator(argv[1], fontFolder);
    std::vector<std::string> errors;
    const int written = generator.update(sourcesTime(fontFolder), errors);
    for (const std::string& file : errors) {
        std::fprintf(stderr, "contentgen: could not make %s\n", file.c_str());
    }
    if (written > 0) {
        std::printf("contentgen: wrote %d files to %s\n", written, argv[1]);
    }
    return errors.empty() ? 0 : 1;
}

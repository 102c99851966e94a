/*
 * Builds the list of generated data files and remakes those older than their sources. Each product
 * pairs one or more paths under the data folder with a function that returns their bytes.
 * products() assembles the list, and files() flattens its paths. update() tests each product with
 * isStale and starts every stale product's maker on its own thread. It then waits for them in list
 * order and writes each file through writeFile, reporting a failed path in errors instead of
 * counting it. The makers run at the same time and share only what each lambda captures by value.
 */
#include "ContentGenerator.h"

#include <fstream>       // writing the files
#include <future>        // products made side by side
#include <system_error>  // file-system errors without exceptions
#include <utility>       // std::move

#include "CityAtlas.h"           // the city models' texture
#include "CityModels.h"          // the city models
#include "CityPlan.h"            // the city map
#include "HeightmapGenerator.h"  // the ground
#include "InteractionModels.h"   // gates, doors and collectables
#include "ItemMessages.h"        // message images of collectables and doors
#include "JpegWriter.h"          // the wave map
#include "LevelMessages.h"       // message images of the way to the princess
#include "LevelModels.h"         // the rose garden's gate, the bridge's barrier, the pontoon, the goal
#include "MechanismMessages.h"   // message images of levers, teleporters and triggers
#include "MechanismModels.h"     // platforms, levers, teleporters, fans
#include "ModelGenerator.h"      // models
#include "PngWriter.h"           // pictures to bytes
#include "ScreenGenerator.h"     // state screens and message images
#include "SkyGenerator.h"        // sky domes, sun, moon and glare
#include "SoundGenerator.h"      // sounds
#include "TextureGenerator.h"    // surface materials

namespace fs = std::filesystem;

namespace {

// Folder prefixes for the names the generators report; each ends in a slash, so plain
// concatenation gives "textures/" + name.
const char kTextures[] = "textures/";
const char kSounds[] = "sounds/";
const char kModels[] = "models/";

// Keeps the input order, so the result lines up index by index with the matching file list.
std::vector<std::string> encodeAll(const std::vector<Bitmap>& pictures) {
    std::vector<std::string> bytes;
    for (const Bitmap& picture : pictures) {
        bytes.push_back(PngWriter::encode(picture));
    }
    return bytes;
}

// Puts the folder in front of every name in order, e.g. "textures/" and "a.png" give
// "textures/a.png".
std::vector<std::string> prefixed(const char* folder, const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const std::string& name : names) {
        files.push_back(folder + name);
    }
    return files;
}

// Writes through a temporary file and a rename, so that an interrupted run
// never leaves a half-written file that looks newer than its sources.
bool writeFile(const fs::path& path, const std::string& bytes) {
    // A folder that could not be made leaves the stream below failed, so the function returns
    // false.
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    // The temporary file lies beside its target, e.g. "heightmap.png.part", so the rename stays
    // within one folder.
    const fs::path temporary = path.string() + ".part";
    {
        // The surrounding scope closes the stream, and so flushes it, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            return false;
        }
    }
    // The rename replaces an existing target; on failure error is set and the result is false,
    // leaving the ".part" file behind.
    fs::rename(temporary, path, error);
    return !error;
}

}  // namespace

ContentGenerator::ContentGenerator(fs::path dataFolderPath, std::string fontFolderPath)
    : dataFolder(std::move(dataFolderPath)), fontFolder(std::move(fontFolderPath)) {}

// A maker returns its byte strings in the same order as its product's file list, and update()
// pairs them by index. The lambdas capture names and fonts by value, so they stay usable on other
// threads after this returns.
std::vector<ContentGenerator::Product> ContentGenerator::products() const {
    std::vector<Product> list;
    for (const std::string& name : TextureGenerator::names()) {
        list.push_back({{kTextures + name + ".png", kTextures + name + "_NRM.png", kTextures + name + "_SPEC.png"},
                        [name] {
                            const TextureSet set = TextureGenerator::make(name);
                            return std::vector<std::string>{PngWriter::encode(set.color),
                                                            PngWriter::encode(set.normals),
                                                            PngWriter::encode(set.specular)};
                        }});
    }
    list.push_back({{"textures/waves.jpg"},
                    [] { return std::vector<std::string>{JpegWriter::encode(TextureGenerator::waves(), 92)}; }});
    // A local copy, so the lambdas below capture a string by value rather than this.
    const std::string fonts = fontFolder;
    list.push_back({prefixed(kTextures, ScreenGenerator::screenFiles()),
                    [fonts] { return encodeAll(ScreenGenerator(fonts).makeScreens()); }});
    list.push_back({prefixed(kTextures, ScreenGenerator::messageFiles()),
                    [fonts] { return encodeAll(ScreenGenerator(fonts).makeMessages()); }});
    list.push_back({{"heightmap.png"},
                    [] { return std::vector<std::string>{PngWriter::encode(HeightmapGenerator::make())}; }});
    for (const std::string& name : ModelGenerator::files()) {
        list.push_back({{kModels + name}, [name] { return std::vector<std::string>{ModelGenerator::make(name)}; }});
    }
    for (const std::string& file : SkyGenerator::files()) {
        list.push_back({{file}, [file] { return std::vector<std::string>{SkyGenerator::make(file)}; }});
    }
    for (const std::string& name : InteractionModels::files()) {
        list.push_back({{kModels + name}, [name] { return std::vector<std::string>{InteractionModels::make(name)}; }});
    }
    list.push_back({prefixed(kTextures, ItemMessages::files()),
                    [fonts] { return encodeAll(ItemMessages::make(ScreenGenerator(fonts))); }});
    for (const std::string& name : MechanismModels::files()) {
        list.push_back({{kModels + name}, [name] { return std::vector<std::string>{MechanismModels::make(name)}; }});
    }
    list.push_back({{"city.png"}, [] { return std::vector<std::string>{PngWriter::encode(CityPlan().picture())}; }});
    list.push_back({{"textures/stadt.png"}, [] { return std::vector<std::string>{PngWriter::encode(CityAtlas::make())}; }});
    for (const std::string& name : CityModels::files()) {
        list.push_back({{kModels + name}, [name] { return std::vector<std::string>{CityModels::make(name)}; }});
    }
    list.push_back({prefixed(kTextures, MechanismMessages::files()),
                    [fonts] { return encodeAll(MechanismMessages::make(ScreenGenerator(fonts))); }});
    for (const std::string& name : LevelModels::files()) {
        list.push_back({{kModels + name}, [name] { return std::vector<std::string>{LevelModels::make(name)}; }});
    }
    list.push_back({prefixed(kTextures, LevelMessages::files()),
                    [fonts] { return encodeAll(LevelMessages::make(ScreenGenerator(fonts))); }});
    list.push_back({prefixed(kTextures, LevelMessages::signFiles()),
                    [fonts] { return encodeAll(LevelMessages::makeSigns(ScreenGenerator(fonts))); }});
    for (const std::string& name : SoundGenerator::files()) {
        list.push_back({{kSounds + name}, [name] {
                            return std::vector<std::string>{SoundGenerator::encodeWav(SoundGenerator::samples(name))};
                        }});
    }
    return list;
}

// Builds the product list without running any maker and returns every path in list order.
std::vector<std::string> ContentGenerator::files() const {
    std::vector<std::string> all;
    for (const Product& product : products()) {
        all.insert(all.end(), product.files.begin(), product.files.end());
    }
    return all;
}

// Stale when any file is missing or unreadable, which the error branch covers, or was written
// before sourcesTime. One old file remakes the whole product, since its maker produces all of its
// files together.
bool ContentGenerator::isStale(const Product& product, fs::file_time_type sourcesTime) const {
    for (const std::string& file : product.files) {
        std::error_code error;
        const fs::file_time_type written = fs::last_write_time(dataFolder / file, error);
        if (error || written < sourcesTime) {
            return true;
        }
    }
    return false;
}

int ContentGenerator::update(fs::file_time_type sourcesTime, std::vector<std::string>& errors) const {
    // Products are independent of each other: make them side by side, then
    // write them in list order.
    std::vector<Product> stale;
    // made[p] belongs to stale[p]; both are pushed together, so their indexes match.
    std::vector<std::future<std::vector<std::string>>> made;
    for (const Product& product : products()) {
        if (isStale(product, sourcesTime)) {
            stale.push_back(product);
            // std::launch::async starts each maker on a new thread at once, so all stale products
            // are made side by side.
            made.push_back(std::async(std::launch::async, product.make));
        }
    }
    int written = 0;
    for (size_t p = 0; p < stale.size(); ++p) {
        // get() waits for product p; an exception thrown by its maker is rethrown here.
        const std::vector<std::string> bytes = made[p].get();
        for (size_t i = 0; i < stale[p].files.size(); ++i) {
            // The maker must return at least one string per file. An empty string counts as a
            // failure: that file is not written, and any earlier version stays in place.
            if (bytes[i].empty() || !writeFile(dataFolder / stale[p].files[i], bytes[i])) {
                errors.push_back(stale[p].files[i]);
                continue;
            }
            ++written;
        }
    }
    // Counts files, not products; e.g. a stale texture set adds three.
    return written;
}

#include <gtest/gtest.h>  // GoogleTest

#include <unistd.h>  // symlink: a link that leads to itself

#include <cstdio>      // the file names of each case
#include <filesystem>  // folders in a file's place
#include <functional>  // each loader's call
#include <string>      // paths and log lines
#include <vector>      // the lines read

#include "LogCapture.h"        // the loaders' lines
#include "TempDataDir.h"       // a data folder
#include "engine/Engine.h"     // models, terrain tiles, settings
#include "game/CityBuilder.h"  // the city map
#include "game/MapManager.h"   // the legend file

namespace {

// Whether one of the lines names the file and the cause.
bool namesFileAndCause(const std::vector<std::string>& lines, const std::string& file,
                       const std::string& cause) {
    for (const std::string& line : lines) {
        if (line.find(file) != std::string::npos && line.find(cause) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string lastComponent(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

// A folder or a link that leads to itself in a data file's place gets the
// file's name and the cause, whichever loader meets it.
TEST(UnreadableDataFileTest, EveryLoaderNamesTheCause) {
    TempDataDir dir;
    ScopedWorkingDir inDir(dir.path());
    engine.settingManager.loadLines(
        {"default_shader\tplain.shader", "heightmap_width\t64", "heightmap_height\t8"});
    MapManager legend;
    const struct {
        const char* path;  // %s: the cause's name
        std::function<void(const std::string& path)> load;
    } loaders[] = {
        {"data/models/house_%s.qtz",
         [](const std::string& path) { engine.modelManager.getModel(lastComponent(path)); }},
        {"data/models/scene_%s.fbx",
         [](const std::string& path) { engine.modelManager.getModel(lastComponent(path)); }},
        {"data/ground_%s.png",
         [](const std::string& path) { engine.modelManager.buildTerrain(lastComponent(path)); }},
        {"data/map_%s.ini", [&legend](const std::string& path) { legend.load(path); }},
        {"data/city_%s.png",
         [&legend](const std::string& path) {
             CityBuilder builder(legend,
                                 [](const std::string&, const Matrix&, const std::string&) {});
             builder.build(nullptr, nullptr, CityBuilder::Levels(), path, path);
         }},
    };
    const struct {
        const char* name;
        const char* cause;
        void (*make)(const std::string& path);
    } causes[] = {
        {"folder", "it is a folder",
         [](const std::string& path) { std::filesystem::create_directories(path); }},
        {"loop", "Too many levels of symbolic links",
         [](const std::string& path) { symlink(lastComponent(path).c_str(), path.c_str()); }},
    };
    for (const auto& cause : causes) {
        for (const auto& loader : loaders) {
            char path[128];
            std::snprintf(path, sizeof path, loader.path, cause.name);
            SCOPED_TRACE(path);
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            cause.make(path);
            LogCapture log;
            loader.load(path);
            EXPECT_TRUE(namesFileAndCause(log.lines(), lastComponent(path), cause.cause))
                << testing::PrintToString(log.lines());
        }
    }
}

TEST(UnreadableDataFileTest, TheSettingsFileNamesTheCause) {
    TempDataDir dir;
    ScopedWorkingDir inDir(dir.path());
    ASSERT_EQ(symlink("settings.ini", "data/settings.ini"), 0);
    SettingManager settings;
    EXPECT_EQ(settings.init(), "cannot read data/settings.ini: Too many levels of symbolic links");
}

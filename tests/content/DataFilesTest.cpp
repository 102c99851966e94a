// The text files of data/ as shipped: complete, readable by their readers,
// and naming only files that exist once the generator has run.

#include <gtest/gtest.h>  // GoogleTest

#include <algorithm>   // std::find
#include <filesystem>  // existence of named files
#include <string>      // keys and lines
#include <utility>     // std::pair
#include <vector>      // lines and fields

#include "engine/IoUtility.h"       // reading lines as the game does
#include "engine/SettingManager.h"  // reading the settings as the game does
#include "engine/ShaderFile.h"      // sorting shader files as the game does
#include "engine/StringUtility.h"   // splitting on tabs as the game does

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(ROLLCITY_SOURCE_DIR) / "data";

std::vector<std::string> linesOf(const fs::path& path) {
    return IoUtility().readLines(path.string());
}

SettingManager settings() {
    SettingManager values;
    values.loadLines(linesOf(kData / "settings.ini"));
    return values;
}

std::vector<fs::path> shaderFiles() {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(kData / "shaders")) {
        files.push_back(entry.path());
    }
    return files;
}

// The columns of each section of the entity file: how many a line has
// (the optional sound pair included) and which of them name files.
struct SectionColumns {
    const char* section;
    std::vector<size_t> counts;
    std::vector<size_t> models;
    std::vector<size_t> images;  // a name of one character ("-") names none
    size_t sound;                // read when the line has a column there
};

const SectionColumns kSections[] = {
    {"[BASE]", {6}, {1}, {5}, 0},
    {"[NPCS]", {6}, {1, 2}, {4}, 0},
    {"[DOOR]", {10, 12}, {1}, {9}, 11},
    {"[COLLECTABLE]", {10, 12}, {1, 2}, {8, 9}, 11},
    {"[SWITCH]", {9, 11}, {1, 2}, {8}, 10},
    {"[TELEPORTER]", {8}, {1}, {6}, 0},
    {"[MOVING_ENTITY]", {10, 11, 12}, {1}, {}, 0},
    {"[PUSH_TRIGGER]", {8}, {1}, {}, 0},
    {"[TELEPORT_TRIGGER]", {8}, {}, {}, 0},
    {"[COLLECT_BOX_TRIGGER]", {11}, {}, {10}, 0},
};

const SectionColumns* columnsOf(const std::string& section) {
    for (const SectionColumns& entry : kSections) {
        if (section == entry.section) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

TEST(DataFilesTest, SettingsDefineEveryKeyTheGameReads) {
    SettingManager values = settings();
    for (const std::string& key : SettingManager::knownSettings()) {
        EXPECT_STRNE(values.getString(key), "") << key;
    }
    EXPECT_STREQ(values.getString("fullscreen"), "0");
    EXPECT_STREQ(values.getString("window_width"), "1024");
    EXPECT_STREQ(values.getString("window_height"), "768");
}

TEST(DataFilesTest, SettingsNameFilesThatExist) {
    SettingManager values = settings();
    const std::pair<const char*, const char*> named[] = {
        {"default_shader", "shaders"}, {"terrain_shader", "shaders"}, {"water_shader", "shaders"},
        {"heightmap", ""},             {"BackgroundLoop", "sounds"},  {"PrincessMessage", "textures"},
        {"PrinceSphere", "models"},    {"PrinceDeko", "models"},      {"savePoint", "models"},
        {"PrincessSphere", "models"},  {"PrincessDeko", "models"},    {"InteractableModel", "models"}};
    for (const auto& [key, folder] : named) {
        const std::string file = values.getString(key);
        EXPECT_TRUE(fs::is_regular_file(kData / folder / file)) << key << ": " << file;
    }
}

// Shader lines are joined without a separator: a line comment or a
// preprocessor line would swallow the rest of the program.
TEST(DataFilesTest, ShaderSourcesSurviveTheJoiningOfTheirLines) {
    ASSERT_FALSE(shaderFiles().empty());
    for (const fs::path& file : shaderFiles()) {
        for (const std::string& line : linesOf(file)) {
            EXPECT_EQ(line.find("//"), std::string::npos) << file << ": " << line;
            const size_t first = line.find_first_not_of(" \t");
            EXPECT_FALSE(first != std::string::npos && line[first] == '#') << file << ": " << line;
        }
    }
}

// The water's passes clip the world at the water height with a user clip
// plane, which a vertex shader must feed with the eye position: without it
// whatever the shader draws vanishes from the reflection and the refraction.
TEST(DataFilesTest, ShadersFeedTheClipPlanesOfTheWaterPasses) {
    for (const fs::path& file : shaderFiles()) {
        EXPECT_NE(ShaderFile::parse(linesOf(file)).vertexSource.find("gl_ClipVertex"), std::string::npos)
            << file;
    }
}

TEST(DataFilesTest, ShaderParametersNameTexturesThatExist) {
    // Render targets that the game makes itself rather than loading them.
    const std::vector<std::string> made = {"ShadowMap1", "ReflectionMap", "RefractionMap", "RefractionDepth"};
    for (const fs::path& file : shaderFiles()) {
        for (const std::string& line : ShaderFile::parse(linesOf(file)).parameterLines) {
            std::vector<std::string> fields;
            StringUtility::split(line, fields, "\t");
            ASSERT_GE(fields.size(), 4u) << file << ": " << line;
            if (fields[1].rfind("tex", 0) == 0 && fields[2] == "value" && fields[3] != "default" &&
                std::find(made.begin(), made.end(), fields[3]) == made.end()) {
                EXPECT_TRUE(fs::is_regular_file(kData / "textures" / fields[3])) << file << ": " << fields[3];
            }
        }
    }
}

// Every model, model group, image and sound that the world's files name is
// shipped or made by the generator; each line has the columns its section
// reads.
TEST(DataFilesTest, WorldFilesNameFilesThatExist) {
    const auto existing = [](const fs::path& folder, const std::string& name) {
        return fs::is_regular_file(kData / folder / name);
    };
    std::vector<std::string> groups;
    std::string section;
    for (const std::string& line : linesOf(kData / "entities.ini")) {
        if (line.empty() || line[0] == '[') {
            section = line;
            continue;
        }
        std::vector<std::string> columns;
        StringUtility::split(line, columns, "\t");
        if (StringUtility::isModelGroupName(columns[1])) {
            ASSERT_EQ(columns.size(), 6u) << line;
            EXPECT_TRUE(existing("modelGroups", columns[1])) << line;
            groups.push_back(columns[1]);
            continue;
        }
        const SectionColumns* expected = columnsOf(section);
        ASSERT_NE(expected, nullptr) << section << ": " << line;
        EXPECT_NE(std::find(expected->counts.begin(), expected->counts.end(), columns.size()),
                  expected->counts.end())
            << line;
        for (const size_t column : expected->models) {
            EXPECT_TRUE(existing("models", columns[column])) << line;
        }
        for (const size_t column : expected->images) {
            if (columns[column].size() > 1) {
                EXPECT_TRUE(existing("textures", columns[column])) << line;
            }
        }
        if (expected->sound > 0 && columns.size() > expected->sound) {
            EXPECT_TRUE(existing("sounds", columns[expected->sound])) << line;
        }
    }
    EXPECT_FALSE(groups.empty());
    for (const std::string& group : groups) {
        for (const std::string& line : linesOf(kData / "modelGroups" / group)) {
            std::vector<std::string> fields;
            StringUtility::split(line, fields, "\t");
            if (fields.size() >= 2 && fields[0] == "Model") {
                EXPECT_TRUE(existing("models", fields[1])) << group << ": " << line;
            }
        }
    }
    for (const std::string& line : linesOf(kData / "models.ini")) {
        // The reader passes over lines of fewer than three columns, which
        // makes room for comments without tabs.
        if (line.empty() || line[0] == '#') {
            EXPECT_EQ(line.find('\t'), std::string::npos) << line;
            continue;
        }
        std::vector<std::string> columns;
        StringUtility::split(line, columns, "\t");
        ASSERT_GE(columns.size(), 3u) << line;
        EXPECT_TRUE(existing("models", columns[0])) << line;
        EXPECT_TRUE(existing("shaders", columns[1])) << line;
    }
}

// The render queue binds a model's normal map to texture unit 1, where
// shaders find the shadow map: a model drawn with a shader that samples the
// shadow map must bring no normal maps, and the shader that models get when
// models.ini does not list them must not sample it.
TEST(DataFilesTest, ModelsThatSampleTheShadowMapBringNoNormalMaps) {
    const auto samplesShadowMap = [](const std::string& shader) {
        for (const std::string& line : ShaderFile::parse(linesOf(kData / "shaders" / shader)).parameterLines) {
            std::vector<std::string> fields;
            StringUtility::split(line, fields, "\t");
            if (fields.size() >= 4 && fields[3] == "ShadowMap1") {
                EXPECT_EQ(fields[1], "tex1") << shader;
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(samplesShadowMap("model.shader"));
    EXPECT_TRUE(samplesShadowMap(settings().getString("terrain_shader")));
    EXPECT_FALSE(samplesShadowMap(settings().getString("default_shader")));
    for (const std::string& line : linesOf(kData / "models.ini")) {
        std::vector<std::string> columns;
        StringUtility::split(line, columns, "\t");
        if (columns.size() >= 3 && samplesShadowMap(columns[1])) {
            EXPECT_TRUE(columns.size() > 5 && columns[5] == "no_specialtex") << line;
        }
    }
}

// Names in data files that would leave their folder under data/: every
// loader refuses them with one log line and goes on as for a missing file,
// while the file they point at exists and would load.
#include <gtest/gtest.h>  // GoogleTest

#include <GL/glew.h>  // reading a texture back

#include <cstdint>     // texel bytes
#include <functional>  // the loader of each case
#include <string>      // names and file contents
#include <vector>      // log lines

#include "LogCapture.h"     // the refusal lines
#include "TempDataDir.h"    // a data folder with files outside its sub-folders
#include "TestImages.h"     // an image that would load
#include "TestModels.h"     // a model that would load
#include "engine/Engine.h"  // every manager that turns names into paths

namespace {

std::vector<uint8_t> firstTexel(const Texture* texture) {
    glBindTexture(GL_TEXTURE_2D, texture->id);
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> rgb(static_cast<size_t>(3 * width * height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    rgb.resize(3);
    return rgb;
}

}  // namespace

TEST(DataPathTest, NamesThatLeaveTheirFolderAreRefusedByEveryLoader) {
    TempDataDir dir;
    ScopedWorkingDir inDir(dir.path());
    engine.ioUtility.init();
    // Files that a name leaving its folder would reach, all loadable.
    dir.writeFile("data/secret.png", solidPpmImage(2, 2, 255, 0, 0));
    dir.writeFile("outside.qtz", boxModelFile(1, 1, 1));
    dir.writeFile("data/up.ppm", solidPpmImage(17, 17, 200, 200, 200));
    dir.writeFile("data/models/inner/box.qtz", boxModelFile(1, 1, 1));
    const std::string shaderFile =
        "[VERTEX]\nvoid main() { gl_Position = ftransform(); }\n"
        "[FRAGMENT]\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    dir.writeFile("escaped.shader", shaderFile);

    const struct {
        const char* loader;
        std::string name;
        const char* folder;
        std::function<bool(const std::string&)> loadsTheFile;
    } cases[] = {
        // The texture manager keeps every name for the whole program: this
        // one sorts among the other tests' names, not first.
        {"texture", "zz/../../secret.png", "data/textures/",
         [](const std::string& name) {
             // The placeholder stands in: a magenta checker, not the red image.
             return firstTexel(engine.textureManager.getTexture(name)) ==
                    std::vector<uint8_t>{255, 0, 0};
         }},
        {"binary model", "../../outside.qtz", "data/models/",
         [](const std::string& name) {
             return !engine.modelManager.getModel(name)->buffers.empty();
         }},
        {"model, backslashes", "inner\\..\\..\\..\\outside.qtz", "data/models/",
         [](const std::string& name) {
             return !engine.modelManager.getModel(name)->buffers.empty();
         }},
        {"shader", dir.path() + "/escaped.shader", "data/shaders/",
         [](const std::string& name) { return engine.shaderManager.getShader(name)->program != 0; }},
        {"height image", "../up.ppm", "data/",
         [](const std::string& name) {
             const std::vector<std::string> tiles = engine.modelManager.buildTerrain(name);
             return !engine.modelManager.getModel(tiles[0])->buffers.empty();
         }},
        {"sound", "../secret.png", "data/sounds/",
         [](const std::string& name) {
             engine.soundManager.getSound(name);
             return false;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loader);
        LogCapture log;
        EXPECT_FALSE(c.loadsTheFile(c.name));
        EXPECT_EQ(log.count("... Refused the name " + c.name + ": it leaves " + c.folder), 1);
        EXPECT_EQ(log.count("... Could not"), 0) << "the refusal is the one word about it";
    }
    // A name that climbs down and up again stays inside and loads.
    EXPECT_FALSE(engine.modelManager.getModel("inner/../inner/box.qtz")->buffers.empty());
}

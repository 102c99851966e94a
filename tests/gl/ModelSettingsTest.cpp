#include <gtest/gtest.h>  // GoogleTest

#include <string>  // model names
#include <vector>  // file lines

#include "TestModels.h"     // model files
#include "TempDataDir.h"    // a data folder with them
#include "engine/Engine.h"  // the model and shader managers
#include "game/Game.h"      // the entity manager

namespace {

// Five fresh box models, one per line of the table below: the model
// manager keeps every model, so no other test sees these flags.
class ModelSettingsTest : public ::testing::Test {
protected:
    ModelSettingsTest() : inDir(dir.path()) {
        for (const char* name : {"glass.qtz", "shadowless.qtz", "reed.qtz", "plain.qtz",
                                 "twice.qtz"}) {
            dir.writeFile(std::string("data/models/") + name, boxModelFile(1, 1, 1));
        }
    }

    TempDataDir dir;
    ScopedWorkingDir inDir;
};

}  // namespace

TEST_F(ModelSettingsTest, ShaderAndFlagsComeFromTheirOwnColumns) {
    game.entityManager.readModelSettings({
        "glass.qtz\tglass.shader\talpha",
        "shadowless.qtz\tmodel.shader\t-\tno_shadow\t-\t-",
        "reed.qtz\tmodel.shader\t-\t-\tunderwater",
        "plain.qtz\tmodel.shader\tAlpha\tunderwater\tno_shadow\tno_specialtex ",
        "twice.qtz\tfirst.shader\talpha\tno_shadow\tunderwater\tno_specialtex",
        "twice.qtz\tsecond.shader\t-",
        "",
        "short.qtz\tmodel.shader",
    });
    ModelManager& models = engine.modelManager;
    const struct {
        const char* model;
        const char* shader;
        bool transparent, castsShadow, underwater, specialTextures;
    } cases[] = {
        {"glass.qtz", "glass.shader", true, true, false, true},
        {"shadowless.qtz", "model.shader", false, false, false, true},
        {"reed.qtz", "model.shader", false, true, true, true},
        // Keywords count in their own column only, spelled exactly.
        {"plain.qtz", "model.shader", false, true, false, true},
        // A later line changes the shader but undoes no flag.
        {"twice.qtz", "second.shader", true, false, true, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(models.exists(c.model)) << c.model;
        const Model* model = models.getModel(c.model);
        EXPECT_EQ(model->shaderName, c.shader) << c.model;
        EXPECT_EQ(model->transparent, c.transparent) << c.model;
        EXPECT_EQ(model->castsShadow, c.castsShadow) << c.model;
        EXPECT_EQ(model->underwater, c.underwater) << c.model;
        EXPECT_EQ(model->specialTextures, c.specialTextures) << c.model;
        EXPECT_TRUE(engine.shaderManager.exists(c.shader)) << c.shader;
    }
    EXPECT_FALSE(models.exists("short.qtz"));
}

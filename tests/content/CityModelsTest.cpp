// The city's models as the build made them: one part each on the city's
// texture, within the cells they stand for, joining pieces astride their
// joint.
#include <gtest/gtest.h>  // GoogleTest

#include <algorithm>   // std::min, std::max
#include <filesystem>  // the models' files
#include <string>      // names

#include "CityModels.h"              // the models under test
#include "engine/BinaryModelFile.h"  // reading them back
#include "engine/Model.h"            // their parts

namespace fs = std::filesystem;

namespace {

const float kCell = CityModels::kCell;

struct Box {
    float minX = 1e9f;
    float maxX = -1e9f;
    float minZ = 1e9f;
    float maxZ = -1e9f;
};

Box boundsOf(const Model& model) {
    Box box;
    for (const GeometryBuffer& part : model.buffers) {
        for (int k = 0; k < part.vertexCount; ++k) {
            box.minX = std::min(box.minX, part.vertices[3 * k]);
            box.maxX = std::max(box.maxX, part.vertices[3 * k]);
            box.minZ = std::min(box.minZ, part.vertices[3 * k + 2]);
            box.maxZ = std::max(box.maxZ, part.vertices[3 * k + 2]);
        }
    }
    return box;
}

// The model as the build wrote it into the checkout's data folder.
void load(const std::string& name, Model& model) {
    EXPECT_EQ(BinaryModelFile::read((fs::path(ROLLCITY_SOURCE_DIR) / "data/models" / name).string(), model),
              "")
        << name;
}

Box boundsOf(const std::string& name) {
    Model model;
    load(name, model);
    return boundsOf(model);
}

}  // namespace

// Every part of every instance is a draw call, in up to three passes.
TEST(CityModelsTest, EachIsOnePartOnTheCityTexture) {
    for (const std::string& name : CityModels::files()) {
        Model model;
        load(name, model);
        ASSERT_EQ(model.buffers.size(), 1u) << name;
        EXPECT_EQ(model.buffers[0].textureName, "stadt.png") << name;
        EXPECT_GT(model.buffers[0].triangleCount, 0) << name;
        EXPECT_LT(model.buffers[0].triangleCount, 400) << name;
    }
}

// Houses stand on their cells behind the front edge of the anchor cell, so
// that they leave the street free; only front steps reach out.
TEST(CityModelsTest, HousesStayOnTheirCells) {
    struct Case {
        const char* prefix;
        float halfWidth;  // cells either side of the anchor's middle
        float depth;      // cells behind the front edge
    };
    const Case cases[] = {{"haus_", 1.5f, 3.0f}, {"zeile_", 4.5f, 3.0f}};
    for (const Case& c : cases) {
        for (int k = 1; k <= 6; ++k) {
            const std::string name = c.prefix + std::to_string(k) + ".qtz";
            const Box box = boundsOf(name);
            EXPECT_GE(box.minX, -c.halfWidth * kCell) << name;
            EXPECT_LE(box.maxX, c.halfWidth * kCell) << name;
            EXPECT_GE(box.minZ, (0.5f - c.depth) * kCell) << name;
            EXPECT_LE(box.maxZ, 0.5f * kCell + 0.8f) << name;
            EXPECT_GT(box.maxX - box.minX, 2 * c.halfWidth * kCell - 0.2f) << name;
        }
    }
}

// A joining piece stands on either of its two cells with +x towards the
// other, so it must look the same from both: centred on the joint.
TEST(CityModelsTest, JoiningPiecesAreCentredOnTheirJoint) {
    const struct {
        const char* name;
        float joint;
    } cases[] = {{"treppe.qtz", 0.5f * kCell},
                 {"bordstein.qtz", 0.5f * kCell},
                 {"mauer_pfeiler.qtz", 0.5f * kCell},
                 {"mauer_pfeiler_schraeg.qtz", 0.70710678f * kCell}};
    for (const auto& c : cases) {
        const Box box = boundsOf(c.name);
        EXPECT_NEAR((box.minX + box.maxX) / 2, c.joint, 1e-4f) << c.name;
        EXPECT_NEAR(box.minZ + box.maxZ, 0.0f, 1e-4f) << c.name;
    }
}

#include <gtest/gtest.h>  // GoogleTest

#include <string>  // log lines
#include <vector>  // log lines

#include "LogCapture.h"     // the sample lines
#include "TempDataDir.h"    // the point file
#include "TestModels.h"     // the shapes the rays meet
#include "engine/Engine.h"  // the physics scene
#include "engine/Model.h"   // shapes for the scene
#include "game/Game.h"      // the sampler

namespace {

Matrix translation(float x, float y, float z) {
    Matrix m;
    m.setTranslation(x, y, z);
    return m;
}

// The game's physics scene with a box of ground 4 units high around
// (120, -340) and a house on top of it at (130, -340); gone afterwards.
class HeightSamplerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.physicEngine.init();
        ground.buffers.push_back(boxPart(20.0f, 2.0f, 20.0f));
        house.buffers.push_back(boxPart(1.0f, 3.0f, 1.0f));
        engine.physicEngine.createTriangleMeshActor(&ground, translation(120, 2, -340), Matrix());
        engine.physicEngine.createTriangleMeshActor(&house, translation(130, 7, -340), Matrix());
    }
    void TearDown() override {
        delete engine.physicEngine.sdk;
        engine.physicEngine.sdk = nullptr;
        engine.physicEngine.scene = nullptr;
    }

    Model ground;
    Model house;
};

}  // namespace

TEST_F(HeightSamplerTest, LogsWhereARayStraightDownFirstMeetsAShape) {
    TempDataDir dir;
    ScopedWorkingDir inDir(dir.path());
    dir.writeFile("data/height_sampler.ini",
                  "# name, x, distance along -z\n"
                  "Platz\t120\t340\n"
                  "\n"
                  "Kurz\t120\n"
                  "Haus\t\t130\t340\tignored\n"
                  "Draussen\t700\t900\n"
                  " #Komma\t110,5\t340,9\n"
                  "Text\tzwoelf\t340\n");
    LogCapture log;
    game.heightSampler.init();
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "Initiating Height Sampler",
                  "... Height Sample: Platz\ttx=120.000000,ty=4.000000,tz=-340.000000",
                  // The roof of a house, not the ground under it.
                  "... Height Sample: Haus\ttx=130.000000,ty=10.000000,tz=-340.000000",
                  "... Height Sample: Draussen\ttx=0.000000,ty=0.000000,tz=0.000000",
                  // Only a "#" in the first place makes a comment; numbers end
                  // at a comma, and a word reads as 0, each said once.
                  "... data/height_sampler.ini, line 7: x \"110,5\" has \",5\" after its "
                  "number; it reads as 110",
                  "... data/height_sampler.ini, line 7: the distance \"340,9\" has \",9\" after "
                  "its number; it reads as 340",
                  "... Height Sample:  #Komma\ttx=110.000000,ty=4.000000,tz=-340.000000",
                  "... data/height_sampler.ini, line 8: x \"zwoelf\" is not a number; it reads "
                  "as 0",
                  "... Height Sample: Text\ttx=0.000000,ty=0.000000,tz=0.000000",
              }));
}

TEST_F(HeightSamplerTest, WithoutAFileOnlyTheStartIsLogged) {
    TempDataDir dir;
    ScopedWorkingDir inDir(dir.path());
    LogCapture log;
    game.heightSampler.init();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Initiating Height Sampler",
                                                     "Could not open file: "
                                                     "data/height_sampler.ini (No such file "
                                                     "or directory)"}));
}

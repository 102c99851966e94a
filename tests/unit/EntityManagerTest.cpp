#include <gtest/gtest.h>  // GoogleTest

#include <string>  // names and file contents
#include <vector>  // name lists

#include "LogCapture.h"                // the lines of skipped data
#include "TestWorld.h"                 // a small world to file entities in
#include "engine/Engine.h"             // the line reader
#include "game/Game.h"                 // the entity manager and the terrain
#include "game/entities/NPCEntity.h"   // characters of the file

namespace {

// The game's entity manager reading entity files of a test world whose
// terrain is arranged (without physics), so that entities are filed.
class EntityManagerTest : public ::testing::Test {
protected:
    void SetUp() override { world.arrangeTerrain(); }

    // Reads the text as "data/entities.ini".
    void readEntities(const std::string& text) {
        world.dir.writeFile("data/entities.ini", text);
        manager.readEntities(engine.ioUtility.readLines("data/entities.ini"));
    }

    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : manager.entities) {
            all.push_back(entry.first);
        }
        return all;
    }

    Vector3 positionOf(const std::string& name) {
        BaseEntity* entity = manager.getEntity(name);
        EXPECT_NE(entity, nullptr) << name;
        return entity == nullptr ? Vector3(0, 0, 0) : entity->getPosition();
    }

    TestWorld world;
    EntityManager& manager = game.entityManager;
};

// A "[BASE]" line of the box model without physics or image at (x, z).
std::string baseLine(const std::string& name, int x, int z) {
    return name + "\tbox.qtz\tNONE\ttx=" + std::to_string(x) + ",tz=" + std::to_string(z) +
           "\tsc=1\t-\n";
}

}  // namespace

TEST_F(EntityManagerTest, NamesAreMadeUniqueInFileOrder) {
    readEntities("[BASE]\n" + baseLine("Lamp", 10, -10) + baseLine("Lamp", 11, -10) +
                 baseLine("Lamp", 12, -10) + baseLine("X", 5, -5) + baseLine("Y", 5, -6) +
                 baseLine("Lamp_1x", 13, -10));
    EXPECT_EQ(names(), (std::vector<std::string>{"Entity", "Entity_1", "Lamp", "Lamp_1",
                                                 "Lamp_1x", "Lamp_2"}));
    for (const std::string& name : names()) {
        EXPECT_EQ(manager.getEntity(name)->getName(), name);
    }
    EXPECT_EQ(manager.uniqueName("Lamp"), "Lamp_3");
    EXPECT_EQ(manager.uniqueName("Lamp"), "Lamp_3");  // asking registers nothing
    EXPECT_EQ(manager.uniqueName(""), "Entity_2");
    // A suffixed name taken out of turn is passed over.
    manager.entities["Lamp_4"] = manager.getEntity("Lamp");
    readEntities("[BASE]\n" + baseLine("Lamp", 14, -10) + baseLine("Lamp", 15, -10));
    EXPECT_NE(manager.getEntity("Lamp_3"), nullptr);
    EXPECT_NE(manager.getEntity("Lamp_5"), nullptr);
    EXPECT_EQ(manager.getEntity("Nobody"), nullptr);
    EXPECT_EQ(manager.getEntity("Prince"), nullptr);
    // A long name is suffixed whole, however long it is.
    const std::string longName(80, 'n');
    readEntities("[BASE]\n" + baseLine(longName, 1, -1) + baseLine(longName, 1, -1));
    EXPECT_NE(manager.getEntity(longName + "_1"), nullptr);
}

TEST_F(EntityManagerTest, EntitiesArePlacedFiledAndUpdatedByClass) {
    readEntities("[BASE]\n" + baseLine("Bench", 21, -41) +
                 "[NPCS]\n"
                 "Walker\tbox.qtz\tbox.qtz\ttx=30,ty=3,tz=-30\t-\tRANDOM\n"
                 "Guard\tbox.qtz\tbox.qtz\ttx=31,ty=3,tz=-30\t-\tSTATIC\n");
    const Vector3 bench = positionOf("Bench");
    EXPECT_FLOAT_EQ(bench.x, 21);
    EXPECT_FLOAT_EQ(bench.z, -41);
    // Without a physics scene a character keeps its placement, raised.
    EXPECT_FLOAT_EQ(positionOf("Walker").y, 3.5f);
    auto* walker = static_cast<NPCEntity*>(manager.getEntity("Walker"));
    EXPECT_EQ(walker->getMode(), "RANDOM");
    EXPECT_EQ(walker->getBodyModel(), engine.modelManager.getModel("box.qtz"));
    EXPECT_FALSE(walker->isInteractable());
    // Scenery without an image is never updated; characters are.
    EXPECT_EQ(manager.updateList, (std::vector<std::string>{"Walker", "Guard"}));
    EXPECT_EQ(TestWorld::leavesHolding("Bench"), std::vector<std::string>{"5,10"});
    EXPECT_EQ(TestWorld::leavesHolding("Walker"), std::vector<std::string>{"7,7"});
    manager.updateAll();  // no actors: nothing moves, nothing fails
    EXPECT_FLOAT_EQ(positionOf("Walker").x, 30);
}

TEST_F(EntityManagerTest, SectionsAreWholeLinesAndUnreadableLinesAreSkipped) {
    LogCapture log;
    readEntities(baseLine("Early", 1, -1) +
                 "[Door]\n" + baseLine("Lower", 1, -1) +
                 "[DOOR]\tcomment\n" + baseLine("Commented", 1, -1) +
                 "[BASE]\n"
                 "\n"
                 "Alone\n"
                 "Short\tbox.qtz\tNONE\ttx=1\n" +
                 baseLine("Kept", 1, -1) +
                 "[NPCS]\n"
                 "Tiny\tbox.qtz\tbox.qtz\ttx=1\t-\n");
    EXPECT_EQ(names(), std::vector<std::string>{"Kept"});
    EXPECT_EQ(log.count("... data/entities.ini, line 9: [BASE] needs 6 columns, the line has 4; "
                        "skipped"),
              1);
    EXPECT_EQ(log.count("... data/entities.ini, line 12: [NPCS] needs 6 columns, the line has 5; "
                        "skipped"),
              1);
}

TEST_F(EntityManagerTest, UnknownSectionsAndUnreadablePlacementsGetOneLineEach) {
    LogCapture log;
    readEntities("[Door]\n" + baseLine("Lower", 1, -1) +
                 "[NOT_A_CLASS]\n"
                 "[BASE]\n"
                 "Lost\tbox.qtz\tNONE\ttx=nan,tz=-3\tsc=1\t-\n"
                 "Far\tbox.qtz\tNONE\ttx=5,ty=1e39,tz=-6\tsc=1\t-\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"Far", "Lost"}));
    EXPECT_EQ(log.count("... data/entities.ini, line 1: unknown section [Door]; only model group "
                        "lines below it place anything"),
              1);
    EXPECT_EQ(log.count("... data/entities.ini, line 3: unknown section [NOT_A_CLASS]"), 1);
    EXPECT_EQ(log.count("... data/entities.ini, line 5: tx=nan in \"tx=nan,tz=-3\" is not a "
                        "number; it reads as 0"),
              1);
    EXPECT_EQ(log.count("... data/entities.ini, line 6: ty=1e39 in \"tx=5,ty=1e39,tz=-6\" is "
                        "beyond the range of numbers; it reads as 0"),
              1);
    EXPECT_EQ(log.count("... data/entities.ini"), 4) << "the known section is not named";
    const Vector3 lost = positionOf("Lost");
    EXPECT_EQ(lost.x, 0.0f);
    EXPECT_EQ(lost.z, -3.0f);
    EXPECT_EQ(positionOf("Far").y, 0.0f);
}

// "tx=4O0" moved a bench in silence: it still reads as 4, now with a line
// naming the file, the line and the text; so does a scale beyond any world.
TEST_F(EntityManagerTest, PlacementsWithTextInTheirNumbersAreNamedAndKeepTheirValue) {
    LogCapture log;
    readEntities("[BASE]\n"
                 "Bench\tbox.qtz\tNONE\ttx=4O0,tz=-3\tsc=1\t-\n"
                 "Giant\tbox.qtz\tNONE\ttx=5,tz=-6\tsc=1e25\t-\n");
    EXPECT_EQ(positionOf("Bench").x, 4.0f);
    EXPECT_EQ(positionOf("Bench").z, -3.0f);
    EXPECT_EQ(log.startingWith("... data/entities.ini"),
              (std::vector<std::string>{
                  "... data/entities.ini, line 2: tx=4O0 in \"tx=4O0,tz=-3\" has \"O0\" after its "
                  "number; it reads as 4",
                  "... data/entities.ini, line 3: sc=1e25 in \"sc=1e25\" lies beyond 100000, "
                  "larger than any world; it is taken as written",
              }));
}

TEST_F(EntityManagerTest, ModelGroupLinesPlaceStaticsOrOneCharacter) {
    world.dir.writeFile("data/modelGroups/trees.mgf",
                        "[ITEM]\nMinPos\t3\nMaxPos\t3\nPosition\ttx=1\nPosition\ttx=2\n"
                        "Position\ttz=-1\nModel\tbox.qtz\nPhysType\tMESH\n");
    world.dir.writeFile("data/modelGroups/pair.mgf",
                        "[ITEM]\nPosition\ttx=0\nModel\tbox.qtz\n"
                        "[ITEM]\nPosition\ttx=0\nModel\tbody.qtz\nModel\tbody.qtz\n");
    world.dir.writeFile("data/modelGroups/single.mgf", "[ITEM]\nPosition\ttx=0\nModel\tbox.qtz\n");
    world.dir.writeFile("data/models/body.qtz", world.dir.readFile("data/models/box.qtz"));
    LogCapture log;
    readEntities("Grove\ttrees.mgf\tNONE\ttx=40,tz=-20\tunused\t-\n"
                 "[NPCS]\n"
                 "Pair\tpair.mgf\tunused\ttx=20,ty=2,tz=-20\t-\tSCHWARM\n"
                 "Lonely\tsingle.mgf\tunused\ttx=20,tz=-20\t-\tSCHWARM\n"
                 "Cut\ttrees.mgf\tNONE\ttx=1\n");
    // Before any section, a group still places its statics, none updated
    // and, with "NONE", none with physics.
    const Vector3 first = positionOf("Grove");
    EXPECT_FLOAT_EQ(first.x, 41);
    EXPECT_FLOAT_EQ(positionOf("Grove_1").x, 42);
    EXPECT_FLOAT_EQ(positionOf("Grove_2").z, -21);
    for (const char* name : {"Grove", "Grove_1", "Grove_2"}) {
        EXPECT_EQ(manager.getEntity(name)->getActor(), nullptr) << name;
    }
    // In "[NPCS]" the group's first two items give the two models; the
    // placement is raised by half a unit twice.
    auto* pair = static_cast<NPCEntity*>(manager.getEntity("Pair"));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->getModel(), engine.modelManager.getModel("box.qtz"));
    EXPECT_EQ(pair->getBodyModel(), engine.modelManager.getModel("body.qtz"));
    EXPECT_FLOAT_EQ(pair->getPosition().y, 3.0f);
    EXPECT_EQ(pair->getMode(), "SCHWARM");
    EXPECT_EQ(manager.updateList, std::vector<std::string>{"Pair"});
    EXPECT_EQ(manager.getEntity("Lonely"), nullptr);
    EXPECT_EQ(manager.getEntity("Cut"), nullptr);
    EXPECT_EQ(log.count("... data/entities.ini, line 4: model group single.mgf gives 1 models, an "
                        "NPC needs 2; skipped"),
              1);
    EXPECT_EQ(log.count("... data/entities.ini, line 5: a model group line needs 6 columns, the "
                        "line has 4; skipped"),
              1);
}

TEST_F(EntityManagerTest, MissingFilesLeaveAnEmptyWorld) {
    LogCapture log;
    manager.init();
    EXPECT_TRUE(manager.entities.empty());
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "Initiating Entities",
                  "Could not open file: data/entities.ini (No such file or directory)",
                  "Could not open file: data/models.ini (No such file or directory)",
                  "... data/city.png cannot be read (No such file or directory): no city is "
                  "built"}));
}

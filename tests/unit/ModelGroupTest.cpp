#include <gtest/gtest.h>  // GoogleTest

#include <string>  // file contents
#include <vector>  // the placed models

#include "LogCapture.h"                // load and limit lines
#include "TempDataDir.h"               // a data folder with group files
#include "engine/ModelGroupManager.h"  // the manager under test
#include "engine/RandomGenerator.h"    // the shared draws

namespace {

// The first draws of the process-wide sequence, as a fresh process makes them.
const int kFirstDraws[] = {41,    18467, 6334,  26500, 19169, 15724,
                           11478, 29358, 26962, 24464, 5705,  28145};

// A group manager of its own on a temporary data folder, with the random
// sequence started afresh.
class ModelGroupTest : public ::testing::Test {
protected:
    ModelGroupTest() : inDir(dir.path()) { RandomGenerator::reset(); }

    void writeGroup(const std::string& name, const std::string& content) {
        dir.writeFile("data/modelGroups/" + name, content);
    }

    // The x translation of each placed model, which the files use as the
    // position's number.
    static std::vector<float> positionsOf(const std::vector<ModelListItem>& list) {
        std::vector<float> xs;
        for (const ModelListItem& item : list) {
            xs.push_back(item.matrix.getTranslation().x);
        }
        return xs;
    }

    static std::string positions(int count) {
        std::string lines;
        for (int k = 0; k < count; ++k) {
            lines += "Position\ttx=" + std::to_string(k) + "\n";
        }
        return lines;
    }

    ModelGroupManager groups;
    TempDataDir dir;
    ScopedWorkingDir inDir;
};

}  // namespace

TEST(RandomGeneratorTest, StartsAtStateOneAndRepeatsAfterReset) {
    RandomGenerator::reset();
    for (int expected : kFirstDraws) {
        EXPECT_EQ(RandomGenerator::next(), expected);
    }
    RandomGenerator::reset();
    EXPECT_EQ(RandomGenerator::next(), kFirstDraws[0]);
}

TEST_F(ModelGroupTest, ItemWithoutCountsPlacesOneModelWithDefaults) {
    writeGroup("three.mgf", "[ITEM]\n" + positions(3) + "Model\ta.qtz\nModel\tb.qtz\nModel\tc.qtz\n");
    // Two count draws, then 6334 % 3 picks position 1, 26500 % 3 picks
    // model 1 and 19169 % 1 the one candidate.
    const std::vector<ModelListItem> list = groups.getModelList("three.mgf");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(positionsOf(list), std::vector<float>{1});
    EXPECT_EQ(list[0].model, "b.qtz");
    EXPECT_EQ(list[0].physType, "CONVEX");
    EXPECT_EQ(RandomGenerator::next(), kFirstDraws[5]);
}

TEST_F(ModelGroupTest, DrawsFollowTheCountsAndTheShuffleRule) {
    const struct {
        const char* name;
        std::string content;
        std::vector<float> positions;
        int nextDraw;  // the draw after the request: how many it made
    } cases[] = {
        // Counts of 0: only the two count draws.
        {"zero.mgf", "[ITEM]\nMinPos\t0\nMaxPos\t0\n" + positions(2) + "Model\tm\n", {},
         kFirstDraws[2]},
        // Three of three and three of four: file order, no shuffle; two
        // count draws, one model draw and one draw per position.
        {"all.mgf", "[ITEM]\nMinPos\t3\nMaxPos\t3\n" + positions(3) + "Model\tm\n", {0, 1, 2},
         kFirstDraws[6]},
        {"first.mgf", "[ITEM]\nMinPos\t3\nMaxPos\t3\n" + positions(4) + "Model\tm\n", {0, 1, 2},
         kFirstDraws[6]},
        // Two of five: 200 chained swaps, then the first two entries.
        {"shuffled.mgf", "[ITEM]\nMinPos\t2\nMaxPos\t2\n" + positions(5) + "Model\tm\n", {2, 0},
         5249},
        // A value with a third field counts; a key alone is skipped.
        {"seven.mgf", "[ITEM]\nMinPos\t7\tignored\nMaxPos\nMaxPos\t7\n" + positions(7) +
                          "Model\tm\n",
         {0, 1, 2, 3, 4, 5, 6}, kFirstDraws[10]},
    };
    for (const auto& c : cases) {
        RandomGenerator::reset();
        writeGroup(c.name, c.content);
        const std::vector<ModelListItem> list = groups.getModelList(c.name);
        EXPECT_EQ(positionsOf(list), c.positions) << c.name;
        EXPECT_EQ(RandomGenerator::next(), c.nextDraw) << c.name;
    }
}

TEST_F(ModelGroupTest, ModelsAreShuffledLikePositionsAndDrawnWithRepetition) {
    std::string models;
    for (const char* model : {"m0", "m1", "m2", "m3", "m4", "m5"}) {
        models += std::string("Model\t") + model + "\n";
    }
    writeGroup("models.mgf", "[ITEM]\nMinModel\t2\nMaxModel\t2\n" + positions(1) + models);
    // 200 swaps leave the candidates {2, 4, ...}; the position's draw picks
    // the second of the two.
    const std::vector<ModelListItem> list = groups.getModelList("models.mgf");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].model, "m4");
    EXPECT_EQ(RandomGenerator::next(), 20600);
}

TEST_F(ModelGroupTest, KeysBelongToTheirOwnItemAndTheLastValueWins) {
    writeGroup("kinds.mgf",
               "[ITEM]\nPhysType\tMESH\nPhysType\tNONE\nPosition\ttx=5\nModel\thouse\n"
               "\n"
               "[ITEM]\nposition\ttx=99\nPosition\ttx=6\nModel\ttree\n"
               "[ITEM] \nPosition\ttx=7\nmodel\tbush\n#\n# comment\tline\n");
    const std::vector<ModelListItem> list = groups.getModelList("kinds.mgf");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].model, "house");
    EXPECT_EQ(list[0].physType, "NONE");
    EXPECT_EQ(list[1].model, "tree");
    EXPECT_EQ(list[1].physType, "CONVEX");
    // "[ITEM] " opened nothing: its position joined the second item, which
    // now has two candidates for its one placement.
    EXPECT_EQ(groups.groups["kinds.mgf"]->items.size(), 2u);
    EXPECT_EQ(groups.groups["kinds.mgf"]->items[1].positions.size(), 2u);
}

TEST_F(ModelGroupTest, LoadedOnceAndDrawnAfreshOnEveryRequest) {
    writeGroup("again.mgf", "[ITEM]\nMinPos\t1\nMaxPos\t3\n" + positions(3) + "Model\tm\n");
    LogCapture log;
    std::vector<std::vector<float>> drawings;
    for (int k = 0; k < 2; ++k) {
        drawings.push_back(positionsOf(groups.getModelList("again.mgf")));
    }
    EXPECT_EQ(log.lines(), std::vector<std::string>{"...... Loading Model Group: again.mgf"});
    EXPECT_TRUE(groups.isLoaded("again.mgf"));
    EXPECT_FALSE(groups.isLoaded("other.mgf"));
    // 1 + 41 % 3 gives three positions, all of them in file order; the
    // second request starts at the seventh draw: 1 + 11478 % 3 is one
    // position, drawn as 26962 % 3.
    EXPECT_EQ(drawings[0], (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(drawings[1], (std::vector<float>{1}));
}

TEST_F(ModelGroupTest, FilesOutsideTheLimitsNeverReadPastTheirLists) {
    const struct {
        const char* name;
        std::string content;
        size_t placed;
        const char* logLine;  // the one line that loading writes
    } cases[] = {
        {"early.mgf", "Position\ttx=1\n[ITEM]\nPosition\ttx=2\nModel\tm\n", 1,
         "... Model group early.mgf, line 1: key before the first [ITEM] is ignored"},
        {"manypos.mgf", "[ITEM]\nMinPos\t3\nMaxPos\t3\n" + positions(2) + "Model\tm\n", 2,
         "... Model group manypos.mgf, item 1: MaxPos 3 is above the 2 positions listed; at most "
         "2 are placed"},
        {"manymodels.mgf", "[ITEM]\nMinModel\t4\nMaxModel\t4\n" + positions(1) + "Model\tm\n",
         1,
         "... Model group manymodels.mgf, item 1: MaxModel 4 is above the 1 models listed; at "
         "most 1 are used"},
        {"nomodels.mgf", "[ITEM]\n" + positions(2), 0,
         "... Model group nomodels.mgf, item 1: no Model listed; the item places nothing"},
        {"nopos.mgf", "[ITEM]\nModel\tm\n", 0,
         "... Model group nopos.mgf, item 1: no Position listed; the item places nothing"},
        {"backwards.mgf", "[ITEM]\nMinPos\t2\nMaxPos\t1\n" + positions(2) + "Model\tm\n", 0,
         "... Model group backwards.mgf, item 1: a count range runs backwards; the item places "
         "nothing"},
        {"missing.mgf", "", 0,
         "Could not open file: data/modelGroups/missing.mgf (No such file or directory)"},
        {"negative.mgf", "[ITEM]\nMinPos\t-2\nMaxPos\t0\n" + positions(2) + "Model\tm\n", 0,
         "... data/modelGroups/negative.mgf, line 2: MinPos -2 is negative; a drawing below 1 "
         "places nothing"},
        {"counttext.mgf", "[ITEM]\nMinPos\t2x\nMaxPos\t2\n" + positions(2) + "Model\tm\n", 2,
         "... data/modelGroups/counttext.mgf, line 2: MinPos \"2x\" has \"x\" after its whole "
         "number; it reads as 2"},
        {"nanpos.mgf", "[ITEM]\nPosition\ttx=nan\nModel\tm\n", 1,
         "... data/modelGroups/nanpos.mgf, line 2: tx=nan in \"tx=nan\" is not a number; it "
         "reads as 0"},
        {"../escape.mgf", "[ITEM]\n" + positions(1) + "Model\tm\n", 0,
         "... Refused the name ../escape.mgf: it leaves data/modelGroups/"},
    };
    for (const auto& c : cases) {
        if (!c.content.empty()) {
            writeGroup(c.name, c.content);
        }
        LogCapture log;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(groups.getModelList(c.name).size(), c.placed) << c.name;
        }
        EXPECT_EQ(log.lines(), (std::vector<std::string>{
                                   std::string("...... Loading Model Group: ") + c.name,
                                   c.logLine}));
    }
}

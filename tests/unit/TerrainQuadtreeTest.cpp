#include <gtest/gtest.h>  // GoogleTest

#include <string>  // names
#include <vector>  // name lists

#include "TestModels.h"                // a second model
#include "TestWorld.h"                 // a small flat world
#include "engine/Engine.h"             // models, frustum, timer, queue
#include "game/Game.h"                 // terrain, entities, player
#include "game/entities/BaseEntity.h"  // filed entities
#include "game/entities/NPCEntity.h"   // an entity that moves

namespace {

// The game's terrain arranged over the test world's tiles; frustum culling
// off unless a test aims the frustum, the render queue empty.
class TerrainQuadtreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        tiles = world.arrangeTerrain();
        engine.frustum.disableCulling();
        engine.renderer.clearQueue();
    }
    void TearDown() override {
        engine.frustum.enableCulling();
        engine.renderer.clearQueue();
    }

    // A registered entity (a box without physics unless told) standing
    // at (x, z).
    BaseEntity* place(const std::string& name, float x, float z,
                      BaseEntity* entity = new BaseEntity(),
                      const std::string& modelName = "box.qtz") {
        entity->setName(name);
        entity->setModel(modelName);
        moveTo(entity, x, z);
        game.entityManager.entities[name] = entity;
        game.terrain.addEntity(name, x, z);
        return entity;
    }

    static void moveTo(BaseEntity* entity, float x, float z) {
        Matrix at;
        at.setTranslation(x, TestWorld::kGroundHeight + 0.5f, z);
        entity->setWorldMatrix(at);
    }

    static int parity() { return engine.timer.getFrameParity(); }

    TestWorld world;
    std::vector<std::string> tiles;
};

}  // namespace

TEST(TerrainLayoutTest, ChildIndicesHalveRowsAndColumnsPerLevel) {
    const struct {
        int tx, tz;
        int path[4];
    } cases[] = {
        {0, 0, {0, 0, 0, 0}},   {15, 15, {3, 3, 3, 3}}, {8, 0, {1, 0, 0, 0}},
        {0, 8, {2, 0, 0, 0}},   {7, 7, {0, 3, 3, 3}},   {5, 10, {2, 1, 2, 1}},
        {12, 3, {1, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        for (int level = 1; level <= 4; ++level) {
            EXPECT_EQ(Terrain::childIndex(c.tx, c.tz, level), c.path[level - 1])
                << "tile " << c.tx << "," << c.tz << " level " << level;
        }
    }
}

TEST_F(TerrainQuadtreeTest, FourLevelsWithOneTilePerLeaf) {
    ASSERT_EQ(game.terrain.cells.size(), 4u);
    int inner = 0;
    std::vector<int> seen(256, 0);
    for (const TerrainCell& top : game.terrain.cells) {
        ASSERT_EQ(top.children.size(), 4u);
        for (const TerrainCell& second : top.children) {
            ASSERT_EQ(second.children.size(), 4u);
            for (const TerrainCell& third : second.children) {
                ASSERT_EQ(third.children.size(), 4u);
                inner += 1;
                for (const TerrainCell& leaf : third.children) {
                    EXPECT_TRUE(leaf.children.empty());
                    ASSERT_GE(leaf.index, 0);
                    seen[leaf.index] += 1;
                }
            }
        }
        EXPECT_EQ(top.index, -1);
        EXPECT_EQ(top.model, nullptr);
    }
    EXPECT_EQ(inner, 64);
    EXPECT_EQ(seen, std::vector<int>(256, 1));
    // Tile n is the n-th name, at column n % 16 and row n / 16.
    TerrainCell& leaf = TestWorld::leaf(5, 10);
    EXPECT_EQ(leaf.index, 165);
    EXPECT_EQ(leaf.model, engine.modelManager.getModel("terrain_05_10"));
}

TEST_F(TerrainQuadtreeTest, LeafBoxesAreTheirTilesAndInnerBoxesReachTheOrigin) {
    const BoundingVolume& leaf = TestWorld::leaf(5, 10).bounds;
    EXPECT_FLOAT_EQ(leaf.min.x, 20);
    EXPECT_FLOAT_EQ(leaf.max.x, 24);
    EXPECT_FLOAT_EQ(leaf.min.z, -44);
    EXPECT_FLOAT_EQ(leaf.max.z, -40);
    EXPECT_FLOAT_EQ(leaf.min.y, 2);
    // The top cell of the far quarter (x from 32, z down from -32) grows
    // from the all-zero box, so it reaches the origin.
    const BoundingVolume& far = game.terrain.cells[3].bounds;
    EXPECT_FLOAT_EQ(far.min.x, 0);
    EXPECT_FLOAT_EQ(far.max.x, 64);
    EXPECT_FLOAT_EQ(far.max.z, 0);
    EXPECT_FLOAT_EQ(far.min.z, -64);
    EXPECT_FLOAT_EQ(far.min.y, 0);
}

TEST_F(TerrainQuadtreeTest, PointsAreFiledHalfOpenInTheLeafUnderThem) {
    const struct {
        const char* name;
        float x, z;
        std::vector<std::string> leaves;
    } cases[] = {
        {"inside", 21, -41, {"5,10"}},
        {"westEdge", 4, -1, {"1,0"}},    // shared edge: the larger x
        {"southEdge", 1, -4, {"0,0"}},   // shared edge: the larger z
        {"lastColumn", 64, -10, {}},     // the largest x edge
        {"nearEdge", 10, 0, {}},         // z = 0, the largest z edge
        {"justIn", 10, -0.001f, {"2,0"}},
        {"outside", -3, -10, {}},
    };
    for (const auto& c : cases) {
        place(c.name, c.x, c.z);
        EXPECT_EQ(TestWorld::leavesHolding(c.name), c.leaves) << c.name;
    }
    // New names wait in the incoming list of the frame's parity.
    const TerrainCell& leaf = TestWorld::leaf(5, 10);
    EXPECT_EQ(parity() == 0 ? leaf.incomingEven : leaf.incomingOdd,
              std::vector<std::string>{"inside"});
}

TEST_F(TerrainQuadtreeTest, NamesAreTakenOverInAFrameOfTheOtherParity) {
    place("b", 21, -41);
    place("a", 21.5f, -41);
    TerrainCell& leaf = TestWorld::leaf(5, 10);
    game.terrain.update();
    EXPECT_TRUE(leaf.entities.empty());  // same frame: not yet
    engine.timer.update();
    game.terrain.update();
    // Taken from the back of the incoming list, so in reverse order.
    EXPECT_EQ(leaf.entities, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(leaf.incomingEven.empty());
    EXPECT_TRUE(leaf.incomingOdd.empty());
}

TEST_F(TerrainQuadtreeTest, EntitiesThatMovedAreRefiledOrDropped) {
    BaseEntity* walker = place("walker", 21, -41);
    BaseEntity* leaver = place("leaver", 22, -41);
    BaseEntity* stayer = place("stayer", 23, -41);
    engine.timer.update();
    game.terrain.update();
    moveTo(walker, 25, -41);   // into the next tile along x
    moveTo(leaver, 70, -41);   // off the terrain
    moveTo(stayer, 23.9f, -40.1f);
    engine.timer.update();
    game.terrain.update();
    EXPECT_EQ(TestWorld::leavesHolding("walker"), std::vector<std::string>{"6,10"});
    EXPECT_TRUE(TestWorld::leavesHolding("leaver").empty());
    EXPECT_EQ(TestWorld::leaf(5, 10).entities, std::vector<std::string>{"stayer"});
    // Coming back does not bring a dropped entity into the tree again.
    moveTo(leaver, 22, -41);
    engine.timer.update();
    game.terrain.update();
    EXPECT_TRUE(TestWorld::leavesHolding("leaver").empty());
}

TEST_F(TerrainQuadtreeTest, RenderQueuesEveryVisibleTileAndTheEntitiesFiledThere) {
    BaseEntity* box = place("box", 21, -41);
    Matrix player;
    player.setTranslation(3, 4, 0);
    game.prince.setWorldMatrix(player);  // raised to (3, 4.5, 0)
    // Transparent tiles keep their distances in the queue.
    for (const std::string& name : tiles) {
        engine.modelManager.getModel(name)->transparent = true;
    }
    game.terrain.update();
    for (TerrainCell& cell : game.terrain.cells) {
        cell.render();
    }
    for (const std::string& name : tiles) {
        engine.modelManager.getModel(name)->transparent = false;
    }
    ASSERT_EQ(engine.renderer.alphaQueue.size(), 256u);
    for (const auto& item : engine.renderer.alphaQueue) {
        EXPECT_FLOAT_EQ(item.distance, Vector3(3, 4.5f, 0).length());
    }
    // The entity is drawn from its incoming list already.
    EXPECT_EQ(engine.renderer.modelQueue[box->getModel()].instances.size(), 1u);
    EXPECT_EQ(engine.renderer.getInstanceCount(), 257);
}

TEST_F(TerrainQuadtreeTest, CulledCellsDrawAndRefileNothingBelowThem) {
    place("near", 2, -2);
    BaseEntity* far = place("far", 62, -62);
    engine.timer.update();
    game.terrain.update();
    // Looking from above the near corner away from the terrain: the far
    // quarter's cells, more than 50 units beyond their spheres, are culled.
    engine.frustum.enableCulling();
    engine.frustum.setPerspective(45.0f, 1.0f, 0.1f, 30.0f);
    engine.frustum.setCamera(Vector3(0, 10, 0), Vector3(-1, 10, 1), Vector3(0, 1, 0));
    moveTo(far, 58, -62);  // into the next tile, unseen
    engine.timer.update();
    game.terrain.update();
    for (TerrainCell& cell : game.terrain.cells) {
        cell.render();
    }
    EXPECT_EQ(TestWorld::leaf(15, 15).entities, std::vector<std::string>{"far"});
    EXPECT_EQ(engine.renderer.modelQueue[far->getModel()].instances.size(), 0u);
    EXPECT_EQ(engine.renderer.modelQueue[TestWorld::leaf(15, 15).model].instances.size(), 0u);
    EXPECT_EQ(engine.renderer.modelQueue[TestWorld::leaf(0, 0).model].instances.size(), 1u);
    EXPECT_LT(engine.renderer.getInstanceCount(), 256);
    EXPECT_EQ(TestWorld::leaf(0, 0).entities, std::vector<std::string>{"near"});
}

// Scenery that never moves is drawn through its leaf's merged model, which
// is queued only while its own bounds are in view; what moves or is
// transparent stays filed and drawn one by one.
TEST_F(TerrainQuadtreeTest, FixedSceneryIsMergedPerLeafAndCulledByItsOwnBounds) {
    world.dir.writeFile("data/models/pane.qtz", boxModelFile(0.5f, 0.5f, 0.05f));
    place("first", 21, -41);
    place("second", 22.5f, -42.5f);
    place("walker", 21.5f, -41.5f, new NPCEntity());
    place("pane", 22, -41, new BaseEntity(), "pane.qtz")->getModel()->transparent = true;
    place("elsewhere", 2, -2);
    game.terrain.mergeScenery();

    TerrainCell& leaf = TestWorld::leaf(5, 10);
    ASSERT_EQ(leaf.scenery.size(), 1u);
    EXPECT_EQ(leaf.scenery[0]->buffers[0].vertexCount, 2 * boxPart(0.5f, 0.5f, 0.5f).vertexCount);
    EXPECT_EQ(TestWorld::leavesHolding("first"), std::vector<std::string>{});
    EXPECT_EQ(TestWorld::leavesHolding("walker"), std::vector<std::string>{"5,10"});
    EXPECT_EQ(TestWorld::leavesHolding("pane"), std::vector<std::string>{"5,10"});
    EXPECT_EQ(TestWorld::leaf(0, 0).scenery.size(), 1u);
    EXPECT_NE(game.entityManager.getEntity("first"), nullptr) << "the entity stays registered";

    const auto queuedWith = [&leaf](const Vector3& eye, const Vector3& lookAt) {
        engine.renderer.clearQueue();
        engine.frustum.setCamera(eye, lookAt, Vector3(0, 1, 0));
        leaf.render();
        return engine.renderer.modelQueue[leaf.scenery[0]].instances.size();
    };
    engine.frustum.enableCulling();
    engine.frustum.setPerspective(45.0f, 1.0f, 0.1f, 100.0f);
    const Vector3 eye(22, 5, -30);
    EXPECT_EQ(queuedWith(eye, Vector3(22, 2, -42)), 1u) << "looking at the pieces";
    EXPECT_EQ(engine.renderer.modelQueue[leaf.model].instances.size(), 1u);
    EXPECT_EQ(engine.renderer.modelQueue[leaf.scenery[0]].instances[0].getTranslation().length(),
              0.0f)
        << "placed in the world already";
    EXPECT_EQ(engine.renderer.getInstanceCount(), 4) << "tile, scenery, walker, pane";
    // Turned away: the leaf, with its margin, is still in view, the pieces
    // are not.
    EXPECT_EQ(queuedWith(eye, Vector3(22, 5, 0)), 0u);
    EXPECT_EQ(engine.renderer.modelQueue[leaf.model].instances.size(), 1u);
    engine.frustum.disableCulling();
    EXPECT_EQ(queuedWith(eye, Vector3(22, 5, 0)), 1u) << "culling off";
}

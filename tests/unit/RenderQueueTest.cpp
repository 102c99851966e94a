/*
 * Checks how the renderer files the instances it is given: an opaque one goes to the end of its
 * model's entry in modelQueue, and a transparent one goes into alphaQueue, sorted farthest first
 * by the distance passed with it. Each test registers its models before adding their instances.
 * clearQueue empties both queues but keeps the entries, setAsideInstances keeps only what a test
 * chooses until restoreQueue, and opaqueBatches orders the opaque models for a pass and a view.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <utility>  // batches paired with their instances
#include <vector>   // expected orders

#include "engine/Model.h"     // queued models
#include "engine/Renderer.h"  // the queue

namespace {

// A placement moved along x alone, so the tests can tell instances apart by m[12], where the x of
// the move is read back.
Matrix at(float x) {
    Matrix matrix;
    matrix.setTranslation(x, 0, 0);
    return matrix;
}

}  // namespace

TEST(RenderQueueTest, OpaqueInstancesStayWithTheirModelInOrder) {
    Renderer renderer;
    Model house;
    Model tree;
    renderer.registerModel(&house);
    renderer.registerModel(&tree);
    renderer.addInstance(&house, at(1), 50);
    renderer.addInstance(&tree, at(2), 10);
    // The distances 50, 10 and 5 play no part for opaque models: the house keeps x 1 before x 3,
    // the order they were added.
    renderer.addInstance(&house, at(3), 5);
    EXPECT_EQ(renderer.getInstanceCount(), 3);
    EXPECT_TRUE(renderer.alphaQueue.empty());
    const std::vector<Matrix>& houses = renderer.modelQueue[&house].instances;
    ASSERT_EQ(houses.size(), 2u);
    EXPECT_FLOAT_EQ(houses[0].m[12], 1);
    EXPECT_FLOAT_EQ(houses[1].m[12], 3);
    EXPECT_EQ(renderer.modelQueue[&tree].instances.size(), 1u);
}

TEST(RenderQueueTest, TransparentInstancesAreSortedFarthestFirst) {
    Renderer renderer;
    Model glass;
    glass.transparent = true;
    renderer.registerModel(&glass);
    // x tells the instances apart: distances 5, 10, 7, then a second 7.
    renderer.addInstance(&glass, at(1), 5);
    renderer.addInstance(&glass, at(2), 10);
    renderer.addInstance(&glass, at(3), 7);
    renderer.addInstance(&glass, at(4), 7);
    EXPECT_EQ(renderer.getInstanceCount(), 4);
    // A transparent model's instances go to alphaQueue alone, leaving its own entry empty.
    EXPECT_TRUE(renderer.modelQueue[&glass].instances.empty());
    std::vector<float> order;
    for (const AlphaModelBufferItem& item : renderer.alphaQueue) {
        EXPECT_EQ(item.model, &glass);
        order.push_back(item.transform.m[12]);
    }
    // By distance 10, 7, 7, 5 the order is x 2, 4, 3, 1; of the two at 7, the one added later, x
    // 4, comes first.
    EXPECT_EQ(order, (std::vector<float>{2, 4, 3, 1}));
}

TEST(RenderQueueTest, ClearingKeepsTheRegisteredModels) {
    Renderer renderer;
    Model solid;
    Model glass;
    glass.transparent = true;
    renderer.registerModel(&solid);
    renderer.registerModel(&glass);
    renderer.addInstance(&solid, at(1), 1);
    renderer.addInstance(&glass, at(2), 1);
    renderer.clearQueue();
    EXPECT_EQ(renderer.getInstanceCount(), 0);
    EXPECT_TRUE(renderer.alphaQueue.empty());
    // Both registered entries survive the clear, each still naming its model.
    ASSERT_EQ(renderer.modelQueue.size(), 2u);
    EXPECT_EQ(renderer.modelQueue[&solid].model, &solid);
    EXPECT_TRUE(renderer.modelQueue[&solid].instances.empty());

    renderer.addInstance(&solid, at(1), 1);
    renderer.registerModel(&solid);  // registering again starts the entry afresh
    EXPECT_TRUE(renderer.modelQueue[&solid].instances.empty());
    // Registering a known model again adds no second entry.
    EXPECT_EQ(renderer.modelQueue.size(), 2u);
}

TEST(RenderQueueTest, InstancesSetAsideForAPassComeBackInTheirOrder) {
    Renderer renderer;
    Model solid;
    Model glass;
    glass.transparent = true;
    renderer.registerModel(&solid);
    renderer.registerModel(&glass);
    for (const float x : {1.0f, 2.0f, 3.0f, 4.0f}) {
        renderer.addInstance(&solid, at(x), x);
        // Every x goes to both models with a distance equal to x, so alphaQueue holds x 4, 3, 2,
        // 1.
        renderer.addInstance(&glass, at(x), x);
    }
    const auto xs = [](const std::vector<Matrix>& instances) {
        std::vector<float> result;
        for (const Matrix& instance : instances) {
            result.push_back(instance.m[12]);
        }
        return result;
    };
    const auto alphaXs = [&renderer] {
        std::vector<float> result;
        for (const AlphaModelBufferItem& item : renderer.alphaQueue) {
            result.push_back(item.transform.m[12]);
        }
        return result;
    };

    // Only the even places are kept for the pass.
    renderer.setAsideInstances([](Model&, const Matrix& placement) {
        // True keeps an instance for the pass; here x 2 and 4 stay and 1 and 3 are set aside.
        return static_cast<int>(placement.m[12]) % 2 == 0;
    });
    EXPECT_EQ(xs(renderer.modelQueue[&solid].instances), (std::vector<float>{2, 4}));
    EXPECT_EQ(alphaXs(), (std::vector<float>{4, 2}));

    renderer.restoreQueue();
    EXPECT_EQ(xs(renderer.modelQueue[&solid].instances), (std::vector<float>{1, 2, 3, 4}));
    // The set-aside instances come back in their places, not at the end: 1 to 4 for the opaque
    // model, 4 to 1 for the transparent one.
    EXPECT_EQ(alphaXs(), (std::vector<float>{4, 3, 2, 1}));
    // A second restore changes nothing; a clear drops what was set aside.
    renderer.restoreQueue();
    EXPECT_EQ(xs(renderer.modelQueue[&solid].instances).size(), 4u);
    // Everything is set aside, so the restore after the clear would have all eight instances to
    // bring back had the clear kept them.
    renderer.setAsideInstances([](Model&, const Matrix&) { return false; });
    renderer.clearQueue();
    renderer.restoreQueue();
    EXPECT_TRUE(renderer.modelQueue[&solid].instances.empty());
    EXPECT_TRUE(renderer.alphaQueue.empty());
}

TEST(RenderQueueTest, OpaqueBatchesGoNearestFirstWithTheGroundLast) {
    Renderer renderer;
    Model house;
    Model tree;
    Model lamp;
    Model ground;
    ground.ground = true;
    lamp.castsShadow = false;
    for (Model* model : {&house, &tree, &lamp, &ground}) {
        renderer.registerModel(model);
    }
    const auto along = [](float z) {
        Matrix matrix;
        matrix.setTranslation(0, 0, z);
        return matrix;
    };
    // The view looks along -z from the origin: depth is -z.
    renderer.addInstance(&house, along(-30), 0);
    renderer.addInstance(&house, along(-8), 0);
    renderer.addInstance(&tree, along(-12), 0);
    renderer.addInstance(&lamp, along(-20), 0);
    renderer.addInstance(&ground, along(-1), 0);
    renderer.addInstance(&tree, along(5), 0);  // behind the eye

    // Reads each batch as its model and the z of its instances, m[14], in the order the batch
    // gives them.
    const auto order = [&renderer](int pass, const Matrix& view) {
        std::vector<std::pair<Model*, std::vector<float>>> result;
        for (const Renderer::OpaqueBatch& batch : renderer.opaqueBatches(pass, view)) {
            std::vector<float> zs;
            for (const Matrix* instance : batch.instances) {
                zs.push_back(instance->m[14]);
            }
            result.emplace_back(batch.model, zs);
        }
        return result;
    };
    using Order = std::vector<std::pair<Model*, std::vector<float>>>;
    const Matrix identity;
    // With depth -z, the tree's nearest instance is at depth -5 (behind the eye), the house's at 8
    // and the lamp's at 20, so the batches go tree, house, lamp, each with its nearest instance
    // first; the ground, at depth 1, still comes last.
    EXPECT_EQ(order(0, identity), (Order{{&tree, {5, -12}},
                                         {&house, {-8, -30}},
                                         {&lamp, {-20}},
                                         {&ground, {-1}}}));
    // The shadow pass leaves out what casts no shadow.
    EXPECT_EQ(order(1, identity),
              (Order{{&tree, {5, -12}}, {&house, {-8, -30}}, {&ground, {-1}}}));
    // Seen from the other side (turned half round), the far ones come first.
    Matrix turned;
    // Turned half round about y, depth becomes z: the house's nearest is -30, the lamp's -20 and
    // the tree's -12, so the batches and the instances within them reverse, and the ground stays
    // last.
    turned.setRotationY(180.0f);
    EXPECT_EQ(order(0, turned), (Order{{&house, {-30, -8}},
                                       {&lamp, {-20}},
                                       {&tree, {-12, 5}},
                                       {&ground, {-1}}}));
}

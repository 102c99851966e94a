/*
 * Unit tests for IndexList, a list of unsigned indices that reads like a vector and whose copies
 * share one list until one of them is changed. The first test applies each kind of change to a
 * copy and checks that only the copy changes while the original keeps {0, 1, 2}. The second test
 * covers reading, bounds-checked access, comparison and printing.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <sstream>  // printed lists
#include <vector>   // expected values

#include "engine/IndexList.h"  // the list under test

// Copies share one list; whichever copy is changed gets its own first, so
// the others keep what they had, whatever the change.
TEST(IndexListTest, ACopyIsChangedAloneWhateverTheChange) {
    // Each case names the change for the trace, applies it through a plain function pointer and
    // lists the values the copy must then hold. Reserve changes no value, yet it must still give
    // the copy a list of its own.
    const struct {
        const char* name;
        void (*change)(IndexList&);
        std::vector<unsigned int> changed;
    } cases[] = {
        {"push_back", [](IndexList& list) { list.push_back(9); }, {0, 1, 2, 9}},
        {"resize", [](IndexList& list) { list.resize(2); }, {0, 1}},
        {"reserve", [](IndexList& list) { list.reserve(100); }, {0, 1, 2}},
        {"insert at the end", [](IndexList& list) { list.insert(list.end(), {7, 8}); }, {0, 1, 2, 7, 8}},
        {"insert in the middle", [](IndexList& list) { list.insert(list.begin() + 1, {5}); }, {0, 5, 1, 2}},
        {"assign", [](IndexList& list) { list = {4}; }, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IndexList original = {0, 1, 2};
        IndexList copy = original;
        EXPECT_TRUE(copy.sharesListWith(original));
        EXPECT_EQ(copy.data(), original.data()) << "a copy holds no values of its own";
        c.change(copy);
        EXPECT_FALSE(copy.sharesListWith(original));
        EXPECT_EQ(copy, c.changed);
        EXPECT_EQ(original, (std::vector<unsigned int>{0, 1, 2}));
    }
}

TEST(IndexListTest, ReadsLikeAVectorAndAnEmptyListHoldsNothing) {
    const IndexList empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.begin(), empty.end());
    // Two empty lists made apart are not reported as sharing one list.
    EXPECT_FALSE(empty.sharesListWith(IndexList()));
    EXPECT_THROW(empty.at(0), std::out_of_range);

    IndexList list;
    list.push_back(3);
    list.push_back(4);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], 4u);
    EXPECT_EQ(list.at(0), 3u);
    EXPECT_THROW(list.at(2), std::out_of_range);
    EXPECT_EQ(list, IndexList(std::vector<unsigned int>{3, 4}));
    EXPECT_NE(list, IndexList({3}));
    std::ostringstream printed;
    printed << list;
    EXPECT_EQ(printed.str(), "{3, 4}");
}

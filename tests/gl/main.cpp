// Entry of the GL test program: every test here shares one window and context.
#include <gtest/gtest.h>  // GoogleTest

#include "GlTestContext.h"  // the shared GL context

namespace {

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GlTestContext::ensure(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new GlEnvironment);
    return RUN_ALL_TESTS();
}

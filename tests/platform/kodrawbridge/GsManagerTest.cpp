// The graphics manager's kernels: shared by capabilities, counted, let go
// when the last holder releases them.

#include "kocore/KoGsFunctions.h"
#include "kodrawbridge/KoGsManager.h"
#include "kodrawbridge/testing.h"

#include <gtest/gtest.h>

namespace {

// Kernels and counts live in the manager behind current(), not in the fixture. The exact counts
// below hold only from a fresh start, hence the reset before and after each test.
class GsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { kotest::resetKodrawbridge(); }
    void TearDown() override { kotest::resetKodrawbridge(); }
    static KoGsManager& manager() { return *KoGsManager::current(); }
};

TEST_F(GsManagerTest, KernelIsSharedByCapabilitiesAndLivesUntilTheLastRelease) {
    const KoGsKernelDescriptor images{{0x1EBB363D22550AAAull}};
    // Equal capabilities give the same kernel back, so three acquires leave two live kernels. The
    // shared one has two holders: the first release keeps the live count at 2, the second brings
    // it down to 1.
    KoGsGraphicsKernel* first = manager().acquireGraphicsKernel(images);
    KoGsGraphicsKernel* second = manager().acquireGraphicsKernel(images);
    KoGsGraphicsKernel* other = manager().acquireGraphicsKernel({{7}});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_EQ(first->descriptor().capabilities, images.capabilities);
    EXPECT_EQ(manager().acquireCount(), 3);
    EXPECT_EQ(manager().liveKernelCount(), 2u);

    manager().releaseGraphicsKernel(first);
    EXPECT_EQ(manager().liveKernelCount(), 2u);
    manager().releaseGraphicsKernel(second);
    EXPECT_EQ(manager().liveKernelCount(), 1u);
    EXPECT_EQ(manager().releaseCount(), 2);
}

TEST_F(GsManagerTest, ReleasesOfKernelsNotHeldAreIgnored) {
    KoGsGraphicsKernel* kernel = manager().acquireGraphicsKernel({{1}});
    manager().releaseGraphicsKernel(kernel);
    manager().releaseGraphicsKernel(kernel); // already let go
    manager().releaseGraphicsKernel(nullptr);
    // The foreign kernel has the same capabilities as the one acquired above, yet its release is
    // not counted. Kernels are therefore known by identity, not by descriptor, and one of the four
    // releases counts.
    KoGsGraphicsKernel foreign({{1}});
    manager().releaseGraphicsKernel(&foreign);
    EXPECT_EQ(manager().releaseCount(), 1);
    EXPECT_EQ(manager().liveKernelCount(), 0u);
}

TEST_F(GsManagerTest, NoKernelWithoutCapabilities) {
    // A request without capabilities is turned down before it is counted.
    EXPECT_EQ(manager().acquireGraphicsKernel({}), nullptr);
    EXPECT_EQ(manager().acquireCount(), 0);
}

TEST_F(GsManagerTest, HostCoreGivesTheManagerWhileTheHostHasOne) {
    EXPECT_EQ(kogsGetGsManager(nullptr), KoGsManager::current());
    EXPECT_NE(kogsGetGsManager(nullptr), nullptr);
    kotest::setGsManagerAvailable(false);
    EXPECT_EQ(kogsGetGsManager(nullptr), nullptr);
}

} // namespace

// The graphics host the application manager installs into the object
// library: the host's graphics manager and its image-rendering kernels.

#include "AppMgrServerFixture.h"

#include "kocore/KoGsFunctions.h"
#include "kodrawbridge/KoGsManager.h"
#include "kodrawbridge/testing.h"
#include "velmirobj/KoCvImageUtil.h"

namespace {

// Makes configGsManager() public, so a test can install the graphics host without starting a
// server.
class GraphicsHostAppMgr : public KoCvBrkAppMgr {
public:
    using KoCvBrkAppMgr::configGsManager;
};

class AppMgrGraphicsHostTest : public AppMgrServerTest {
protected:
    // Reset before and after each test: a host installed by one test would otherwise still be
    // found by the test that expects none after a failed start.
    void SetUp() override {
        AppMgrServerTest::SetUp();
        kotest::resetGsHost();
        kotest::resetKodrawbridge();
    }
    void TearDown() override {
        kotest::resetGsHost();
        kotest::resetKodrawbridge();
        AppMgrServerTest::TearDown();
    }
};

TEST_F(AppMgrGraphicsHostTest, InstalledHostLendsImageKernelsOfTheHostsManager) {
    GraphicsHostAppMgr::configGsManager();
    KoCvImageUtil::GsHost* host = KoCvImageUtil::GsHost::installed();
    ASSERT_NE(host, nullptr);
    KoGsManager* gs = kogsGetGsManager(nullptr);
    EXPECT_EQ(host->gsManager(), gs);

    KoGsGraphicsKernel* kernel = host->acquireGraphicsKernel();
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(kernel->descriptor().capabilities, std::vector<std::uint64_t>{0x1EBB363D22550AAAull});
    // A second acquire returns the same kernel but counts again, so it needs a release of its own:
    // two acquires and two releases leave no live kernel.
    EXPECT_EQ(host->acquireGraphicsKernel(), kernel);
    host->releaseGraphicsKernel(kernel);
    host->releaseGraphicsKernel(kernel);
    EXPECT_EQ(gs->acquireCount(), 2);
    EXPECT_EQ(gs->releaseCount(), 2);
    EXPECT_EQ(gs->liveKernelCount(), 0u);
}

TEST_F(AppMgrGraphicsHostTest, WithoutAHostManagerNothingIsLent) {
    GraphicsHostAppMgr::configGsManager();
    KoCvImageUtil::GsHost* host = KoCvImageUtil::GsHost::installed();
    ASSERT_NE(host, nullptr);
    // Withdrawn only after the host is installed. The host stays in place and answers null, so it
    // has to look for the manager when asked and cannot rely on one found at installation.
    kotest::setGsManagerAvailable(false);
    EXPECT_EQ(host->gsManager(), nullptr);
    EXPECT_EQ(host->acquireGraphicsKernel(), nullptr);
    host->releaseGraphicsKernel(nullptr);
    // Brought back so that the manager's count can be read; 0 shows that the refused acquire never
    // reached it.
    kotest::setGsManagerAvailable(true);
    EXPECT_EQ(KoGsManager::current()->acquireCount(), 0);
}

// The host goes in once the request layer is registered, the last step of
// a successful start; a start that finds no server installs none.
TEST_F(AppMgrGraphicsHostTest, OnlyASuccessfulStartInstallsTheGraphicsHost) {
    kotest::setBriskenInteroperabilityPath(KoString());
    EXPECT_EQ(manager().initialize(), KoCv::eBriskenOrServerNotAvailable);
    EXPECT_EQ(KoCvImageUtil::GsHost::installed(), nullptr);
    // The same manager is started again once the path is back, so a failed start must leave it
    // able to start properly.
    kotest::setBriskenInteroperabilityPath(KoString(win::fromUtf8(mInstall.string())));
    EXPECT_EQ(manager().initialize(), KoCv::eOk);
    EXPECT_FALSE(hasRecord(KoCv::eCreateRequestFailed, "BrkAppMgr", 2134));
    EXPECT_NE(KoCvImageUtil::GsHost::installed(), nullptr);
}

} // namespace

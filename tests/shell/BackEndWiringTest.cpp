// What the start-up wiring answers the lower layers' interfaces with: the
// back end follows the document mode to the current application manager at
// every call, and the request layer's view computation and the shell's
// view-rep utilities are the higher layers' own.

#include "support/PlatformFixture.h"

#include "ViewCompute/KoDvFakeBrkAppMgr.h"
#include "ViewCompute/KoDvViewComputeMgr.h"
#include "kopal/testing.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/KoCvViewRepUtilImpl.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvViewRepUtil.h"

namespace {

using BackEndWiringTest = PlatformTest;

TEST_F(BackEndWiringTest, TheBackEndAnswersTheManagerOfTheModeAtEachCall) {
    IKoCvBackEnd& backEnd = IKoCvBackEnd::get();
    IKoCvRequestBackEnd& requests = IKoCvRequestBackEnd::get();
    struct Mode {
        bool cloud;
        KoCvBrkAppMgr& manager;
    };
    for (const Mode& mode :
         {Mode{false, KoCvBrkAppMgr::msServerMgr}, Mode{true, KoDvFakeBrkAppMgr::msInProcessMgr},
          Mode{false, KoCvBrkAppMgr::msServerMgr}}) {
        SCOPED_TRACE(mode.cloud ? "cloud-model mode" : "desktop mode");
        kotest::setMerrowDoc(mode.cloud);
        IKoCvBrkAppMgr& manager = backEnd.appMgr();
        EXPECT_EQ(&manager, static_cast<IKoCvBrkAppMgr*>(&mode.manager));
        EXPECT_EQ(&manager.drawingMgr(), static_cast<IKoCvDrawingMgr*>(&mode.manager.drawingMgr()));
        EXPECT_EQ(&requests.requestMgr(), &mode.manager.requestMgr());
        EXPECT_EQ(&requests.changeDefinitions(), &mode.manager.changeDefinitions());
    }
}

TEST_F(BackEndWiringTest, TheRequestLayersViewComputationIsTheManagers) {
    for (const bool cloud : {false, true}) {
        kotest::setMerrowDoc(cloud);
        EXPECT_EQ(&IKoCvRequestBackEnd::get().viewCompute(), &KoDvViewComputeMgr::get().impl());
    }
}

TEST_F(BackEndWiringTest, TheShellsViewRepUtilitiesAreTheRequestLayers) {
    EXPECT_NE(dynamic_cast<KoCvViewRepUtilImpl*>(&IKoCvViewRepUtil::get()), nullptr);
    // The request layer's answers for a view that cannot be read.
    EXPECT_TRUE(IKoCvViewRepUtil::get().isViewRepUnresolved(KoDbObjectId::kNull));
    EXPECT_FALSE(IKoCvViewRepUtil::get().isViewRepDirty(KoDbObjectId::kNull));
}

} // namespace

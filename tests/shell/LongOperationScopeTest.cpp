#include "shell/IKoVelmirHost.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvLongOperationScope.h"
#include "support/PlatformFixture.h"
#include "support/QuietVelmirHost.h"
#include "velmirobj/IKoMerrowServiceHost.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using CallLog = std::vector<std::string>;

class LongWorkHost : public kotest::QuietVelmirHost {
public:
    explicit LongWorkHost(CallLog& log) : mLog(log) {}
    void beginLongOperation(const KoDbViewRepInfo*) override { mLog.push_back("host begin"); }
    void endLongOperation() override { mLog.push_back("host end"); }

private:
    CallLog& mLog;
};

class LongWorkServiceHost : public IKoMerrowServiceHost {
public:
    explicit LongWorkServiceHost(CallLog& log) : mLog(log) {}
    std::uint64_t createNewPersSubent(const KoString&, const std::vector<std::uint64_t>&,
                                      int) override {
        return 0;
    }
    int removePersSubent(std::uint64_t, const std::vector<std::uint64_t>&, int) override {
        return 0;
    }
    void getConstraintEdges(const KoString&, const KoString&, std::uint64_t&, std::vector<int>&,
                            const KoString&, const KoString&) override {}
    int workingDirectory(KoString&) override { return 0; }
    int renderPreviewImage(const KoDbObjectId&, const KoString&, const KoDbViewRepCamera&, double,
                           double, const KoString&, KoDbExtents&) override {
        return 0;
    }
    int getSourceScale(const KoString&, KoString&) override { return 0; }
    void onViewPlaced() override {}
    void processUndoRedo(bool, std::uint64_t, const KoString&) override {}
    void onCutBodyList(const KoString&) override {}
    void onDocumentReady(KoDbDatabase*) override {}
    void onDocumentCreated(KoDbDatabase*) override {}
    bool automationQueryA() override { return false; }
    bool automationQueryB() override { return false; }
    void beginLongWork() override { mLog.push_back("service begin"); }
    void endLongWork() override { mLog.push_back("service end"); }
    void bodyOverrideFolder(KoString&) override {}
    void bendData(std::string&) override {}
    void onViewRepCreated(const KoDbObjectId&) override {}
    void onViewRepPicked(const KoDbObjectId&, double, double, double) override {}
    bool isFlatPatternSource() override { return false; }
    bool isViewSyncOnOpenEnabled() override { return false; }
    bool sourceViewOrientation(const KoString&, const double[3], const double[3], double[3],
                               double[3]) override {
        return false;
    }
    bool isOrientationSyncEnabled() override { return false; }
    bool isAutoUpdateOnOpenForced() override { return false; }
    bool trailsOnRecompute() override { return false; }
    bool suppressesRecoveryPrompt() override { return false; }
    bool needsViewRescan(const KoString&) override { return false; }

private:
    CallLog& mLog;
};

class LongOperationScope : public PlatformTest {
protected:
    void TearDown() override {
        KoCorvaneUtil::setKoVelmirHost(nullptr);
        kotest::setMerrowServiceHost(nullptr);
        PlatformTest::TearDown();
    }

    void registerBoth() {
        KoCorvaneUtil::setKoVelmirHost(&mHost);
        kotest::setMerrowServiceHost(&mServiceHost);
    }

    CallLog mLog;
    LongWorkHost mHost{mLog};
    LongWorkServiceHost mServiceHost{mLog};
};

} // namespace

TEST_F(LongOperationScope, WithNeitherInterfaceDoesNothing) {
    { KoCvLongOperationScope scope; }
    EXPECT_TRUE(mLog.empty());
}

TEST_F(LongOperationScope, TellsTheHostFirstThenTheServiceHostAtBothEnds) {
    registerBoth();
    {
        KoCvLongOperationScope scope;
        EXPECT_EQ(mLog, (CallLog{"host begin", "service begin"}));
    }
    EXPECT_EQ(mLog, (CallLog{"host begin", "service begin", "host end", "service end"}));
}

TEST_F(LongOperationScope, EndsBothWhenAnExceptionLeavesTheScope) {
    registerBoth();
    EXPECT_THROW(
        {
            KoCvLongOperationScope scope;
            throw std::runtime_error("long work failed");
        },
        std::runtime_error);
    EXPECT_EQ(mLog, (CallLog{"host begin", "service begin", "host end", "service end"}));
}

TEST_F(LongOperationScope, SkipsWhicheverInterfaceIsMissing) {
    KoCorvaneUtil::setKoVelmirHost(&mHost);
    { KoCvLongOperationScope scope; }
    EXPECT_EQ(mLog, (CallLog{"host begin", "host end"}));

    mLog.clear();
    KoCorvaneUtil::setKoVelmirHost(nullptr);
    kotest::setMerrowServiceHost(&mServiceHost);
    { KoCvLongOperationScope scope; }
    EXPECT_EQ(mLog, (CallLog{"service begin", "service end"}));
}

TEST_F(LongOperationScope, AsksForTheServiceHostAnewAtTheEnd) {
    auto scope = std::make_unique<KoCvLongOperationScope>();
    kotest::setMerrowServiceHost(&mServiceHost);
    scope.reset();
    EXPECT_EQ(mLog, (CallLog{"service end"}));
}

/*
 * Checks that KoCvLongOperationScope announces the start of long work in its constructor and the
 * end in its destructor, to two independent listeners. Two recording hosts write to one shared
 * log, so the tests can compare the order of calls across both. The host comes first at the start
 * and again at the end, not in reverse. Either listener may be absent and is then skipped.
 */
#include "support/NullVelmirHost.h"

#include "platform/velmirobj/NullServiceHost.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvLongOperationScope.h"
#include "support/PlatformFixture.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using CallLog = std::vector<std::string>;

class LongWorkHost final : public NullVelmirHost {
public:
    explicit LongWorkHost(CallLog& log) : mLog(log) {}
    void beginLongOperation(const KoDbViewRepInfo*) override { mLog.push_back("host begin"); }
    void endLongOperation() override { mLog.push_back("host end"); }

private:
    // Held by reference, so the log must outlive the host; both hosts write to the same one.
    CallLog& mLog;
};

class LongWorkServiceHost final : public NullServiceHost {
public:
    explicit LongWorkServiceHost(CallLog& log) : mLog(log) {}
    void beginLongWork() override { mLog.push_back("service begin"); }
    void endLongWork() override { mLog.push_back("service end"); }

private:
    CallLog& mLog;
};

class LongOperationScope : public PlatformTest {
protected:
    void TearDown() override {
        // Both registrations point at members of this fixture and must be cleared before those
        // members are destroyed.
        KoCorvaneUtil::setKoVelmirHost(nullptr);
        kotest::setMerrowServiceHost(nullptr);
        PlatformTest::TearDown();
    }

    void registerBoth() {
        KoCorvaneUtil::setKoVelmirHost(&mHost);
        kotest::setMerrowServiceHost(&mServiceHost);
    }

    // Declared ahead of the hosts so that it is constructed before they bind to it and destroyed
    // after them.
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

// Stack unwinding runs the scope's destructor before the exception reaches EXPECT_THROW, so both
// end calls are in the log by then.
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
    // Held by pointer so that the service host can be registered between start and end. The
    // constructor found none and logged nothing; the destructor looks again, finds it and sends an
    // end without a matching begin.
    auto scope = std::make_unique<KoCvLongOperationScope>();
    kotest::setMerrowServiceHost(&mServiceHost);
    scope.reset();
    EXPECT_EQ(mLog, (CallLog{"service end"}));
}

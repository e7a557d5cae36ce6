// Two threads asking for the view-computation manager at once, in a fresh
// run of the test program: one manager, made once, seen whole by both.

#include "ViewCompute/KoDvViewComputeImpl.h"
#include "ViewCompute/KoDvViewComputeMgr.h"
#include "kopal/testing.h"
#include "support/FreshProcess.h"
#include "support/PlatformFixture.h"
#include "velmirobj/testing.h"
#include "vizorra/testing.h"

#include <atomic>
#include <thread>

namespace {

using ViewComputeMgrThreadsTest = PlatformTest;

TEST_F(ViewComputeMgrThreadsTest, TwoFirstCallsAtOnceGetOneManagerMadeOnce) {
    kotest::inFreshProcess([] {
        kotest::setMerrowDoc(true);
        std::atomic<int> waiting{2};
        IKoDvViewComputeImpl* seen[2] = {};
        auto ask = [&](int i) {
            --waiting;
            while (waiting.load() > 0) {
            }
            seen[i] = &KoDvViewComputeMgr::get().impl();
        };
        std::thread first(ask, 0);
        std::thread second(ask, 1);
        first.join();
        second.join();
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_NE(dynamic_cast<KoDvViewComputeImpl*>(seen[0]), nullptr);
        EXPECT_EQ(kotest::vizorraConstructions(), 1);
        EXPECT_EQ(kotest::modelerStarts(), 1);
    });
}

} // namespace

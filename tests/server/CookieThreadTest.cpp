/*
 * Tests how marshal cookies carry the drawing manager's proxy from the connecting thread to
 * workers, with and without an apartment of their own. Each test connects first, obtains its
 * cookies on the test thread, lets workers use them, and reads the results only after joining, so
 * the results need no lock. The count of live marshal streams shows which cookies were consumed or
 * released, and the error stack shows which failures were recorded. A used cookie is released on
 * the test thread after its worker has ended.
 */
#include "ServerFixture.h"

#include "win/Com.h"

#include <thread>

namespace {

class CookieThreadTest : public ServerFixture {};

struct WorkerResult {
    // Starts as a failure, so a worker that never reached its call cannot be taken for S_OK.
    HRESULT alive = E_UNEXPECTED;
    bool cached = false;
    IKoBkDrawingManager* proxy = nullptr; // not owned; only compared and tried
};

// What a transfer's worker does: its own apartment, its cookie, one server call.
void runWorker(BrkDrawingManagerCOM& client, void* cookie, WorkerResult& result) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool alive = false;
    result.alive = client.isConnectionAlive(&alive, cookie);
    // Folds the flag into the HRESULT: a call that succeeds but leaves alive false is reported as
    // E_FAIL, so S_OK means both.
    if (!alive)
        result.alive = E_FAIL;
    win::ComPtr<IKoBkDrawingManager> first, second;
    client.drawingManagerForThread(first.put(), cookie);
    client.drawingManagerForThread(second.put(), cookie);
    // Two fetches with one cookie must give the same non-null pointer; two null results do not
    // count as cached.
    result.cached = first && first.get() == second.get();
    result.proxy = first.get();
    CoUninitialize();
}

TEST_F(CookieThreadTest, EachWorkerUsesItsOwnProxy) {
    ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, false), KoCv::eOk);
    void* cookies[2] = {};
    ASSERT_EQ(mClient.addMarshalInterThreadDrawingManager(&cookies[0]), KoCv::eOk);
    ASSERT_EQ(mClient.addMarshalInterThreadDrawingManager(&cookies[1]), KoCv::eOk);
    ASSERT_NE(cookies[0], cookies[1]);

    WorkerResult results[2];
    std::thread first(runWorker, std::ref(mClient), cookies[0], std::ref(results[0]));
    std::thread second(runWorker, std::ref(mClient), cookies[1], std::ref(results[1]));
    first.join();
    second.join();

    for (const WorkerResult& result : results) {
        EXPECT_EQ(result.alive, S_OK);
        EXPECT_TRUE(result.cached) << "a cookie unmarshals once";
        // A worker's proxy belongs to its apartment.
        VARIANT_BOOL alive = VARIANT_FALSE;
        // This call comes from the test thread, and COM answers RPC_E_WRONG_THREAD when a proxy is
        // used outside its apartment. It has to precede the cookie releases, since the worker's
        // own references are already gone.
        EXPECT_EQ(result.proxy->isConnectionAlive(&alive), RPC_E_WRONG_THREAD);
    }
    EXPECT_NE(results[0].proxy, results[1].proxy);
    EXPECT_EQ(kotest::liveMarshalStreams(), 0);

    EXPECT_EQ(mClient.releaseMarshalInterThreadDrawingManager(cookies[0]), KoCv::eOk);
    EXPECT_EQ(mClient.releaseMarshalInterThreadDrawingManager(cookies[1]), KoCv::eOk);
    EXPECT_TRUE(errors().empty());
}

TEST_F(CookieThreadTest, UnusedCookieIsReleasedAndDisconnectEmptiesEntries) {
    ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, false), KoCv::eOk);
    void* unused = nullptr;
    void* used = nullptr;
    ASSERT_EQ(mClient.addMarshalInterThreadDrawingManager(&unused), KoCv::eOk);
    ASSERT_EQ(mClient.addMarshalInterThreadDrawingManager(&used), KoCv::eOk);
    WorkerResult result;
    std::thread worker(runWorker, std::ref(mClient), used, std::ref(result));
    worker.join();
    ASSERT_EQ(result.alive, S_OK);
    // Two cookies were made and one was unmarshalled, so 2 - 1 = 1 stream is left.
    EXPECT_EQ(kotest::liveMarshalStreams(), 1);

    EXPECT_EQ(mClient.releaseMarshalInterThreadDrawingManager(unused), KoCv::eOk);
    EXPECT_EQ(kotest::liveMarshalStreams(), 0) << "the unused stream let go of its reference";

    mClient.disconnect();
    ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, false), KoCv::eOk);
    win::ComPtr<IKoBkDrawingManager> proxy;
    mClient.drawingManagerForThread(proxy.put(), used);
    EXPECT_FALSE(proxy) << "the entry survives disconnect without a proxy";
    EXPECT_EQ(mClient.releaseMarshalInterThreadDrawingManager(used), KoCv::eOk);
}

TEST_F(CookieThreadTest, FailedUnmarshalIsRecordedAndNeverRetried) {
    ASSERT_EQ(mClient.connectDrawingManager(manifest(), false, false), KoCv::eOk);
    void* cookie = nullptr;
    ASSERT_EQ(mClient.addMarshalInterThreadDrawingManager(&cookie), KoCv::eOk);
    HRESULT calls[2] = {};
    // No apartment on this worker: the unmarshal fails and consumes the stream.
    std::thread worker([&] {
        bool alive = false;
        calls[0] = mClient.isConnectionAlive(&alive, cookie);
        calls[1] = mClient.isConnectionAlive(&alive, cookie);
    });
    worker.join();
    EXPECT_EQ(calls[0], E_FAIL);
    EXPECT_EQ(calls[1], E_FAIL);
    EXPECT_EQ(kotest::liveMarshalStreams(), 0);
    // Two failing calls leave one record, which shows that the second answered from the recorded
    // failure without another unmarshal.
    const std::vector<Record> expected{{KoCv::eUnmarshalInterfaceFailed, "", 0}};
    EXPECT_EQ(errors(), expected);
    EXPECT_EQ(mClient.releaseMarshalInterThreadDrawingManager(cookie), KoCv::eOk);
}

} // namespace

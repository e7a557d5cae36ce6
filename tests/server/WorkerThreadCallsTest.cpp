// The four streamed calls made from a transfer's worker thread with its
// cookie, while another thread takes the blocks the server writes; and a
// server that dies while such a call waits.

#include "OperationsFixture.h"

#include <thread>

namespace {

class WorkerThreadCallsTest : public OperationsFixture {
protected:
    // What a transfer's worker does: an apartment of its own and calls with its cookie.
    template <class Calls>
    static std::thread worker(Calls calls) {
        return std::thread([calls] {
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            calls();
            CoUninitialize();
        });
    }
};

TEST_F(WorkerThreadCallsTest, StreamedCallsUseTheCookieAndEveryBlockArrivesInOrder) {
    connect();
    const auto d = makeDrawing();
    std::uint64_t first = 0;
    ASSERT_EQ(mClient.addProjectedView(d.doc, d.view, 1, {250, 100, 0}, &first, nullptr), S_OK);
    KoHiddenLineBlock block;
    ASSERT_TRUE(readBlock(block));
    void* cookie = nullptr;
    ASSERT_EQ(mClient.addMarshalInterThreadDrawingManager(&cookie), KoCv::eOk);

    // Blocks of: the new projected view; the update of the base and the
    // first projected view; the rotation of the base and both views projected
    // from it; the dirty view of the activated sheet.
    const std::vector<std::uint64_t> expected{3, 1, 2, 1, 2, 3, 2};
    std::vector<std::uint64_t> keys;
    std::thread reader([&] {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            KoHiddenLineBlock next;
            if (!readBlock(next))
                return;
            keys.push_back(next.viewKey);
        }
    });
    HRESULT results[5] = {E_UNEXPECTED, E_UNEXPECTED, E_UNEXPECTED, E_UNEXPECTED, E_UNEXPECTED};
    std::uint64_t second = 0;
    BrkDrawingManagerCOM& c = mClient;
    std::thread calls = worker([&, doc = d.doc, base = d.view] {
        results[0] = c.addProjectedView(doc, base, 3, {100, 250, 0}, &second, cookie);
        results[1] = c.updateView(doc, {1, 2}, cookie);
        results[2] = c.rotateView(doc, base, 0.25, cookie);
        results[3] = c.setViewDirty(doc, 2, true, cookie);
        results[4] = c.activateSheet(doc, 1, {}, cookie);
    });
    calls.join();
    reader.join();

    for (HRESULT hr : results)
        EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(second, 3u);
    EXPECT_EQ(keys, expected);
    const auto log = kotest::serverCallLog();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[log.size() - 5].rfind("dm 12 1 1 3 bytes:", 0), 0u);
    EXPECT_EQ(log[log.size() - 4], "dm 13 1 " + hex([](kobk::ByteCursor& b) {
                                       kobk::writeIdList(b, {1, 2});
                                   }));
    EXPECT_EQ(log[log.size() - 3], "dm 15 1 1 0.25");
    EXPECT_EQ(log.back(), "dm 48 1 1 empty");
    EXPECT_EQ(mClient.releaseMarshalInterThreadDrawingManager(cookie), KoCv::eOk);
    EXPECT_TRUE(errors().empty());
}

TEST_F(WorkerThreadCallsTest, ServerDyingDuringAStreamedCallFailsItAndTheHostGoesOn) {
    connect();
    const auto d = makeDrawing();
    std::uint64_t projected = 0;
    ASSERT_EQ(mClient.addProjectedView(d.doc, d.view, 1, {250, 100, 0}, &projected, nullptr), S_OK);
    KoHiddenLineBlock block;
    ASSERT_TRUE(readBlock(block));
    void* cookie = nullptr;
    ASSERT_EQ(mClient.addMarshalInterThreadDrawingManager(&cookie), KoCv::eOk);
    const HANDLE server = openServer();
    ASSERT_NE(server, nullptr);

    // The server writes the first block, then waits for it to be taken; it
    // dies there.
    const HANDLE full = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"Local_IPCSMFullEvent");
    HRESULT update = E_UNEXPECTED;
    BrkDrawingManagerCOM& c = mClient;
    std::thread calls = worker([&, doc = d.doc] { update = c.updateView(doc, {1, 2}, cookie); });
    EXPECT_EQ(WaitForSingleObject(full, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(TerminateProcess(server, 9));
    calls.join();
    EXPECT_EQ(update, RPC_E_SERVER_UNAVAILABLE);
    CloseHandle(full);
    EXPECT_EQ(WaitForSingleObject(server, 10000), WAIT_OBJECT_0);
    CloseHandle(server);

    // The main thread sees the server gone and a new one serves it.
    std::uint32_t doc = 0;
    EXPECT_EQ(mClient.addNewDrawingDocument(KoString(L"after"), false, &doc, nullptr),
              RPC_E_SERVER_UNAVAILABLE);
    EXPECT_EQ(mClient.checkConnection(), KoCv::eBriskenOrServerNotAvailable);
    EXPECT_EQ(mClient.releaseMarshalInterThreadDrawingManager(cookie), KoCv::eOk);
    connect();
    EXPECT_EQ(mClient.addNewDrawingDocument(KoString(L"after"), false, &doc, nullptr), S_OK);
    EXPECT_EQ(doc, 1u) << "a new server with no documents";
}

TEST_F(WorkerThreadCallsTest, HungServerFailsTheWorkersCallInBoundedTime) {
    kotest::setServerFaults(
        {{kotest::ServerInterface::drawingManager, 15, 1, kotest::ServerAction::hang}});
    kotest::setTransportTimeout(std::chrono::milliseconds(300));
    connect();
    const auto d = makeDrawing();
    void* cookie = nullptr;
    ASSERT_EQ(mClient.addMarshalInterThreadDrawingManager(&cookie), KoCv::eOk);
    HRESULT rotate = E_UNEXPECTED;
    BrkDrawingManagerCOM& c = mClient;
    std::thread calls =
        worker([&, doc = d.doc, view = d.view] { rotate = c.rotateView(doc, view, 1.0, cookie); });
    calls.join();
    EXPECT_EQ(rotate, RPC_E_SERVER_UNAVAILABLE);
    EXPECT_EQ(mClient.releaseMarshalInterThreadDrawingManager(cookie), KoCv::eOk);
    const HANDLE server = openServer();
    TerminateProcess(server, 1);
    CloseHandle(server);
}

} // namespace

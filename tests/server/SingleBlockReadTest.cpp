// The module's single read of the one block a server call writes (a new base,
// section or detail view), against the real stand-in server: the block, the
// empty event set for the next one, and a record for each step that fails.

#include "OperationsFixture.h"

#include "kopal/testing.h"
#include "server/KoCvIpcTransfer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Block = std::unique_ptr<KoDbViewRepHiddenLineData>;

// Readers here go through KoCvIpcTransfer::readSingleBlock() itself, not the fixture's own
// readBlock(), so each test decides when the waiting block is taken and sees the raw answer, null
// included.
class SingleBlockReadTest : public OperationsFixture {
protected:
    // Faults and document modes set through kotest are not members of the fixture, so they are put
    // back here, before the base tear-down runs; otherwise they would reach the next test.
    void TearDown() override {
        kotest::resetSync();
        kotest::resetKopal();
        OperationsFixture::TearDown();
    }

    // Leaves the block the server writes for the new view unread; the caller has to take it.
    std::uint64_t addBaseView(const Drawing& d) {
        std::uint64_t view = 0;
        EXPECT_EQ(mClient.addBaseView(d.doc, d.sheet, bracketView(), &view, nullptr), S_OK);
        return view;
    }

    // Answers 0 for a null block and for bytes that do not decode, so comparing with a view's id
    // fails cleanly. The null test has to come first, as the decoding dereferences the block.
    static std::uint64_t keyOf(const Block& block) {
        KoHiddenLineBlock decoded;
        if (!block || KoHiddenLineBlock::fromBytes(block->data(), block->size(), decoded) !=
                          KoKernel::Status::kOk)
            return 0;
        return decoded.viewKey;
    }
};

// Each round adds a view and takes its block before the next is added. A read that returned the
// right block but left the empty event unset would still pass the key check; the elapsed time is
// what shows it, because the next write would have to wait.
TEST_F(SingleBlockReadTest, ReadsEachNewViewsBlockAndLetsTheServerWriteTheNext) {
    connect();
    const auto d = makeDrawing();
    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t view = addBaseView(d);
        const Block block(KoCvIpcTransfer::readSingleBlock());
        EXPECT_EQ(keyOf(block), view);
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << "no server waits on a time-out";
    EXPECT_TRUE(errors().empty());
}

// One step of the read that is made to fail, with the code and line number its record must carry.
struct ReadFault {
    const char* name;
    std::function<void()> inject;
    int code;
    int line;
};

void PrintTo(const ReadFault& fault, std::ostream* out) {
    *out << fault.name;
}

// Both event rows expect the same code, so only the line, 546 or 562, tells which of the two could
// not be opened.
const ReadFault kReadFaults[] = {
    {"FullEventNotOpened", [] { kotest::failSyncObject(L"Local_IPCSMFullEvent"); },
     KoCv::eOpenEventFailed, 546},
    {"EmptyEventNotOpened", [] { kotest::failSyncObject(L"Local_IPCSMEmptyEvent"); },
     KoCv::eOpenEventFailed, 562},
    {"MappingNotOpened", [] { kotest::failSyncObject(L"Local_BriskenCorvaneIPC"); },
     KoCv::eReadServerDataFailed, 605},
    {"MappingNotMapped", [] { kotest::failMappingView(L"Local_BriskenCorvaneIPC"); },
     KoCv::eMapServerDataFailed, 612},
};

class SingleBlockFaultTest : public SingleBlockReadTest,
                             public ::testing::WithParamInterface<ReadFault> {};

// The fault is injected after the view is added: makeDrawing() reads a block of its own, and an
// earlier fault would hit that read instead of the one under test.
TEST_P(SingleBlockFaultTest, AnswersNullWithItsRecord) {
    connect();
    const auto d = makeDrawing();
    addBaseView(d);
    GetParam().inject();
    // Wrapping the raw pointer in Block frees whatever comes back, even when the expectation of
    // null fails.
    EXPECT_EQ(Block(KoCvIpcTransfer::readSingleBlock()), nullptr);
    const std::vector<Record> expected{{GetParam().code, "InterProcCommUtil", GetParam().line}};
    EXPECT_EQ(errors(), expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, SingleBlockFaultTest, ::testing::ValuesIn(kReadFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleBlockReadTest, ServerEndingWithoutABlockEndsTheWaitAtOnce) {
    // The call succeeds but writes nothing; the server dies while the module waits.
    kotest::setServerBlocks({{2, 1, kotest::BlockAction::skip}});
    connect();
    const auto d = makeDrawing();
    addBaseView(d);
    // The handle is opened before the thread starts and closed only after the join, since the
    // thread uses it to end the server.
    const HANDLE server = openServer();
    ASSERT_NE(server, nullptr);
    // The 300 ms give the main thread time to enter its wait, so the server ends during the read
    // and not before it.
    std::thread killer([server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        TerminateProcess(server, 9);
    });
    const auto start = Clock::now();
    EXPECT_EQ(Block(KoCvIpcTransfer::readSingleBlock()), nullptr);
    // The limit separates a wait that notices the server's end from one that runs until a
    // time-out.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    killer.join();
    CloseHandle(server);
    const std::vector<Record> expected{{KoCv::eReadServerDataFailed, "InterProcCommUtil", 551}};
    EXPECT_EQ(errors(), expected);
}

TEST_F(SingleBlockReadTest, CloudModelHostReadsTheMappingNamedWithItsProcessId) {
    kotest::setMerrowDoc(true);
    // With process id 4711, for example, the name is L"Local_BriskenCorvaneIPC/4711".
    EXPECT_EQ(KoCvIpcTransfer::mappingName(),
              L"Local_BriskenCorvaneIPC/" + std::to_wstring(::getpid()));
    kotest::setServerCloudMapping(true);
    connect();
    Drawing d; // without the fixture's own read of the base view, which knows only one name
    ASSERT_EQ(
        mClient.addNewDrawingDocument(KoString(inInstall("cloud.kbdr")), false, &d.doc, nullptr),
        S_OK);
    ASSERT_EQ(mClient.createSheet(d.doc, KoString(L"Layout1"), true, &d.sheet, nullptr), S_OK);
    const std::uint64_t view = addBaseView(d);
    EXPECT_EQ(keyOf(Block(KoCvIpcTransfer::readSingleBlock())), view);
    EXPECT_TRUE(errors().empty());

    // Only the module's side goes back to desktop mode. The running server keeps the name with the
    // process id, so the read below looks for a mapping that does not exist and leaves the same
    // record as the MappingNotOpened row.
    kotest::setMerrowDoc(false);
    EXPECT_EQ(KoCvIpcTransfer::mappingName(), L"Local_BriskenCorvaneIPC");
    addBaseView(d);
    EXPECT_EQ(Block(KoCvIpcTransfer::readSingleBlock()), nullptr)
        << "the desktop name is not there";
    const std::vector<Record> expected{{KoCv::eReadServerDataFailed, "InterProcCommUtil", 605}};
    EXPECT_EQ(errors(), expected);
}

} // namespace

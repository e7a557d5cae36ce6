#include "AppMgrServerFixture.h"

#include "kodb/KoDbExtents.h"
#include "modelserver/testing.h"
#include "server/KoCvDrawingMgr.h"
#include "velmirobj/KoDbViewRepCamera.h"

#include <functional>
#include <tuple>

namespace {

using kotest::ReplyShape;
using kotest::ServerAction;
using kotest::ServerInterface;
using kotest::ServerReply;

// Given as a case's line, it makes recordsOf return an empty list, which means that a status is
// expected without any record.
constexpr int kNoLine = -1;

// The server manager's drawing manager over a real stand-in server; the
// server is started only once the test has set its faults and replies.
class DrawingMgrTest : public AppMgrServerTest {
protected:
    // What initialize answers beyond the connection is not this test's concern.
    void connect() {
        manager().initialize();
        // A fatal assertion needs a function that returns void, and it leaves only this helper,
        // not the test that called it. newDocument() returns an id and therefore uses EXPECT_EQ.
        ASSERT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
        KoCv::errorStack().clear();
    }

    // Does not clear the error stack. Tests call it after connect() and then compare the whole
    // stack, so making a document successfully must leave no record.
    KoCvDrawingMgr::DocId newDocument() {
        KoCvDrawingMgr::DocId doc = 0;
        EXPECT_EQ(mMgr.addNewDrawingDocument(KoString(L"Drawing1"), true, doc, nullptr), 0);
        return doc;
    }

    // {code, file, line} of each record: the file names compare by text.
    using Record = std::tuple<int, std::string, int>;
    // Copies the records in stack order and leaves them in place, so a test with several steps has
    // to clear the stack between them.
    static std::vector<Record> errors() {
        std::vector<Record> out;
        for (const KoCv::ErrorRecord& r : KoCv::errorStack().records())
            out.emplace_back(r.code, r.sourceFile, r.line);
        return out;
    }

    std::vector<Record> recordsOf(int code, int line) const {
        if (line == kNoLine)
            return {};
        return {{code, "BrkAppMgr", line}};
    }

    // Bound while the fixture is being constructed, after its base class but before any connect().
    // manager() must therefore work without a running server.
    KoCvDrawingMgr& mMgr = manager().drawingMgr();
};

using Operation = std::function<KoCv::ErrorStatus(KoCvDrawingMgr&, KoCvDrawingMgr::DocId)>;

struct CheckedCase {
    const char* name;
    int position; // of the server method
    int status;
    int line;
    Operation call;
};

// Each case is run without a client, with a failing method and with a working server. The numbers
// repeat rows of the status table, so a moved source line has to be changed in both files.
const CheckedCase kCheckedCases[] = {
    {"getActiveSheetId", 74, 25, 403,
     [](KoCvDrawingMgr& m, auto doc) {
         KoCvDrawingMgr::SheetId sheet = 7;
         return m.getActiveSheetId(doc, sheet, nullptr);
     }},
    {"setVornDWG", 7, 26, 417, [](KoCvDrawingMgr& m, auto doc) { return m.setVornDWG(doc, true); }},
    {"isVornDWG", 8, 26, 428,
     [](KoCvDrawingMgr& m, auto doc) {
         bool host = false;
         return m.isVornDWG(doc, host);
     }},
    {"setDrawingManualUpdate", 46, 15, 1012,
     [](KoCvDrawingMgr& m, auto doc) { return m.setDrawingManualUpdate(doc, true); }},
    {"getViewStandardSetting", 64, 39, 1277,
     [](KoCvDrawingMgr& m, auto doc) {
         std::uint32_t flags = 0;
         return m.getViewStandardSetting(doc, flags);
     }},
    {"setDocumentDirty", 70, 101, 1486,
     [](KoCvDrawingMgr& m, auto doc) { return m.setDocumentDirty(doc, true); }},
    {"getDrawingDocName", 79, 48, 1550,
     [](KoCvDrawingMgr& m, auto doc) {
         KoString name;
         return m.getDrawingDocName(doc, name, nullptr);
     }},
    {"startTransaction", 94, 81, 1377,
     [](KoCvDrawingMgr& m, auto doc) {
         std::uint32_t id = 0;
         return m.startTransaction(doc, KoString(L"edit"), id, nullptr);
     }},
    {"refreshAllDocuments", 99, 81, 1449,
     [](KoCvDrawingMgr& m, auto) { return m.refreshAllDocuments(nullptr); }},
    {"getUnresolvedFilesCount", 27, 32, 658,
     [](KoCvDrawingMgr& m, auto doc) {
         std::uint32_t count = 9;
         return m.getUnresolvedFilesCount(doc, count);
     }},
};

class CheckedCallTest : public DrawingMgrTest, public ::testing::WithParamInterface<CheckedCase> {};

TEST_P(CheckedCallTest, WithoutAClientAnswersFiveAtTheConnectionCheck) {
    // The document id is made up; the connection check answers before it could matter.
    EXPECT_EQ(GetParam().call(mMgr, 1), KoCv::eBriskenOrServerNotAvailable);
    EXPECT_EQ(errors(), recordsOf(5, 218));
}

TEST_P(CheckedCallTest, ServerFailureGivesTheStatusAndItsRecord) {
    kotest::setServerFaults(
        {{ServerInterface::drawingManager, GetParam().position, 1, ServerAction::fail}});
    // Comes after the fault is set, because the server starts here. None of the cases uses the
    // method that makes documents, so the setup still succeeds and the first call of the faulty
    // method is the one under test.
    connect();
    const auto doc = newDocument();
    EXPECT_EQ(GetParam().call(mMgr, doc), GetParam().status);
    EXPECT_EQ(errors(), recordsOf(GetParam().status, GetParam().line));
}

TEST_P(CheckedCallTest, ServerSuccessAnswersZeroWithoutRecords) {
    connect();
    const auto doc = newDocument();
    EXPECT_EQ(GetParam().call(mMgr, doc), KoCv::eOk);
    EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Operations, CheckedCallTest, ::testing::ValuesIn(kCheckedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// HRESULTs of the server's facility (4) with its codes.
constexpr HRESULT serverCode(std::uint32_t code, bool severity = true) {
    // For example, serverCode(5001) is 0x80000000 | 0x40000 | 0x1389 = 0x80041389. With severity
    // false, 5003 gives 0x0004138B, which COM counts as a success. The code must fit in 16 bits,
    // or it would spill into the facility.
    return static_cast<HRESULT>((severity ? 0x80000000u : 0u) | (4u << 16) | code);
}

// Unlike CheckedCase, this one carries the exact HRESULT that the server is made to return,
// because the status depends on it.
struct MappedCase {
    const char* name;
    int position;
    HRESULT result;
    int status;
    int line;
    Operation call;
};

Operation viewSourceInfo() {
    return [](KoCvDrawingMgr& m, auto) {
        kobk::ViewSourceDocInfo info;
        return m.getViewSourceDocInfo(KoString(L"part.kom"), info);
    };
}

Operation modelRepInfos() {
    return [](KoCvDrawingMgr& m, auto) {
        kobk::KoDbModelRepInfos infos;
        return m.getModelRepInfos(KoString(L"part.kom"), infos);
    };
}

Operation editView() {
    return
        [](KoCvDrawingMgr& m, auto doc) { return m.editView(doc, 5, kobk::ViewData(), nullptr); };
}

Operation addBaseView() {
    return [](KoCvDrawingMgr& m, auto doc) {
        // In the BaseViewNoId case the server says S_OK but no id arrives. That counts as failure
        // 56, not as success.
        KoCvDrawingMgr::ViewId view = 0;
        return m.addBaseView(doc, 1, kobk::ViewData(), view);
    };
}

// The same code can mean different things to different operations. For the source info 5001 gives
// 9 and 5002 gives 89, while 5005 has no status of its own and falls to 88, as E_FAIL does.
// editView knows 5001 and 5007, so 5002 ends in its general 27. getModelRepInfos looks at the
// facility only: 5001 gives 92, and so does 5003 with the severity bit clear, so a mere test for
// failure would miss it.
const MappedCase kMappedCases[] = {
    {"SourceUnresolved", 30, serverCode(5001), 9, 754, viewSourceInfo()},
    {"FactoryWithoutMembers", 30, serverCode(5002), 89, 757, viewSourceInfo()},
    {"ExclusivelyOwned", 30, serverCode(5003), 90, 760, viewSourceInfo()},
    {"SourceCannotOpen", 30, serverCode(5004), 91, 763, viewSourceInfo()},
    {"EmptyDocument", 30, serverCode(5006), 93, 766, viewSourceInfo()},
    {"SourceOtherServerCode", 30, serverCode(5005), 88, 770, viewSourceInfo()},
    {"SourcePlainFailure", 30, E_FAIL, 88, 770, viewSourceInfo()},
    {"RepInfosServerFacility", 28, serverCode(5001), 92, 712, modelRepInfos()},
    {"RepInfosSeverityClear", 28, serverCode(5003, false), 92, 712, modelRepInfos()},
    {"RepInfosPlainFailure", 28, E_FAIL, 87, 716, modelRepInfos()},
    {"BaseViewUnresolved", 9, serverCode(5001), 9, 445, addBaseView()},
    {"BaseViewMemberFile", 9, serverCode(5007), 34, 452, addBaseView()},
    {"BaseViewNoId", 9, S_OK, 56, 460, addBaseView()},
    {"EditViewUnresolved", 11, serverCode(5001), 9, 500, editView()},
    {"EditViewMemberFile", 11, serverCode(5007), 34, 507, editView()},
    {"EditViewOther", 11, serverCode(5002), 27, 514, editView()},
};

class ServerCodeTest : public DrawingMgrTest, public ::testing::WithParamInterface<MappedCase> {};

TEST_P(ServerCodeTest, ServerCodesBecomeTheModulesStatuses) {
    ServerReply reply;
    reply.position = GetParam().position;
    reply.setResult = true;
    reply.result = GetParam().result;
    kotest::setServerReplies({reply});
    connect();
    const auto doc = newDocument();
    EXPECT_EQ(GetParam().call(mMgr, doc), GetParam().status);
    EXPECT_EQ(errors(), recordsOf(GetParam().status, GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(Codes, ServerCodeTest, ::testing::ValuesIn(kMappedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The three records are planted after connect(), which would have cleared them. The first two
// carry 9 and 34, the conditions that editView has passed, and go by code, whoever left them. The
// record with 27 stays although the call succeeds.
TEST_F(DrawingMgrTest, PassingViewStepsDropEarlierConditionRecords) {
    ServerReply reply;
    reply.position = 11; // editView succeeds whatever the view
    reply.setResult = true;
    reply.result = S_OK;
    kotest::setServerReplies({reply});
    connect();
    const auto doc = newDocument();
    KoCv::addError(KoCv::eViewSourceUnresolved, "elsewhere", 1);
    KoCv::addError(KoCv::eMemberFileFailed, "elsewhere", 2);
    KoCv::addError(KoCv::eEditViewFailed, "elsewhere", 3);
    EXPECT_EQ(mMgr.editView(doc, 5, kobk::ViewData(), nullptr), KoCv::eOk);
    EXPECT_EQ(errors(), (std::vector<Record>{{27, "elsewhere", 3}}));
}

TEST_F(DrawingMgrTest, ServerModeIsPutBackAlsoWhenTheCallFails) {
    kotest::setServerFaults({{ServerInterface::drawingManager, 27, 1, ServerAction::fail}});
    connect();
    // Tries both modes, so an operation that always left the server in one fixed mode would fail
    // one of the passes.
    for (const bool before : {false, true}) {
        ASSERT_EQ(KoCvBrkAppMgr::comClient()->setServerMode(before, nullptr), S_OK);
        // Starts at 4 so that the check for 0 proves that the operation resets the count itself.
        std::uint32_t count = 4;
        mMgr.getUnresolvedFilesCount(newDocument(), count);
        EXPECT_EQ(count, 0u);
        // Starts as the opposite of the expected value, so a mode that was never written cannot
        // pass.
        bool after = !before;
        ASSERT_EQ(KoCvBrkAppMgr::comClient()->getServerMode(&after, nullptr), S_OK);
        EXPECT_EQ(after, before);
    }
}

TEST_F(DrawingMgrTest, EarlyAnswersBeforeAndAfterTheConnectionCheck) {
    EXPECT_EQ(mMgr.fixupBodyOccInfo(0, KoString(L"x")), 102);
    EXPECT_EQ(errors(), recordsOf(102, 1495));
    KoCv::errorStack().clear();
    // Any non-null pointer would do; it only has to come back unchanged.
    void* properties = this;
    EXPECT_EQ(mMgr.getProjectProperties(KoString(L"p"), properties), 0);
    EXPECT_EQ(properties, this);
    // Starts as true to show that the output is reset to false even when the connection check
    // fails.
    bool dirty = true;
    EXPECT_EQ(mMgr.isViewDirty(1, 2, dirty), 5);
    EXPECT_FALSE(dirty);

    connect();
    KoCv::errorStack().clear();
    KoArray<KoString> names;
    names.append(KoString(L"kept"));
    // With document 0 and no views the answer is 10 without a record, and the caller's array keeps
    // its entry.
    EXPECT_EQ(mMgr.getOutOfDateReferences(0, {}, names), 10);
    EXPECT_EQ(names.length(), 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(DrawingMgrTest, OpeningACachedDocumentWithoutAnIdFails) {
    ServerReply reply;
    reply.position = 36;
    reply.setResult = true;
    reply.result = S_OK;
    kotest::setServerReplies({reply});
    connect();
    KoCvDrawingMgr::DocId doc = 0;
    // The server reports success, but without a document id that is the same failure, with the
    // same record, as an error from the server.
    EXPECT_EQ(mMgr.openCachedDrawingDoc(KoString(L"missing.bdr"), false, doc), 13);
    EXPECT_EQ(errors(), recordsOf(13, 916));
}

// A success whose reply carries no box or camera measured nothing.
TEST_F(DrawingMgrTest, EmptyBoxOrCameraReplyIsAFailure) {
    ServerReply box;
    box.position = 31;
    box.setResult = true;
    box.result = S_OK;
    box.shape = ReplyShape::noArray;
    // Copied from the box reply, so the forced S_OK carries over and only the method and the shape
    // differ.
    ServerReply camera = box;
    camera.position = 33;
    camera.shape = ReplyShape::emptyArray;
    kotest::setServerReplies({box, camera});
    connect();
    const auto doc = newDocument();

    KoDbExtents extents;
    EXPECT_EQ(mMgr.getModelBBox(doc, 1, extents), KoCv::eModelBoundingBoxFailed);
    KoDbViewRepCamera held(KoGePoint3d(0, 0, 5), KoGePoint3d(1, 2, 3), KoGeVector3d(0, 1, 0));
    EXPECT_EQ(mMgr.setViewCameraInfo(doc, 1, KoDbViewRep::ViewOrientType{0}, held),
              KoCv::eSetViewCameraFailed);
    // A camera that could not be set leaves the caller's object as it was.
    EXPECT_EQ(held.eye(), KoGePoint3d(0, 0, 5));
    EXPECT_TRUE(errors().empty());
}

} // namespace

// The hand-over of a command's view to the request layer: what runs for
// each holder and view type, and the brackets it opens (error scope, the
// other modules' long work, the quiet command line), closed on every way out.

#include "CommandFixture.h"
#include "editor/RecordingHosts.h"
#include "kodb/KoDbGlobals.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/KoCvErrorList.h"
#include "shell/KoCvErrorScope.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"

#include <stdexcept>

namespace {

using Record = std::tuple<int, std::string, int>;

// Copies the error list into tuples of code, source file and line, which can be compared as a
// whole. A file name keeps the records from that file alone; null keeps them all.
std::vector<Record> errors(const char* onlyOf = nullptr) {
    std::vector<Record> found;
    for (const KoCv::ErrorRecord& record : KoCv::errorStack().records())
        if (onlyOf == nullptr || std::string(record.sourceFile) == onlyOf)
            found.emplace_back(record.code, record.sourceFile, record.line);
    return found;
}

class ProcessRequests : public CommandTest {
protected:
    // Both hosts are installed globally and the mutter state gets the value 3, so a run that
    // merely reset it to 0 or 1 would be noticed. The error list is emptied because it outlives a
    // single test.
    void SetUp() override {
        CommandTest::SetUp();
        KoCorvaneUtil::setKoVelmirHost(&mHost);
        kotest::setMerrowServiceHost(&mService);
        kodbCurrentGlobals()->setMutterState(3);
        KoCv::errorStack().clear();
    }
    // The hosts are members of this fixture, so the global pointers to them are cleared first,
    // before the command and the document are taken down.
    void TearDown() override {
        KoCorvaneUtil::setKoVelmirHost(nullptr);
        kotest::setMerrowServiceHost(nullptr);
        CommandTest::TearDown();
    }

    // After the run no error scope may be left open: a new outermost scope
    // empties the list.
    static bool errorScopesClosed() {
        // The record works as a probe. If a run left its scope open, the one created below would
        // be an inner scope and the record would survive; an empty list proves that it is the
        // outermost.
        KoCv::addError(KoCv::eViewSourceUnresolved, "stale", 1);
        const KoCv::ErrorScope next;
        return KoCv::errorStack().records().empty();
    }

    // Must be declared before the two hosts, which are built with a reference to it. Sharing one
    // log is what lets a test compare the order of calls between them.
    CallLog mLog;
    RecordingVelmirHost mHost{mLog};
    RecordingServiceHost mService{mLog};
};

// Without a view the run returns before it opens anything. The earlier record, code 9, is still
// there because no new outermost scope emptied the list, and the graphics are not flushed either.
TEST_F(ProcessRequests, WithoutAHolderNothingIsTouched) {
    KoCv::addError(KoCv::eViewSourceUnresolved, "earlier", 7);
    EXPECT_FALSE(command->processRequests());
    EXPECT_TRUE(mLog.empty());
    EXPECT_EQ(kodbCurrentGlobals()->mutterState(), 3);
    EXPECT_EQ(errors(), (std::vector<Record>{{9, "earlier", 7}}));
    EXPECT_EQ(kotest::graphicsCalls().flushed, 0);
}

// One way through processRequests: the view the command holds, the state of its drawing, and the
// error records expected from KoCvViewRep.
struct Path {
    const char* name;
    KoCvViewRep::CreateActionType holder;
    KoDbViewRep::ViewType type;
    bool editing;
    bool serverDrawing; // the drawing has a wrapper (without a server document)
    KoDbViewRep::SourceType source;
    std::vector<Record> records;
};

TEST_F(ProcessRequests, EveryWayOutClosesItsBrackets) {
    const std::vector<Record> failedRun{{1, "KoCvViewRep", 283}};
    const Path paths[] = {
        {"no context",
         KoCvViewRep::kNoAction,
         KoDbViewRep::kBaseView,
         false,
         true,
         KoDbViewRep::kFile,
         {}},
        {"no server drawing for a projected view",
         KoCvViewRep::kProjected,
         KoDbViewRep::kProjectedView,
         false,
         false,
         KoDbViewRep::kFile,
         {}},
        {"view type 1 runs nothing",
         KoCvViewRep::kBase,
         KoDbViewRep::kOtherView,
         false,
         true,
         KoDbViewRep::kFile,
         {}},
        // Without a model server the request manager fails every run.
        {"a base view", KoCvViewRep::kBase, KoDbViewRep::kBaseView, false, false,
         KoDbViewRep::kFile, failedRun},
        {"a projected view", KoCvViewRep::kProjected, KoDbViewRep::kProjectedView, false, true,
         KoDbViewRep::kFile, failedRun},
        {"a section view", KoCvViewRep::kSection, KoDbViewRep::kSectionView, false, true,
         KoDbViewRep::kFile, failedRun},
        {"a detail view", KoCvViewRep::kDetail, KoDbViewRep::kDetailView, false, true,
         KoDbViewRep::kFile, failedRun},
        {"an edited view", KoCvViewRep::kNoAction, KoDbViewRep::kProjectedView, true, true,
         KoDbViewRep::kFile, failedRun},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // The wrapper is looked up by database, and all the rows share one. Removing it first
        // keeps a row without a server drawing from finding the wrapper an earlier row made.
        KoCvBrkAppMgr::instance().destroyBdrWrapper(mDocument->database());
        if (path.serverDrawing)
            KoCvBrkAppMgr::instance().bdrWrapper(mDocument->database(), true, false);
        // An edited row passes a non-null id, here that of the named objects dictionary; the other
        // rows pass null. The first row may come back without a view, hence the check below.
        KoDbViewRepInfo* info = command->makeViewRep(
            path.holder, path.holder == KoCvViewRep::kNoAction && path.editing
                             ? mDocument->database()->namedObjectsDictionaryId()
                             : KoDbObjectId::kNull);
        if (info) {
            info->setViewType(path.type);
            info->setEditing(path.editing);
            info->setSourceType(path.source);
            command->setScale(0.5); // something to keep dirty
        }
        // Taken after the setup, which itself marks the scale as changed. A failed run must leave
        // these flags as they are, so that the changes still count as not yet carried out.
        const auto dirty = command->dirtyFlags();
        mLog.clear();
        KoCv::errorStack().clear();
        EXPECT_FALSE(command->processRequests());
        // A new base view's server drawing cannot be opened without a server:
        // those records are the wrapper's.
        EXPECT_EQ(errors("KoCvViewRep"), path.records);
        // The order is fixed: the host ends before the service although it also began first. The
        // same four calls are expected on the rows that run nothing.
        EXPECT_EQ(mLog, (CallLog{"host begin", "service begin", "host end", "service end"}));
        EXPECT_EQ(kodbCurrentGlobals()->mutterState(), 3);
        EXPECT_EQ(command->dirtyFlags(), dirty);
        EXPECT_EQ(command->requestMessages, 0);
        EXPECT_TRUE(errorScopesClosed());
        // Takes the view away from the command again, so that the next row starts without one.
        command->setActiveViewRepInfo(nullptr);
    }
    // One flush for each of the eight rows, those that fail or run nothing included.
    EXPECT_EQ(kotest::graphicsCalls().flushed, 8);
}

TEST_F(ProcessRequests, AQuietCommandLineStaysQuietAndAThrowingHostLeavesNothingOpen) {
    kodbCurrentGlobals()->setMutterState(0);
    command->makeViewRep(KoCvViewRep::kBase);
    EXPECT_FALSE(command->processRequests());
    EXPECT_EQ(kodbCurrentGlobals()->mutterState(), 0);

    class ThrowingHost : public RecordingVelmirHost {
    public:
        using RecordingVelmirHost::RecordingVelmirHost;
        // Leaves processRequests by an exception instead of a return, so the checks after it
        // depend on cleanup that also runs while the stack unwinds.
        void beginLongOperation(const KoDbViewRepInfo*) override {
            throw std::runtime_error("host failed");
        }
    };
    CallLog log;
    ThrowingHost throwing(log);
    KoCorvaneUtil::setKoVelmirHost(&throwing);
    // Differs from the 0 used above and from the 3 of SetUp, so the value found after the throw
    // can only be the one saved by this run.
    kodbCurrentGlobals()->setMutterState(5);
    EXPECT_THROW(command->processRequests(), std::runtime_error);
    EXPECT_EQ(kodbCurrentGlobals()->mutterState(), 5);
    EXPECT_TRUE(errorScopesClosed());
}

} // namespace

// One request run by the request manager: its phases in order inside the
// server and host transactions, what a failure takes back, the early exits
// with their records, the request-running flag and the annotation monitor.

#include "RequestFixture.h"

#include "kocore/testing.h"
#include "kopal/testing.h"
#include "requests/KoCvAnnotationMonitorToggle.h"
#include "requests/KoCvRequestContext.h"
#include "shell/IKoCvBdrWrapper.h"
#include "win/Library.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbTransactionManager.h"
#include "kodb/KoDbUndoHistory.h"

namespace {

// A typical test scripts the phases of the recording request, runs it once through a request
// manager and then reads what is left: the log of its calls, the record lines of the request
// layer, the running flag and, where begin made them, a host object and a server sheet. Script and
// log are static and outlive a run, so the loops that script several runs reset them at the start
// of each pass.
class RequestRun : public RequestTest {
protected:
    // The toggle is reached without an object, so a flag left set by one test would still be set
    // in the next.
    void TearDown() override {
        KoCvAnnotationMonitorToggle::reset();
        RequestTest::TearDown();
    }
};

TEST_F(RequestRun, PhasesRunInOrderInsideTransactionsThatKeepTheirWork) {
    Witnesses made;
    RecordingRequest::script.begin = [&] { return makeWitnesses(made); };
    KoCvRequestContext context(database());
    EXPECT_EQ(runRecorded(&context), S_OK);
    EXPECT_EQ(RecordingRequest::log,
              (std::vector<std::string>{"setContext", "begin", "execute " + std::to_string(doc()),
                                        "end"}));
    EXPECT_TRUE(RecordingRequest::runningDuringPhases);
    EXPECT_FALSE(KoCvRequest::isRequestRunning());
    EXPECT_EQ(RecordingRequest::destroyed, 1);
    // Read before sheetKept below, which empties the error list and would hide a record.
    EXPECT_TRUE(requestRecordLines().empty());
    EXPECT_TRUE(hostObjectKept(made));
    EXPECT_TRUE(sheetKept(made));
    EXPECT_EQ(database()->transactionManager()->numActiveTransactions(), 0);
}

// Whatever the failing phase, the server's sheet and the host's object made
// in the first phase are gone afterwards, unless the request keeps its work
// on failure. A thrown phase takes back everything whatever the request says.
TEST_F(RequestRun, AFailedPhaseTakesBackTheServersAndTheHostsWork) {
    // A failure of the request's own, told apart from the run's.
    constexpr HRESULT kOwnFailure = static_cast<HRESULT>(0x80070005u);
    const auto fails = [] { return kOwnFailure; };
    // The return type is spelled out because a lambda that just throws would deduce void, which
    // does not convert to std::function<HRESULT()>.
    const auto throws = []() -> HRESULT { throw std::runtime_error("phase"); };
    // An empty function lets that phase succeed: in "end fails" the run gets past an empty execute
    // and reaches the third phase. The count in phases includes the failing one, and kept covers
    // both witnesses.
    struct Case {
        const char* name;
        std::function<HRESULT()> execute;
        std::function<HRESULT()> end;
        bool keepOnFailure;
        HRESULT expected;
        std::size_t phases; // begin, execute, end seen
        bool kept;
    };
    // Traced for "execute fails": begin makes the witnesses, execute returns the failure and end
    // is not run, so phases is 2, one record 474 is left and both witnesses are gone. With
    // keepOnFailure the status and the record are the same but the witnesses stay. A throw in
    // execute answers E_FAIL and loses them even then. S_FALSE is 1, which FAILED takes for
    // success, so the three phases run, nothing is recorded and S_FALSE itself comes back.
    const Case cases[] = {
        {"execute fails", fails, {}, false, kOwnFailure, 2, false},
        {"end fails", {}, fails, false, kOwnFailure, 3, false},
        {"execute throws", throws, {}, false, E_FAIL, 2, false},
        {"kept on failure", fails, {}, true, kOwnFailure, 2, true},
        {"thrown though kept on failure", throws, {}, true, E_FAIL, 2, false},
        {"positive status", {}, [] { return S_FALSE; }, false, S_FALSE, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the destroyed count would otherwise add up over the passes. The reset also
        // drops the begin function that refers to the witnesses of the pass before.
        RecordingRequest::reset();
        KoCv::errorStack().clear();
        Witnesses made;
        RecordingRequest::script.begin = [&] { return makeWitnesses(made); };
        RecordingRequest::script.execute = c.execute;
        RecordingRequest::script.end = c.end;
        RecordingRequest::script.rollbackOnFailure = !c.keepOnFailure;
        KoCvRequestContext context(database());
        EXPECT_EQ(runRecorded(&context), c.expected);
        EXPECT_EQ(requestRecordLines(),
                  FAILED(c.expected) ? std::vector<int>{474} : std::vector<int>{});
        EXPECT_EQ(RecordingRequest::log.size(), 1 + c.phases);
        EXPECT_EQ(hostObjectKept(made), c.kept);
        EXPECT_EQ(sheetKept(made), c.kept);
        EXPECT_FALSE(KoCvRequest::isRequestRunning());
        EXPECT_EQ(RecordingRequest::destroyed, 1) << "released";
        EXPECT_EQ(database()->transactionManager()->numActiveTransactions(), 0);
    }
}

TEST_F(RequestRun, AFailedBeginSeesNoOtherPhase) {
    RecordingRequest::script.begin = [] { return E_FAIL; };
    KoCvRequestContext context(database());
    EXPECT_EQ(runRecorded(&context), E_FAIL);
    EXPECT_EQ(RecordingRequest::log, (std::vector<std::string>{"setContext", "begin"}));
}

// A context without a database leaves the request the working database it
// was given first.
TEST_F(RequestRun, AContextWithoutDatabaseKeepsTheWorkingDatabase) {
    KoCvRequestContext context;
    EXPECT_EQ(runRecorded(&context), S_OK);
    // SetUp made database() the working database, so this holds because the empty context did not
    // replace it with null.
    EXPECT_EQ(RecordingRequest::databaseAtBegin, database());
}

// Each way out before the phases, with the request layer's records; no phase
// runs and nothing of a transaction is left.
TEST_F(RequestRun, EarlyExitsAnswerTheirStatusWithTheirRecords) {
    // Declared before the table because its lambdas hold references to them. The first gets no
    // wrapper in this test; the second gets one inside its case, which carries that run on to the
    // server transaction.
    KoDbDatabase withoutWrapper;
    KoDbDatabase withoutDocument;
    struct Case {
        const char* name;
        std::function<HRESULT()> run;
        HRESULT expected;
        std::vector<int> lines;
    };
    KoCvRequestContext context(database());
    // Record 433 marks a type without a usable request, 443 a refused context and 474 a failure of
    // the run itself. The "document 0" case calls executeRequest directly, since runRecorded would
    // replace 0 with doc().
    const Case cases[] = {
        {"no request of the type",
         [&] { return mRequests.executeRequest(doc(), kRotateViewRequest, &context); },
         E_UNEXPECTED,
         {433}},
        {"factory without memory",
         [&] {
             mRequests.registerRequest(kBreakViewAlignmentRequest,
                                       [] { return static_cast<KoCvRequest*>(nullptr); });
             return mRequests.executeRequest(doc(), kBreakViewAlignmentRequest, &context);
         },
         E_UNEXPECTED,
         {433}},
        {"context refused",
         [&] {
             RecordingRequest::script.acceptContext = false;
             return runRecorded(&context);
         },
         E_FAIL,
         {443}},
        {"document 0",
         [&] { return mRequests.executeRequest(0, kMoveViewRequest, &context); },
         E_INVALIDARG,
         {474}},
        {"manager of no application manager",
         [&] {
             // This manager is given its own factory, so the run gets past the lookup that would
             // answer 433 and fails for want of the application manager.
             KoCvRequestMgr orphan;
             orphan.registerRequest(kMoveViewRequest, &RecordingRequest::create);
             return orphan.executeRequest(doc(), kMoveViewRequest, &context);
         },
         E_FAIL,
         {474}},
        {"display name missing",
         [&] {
             // The new definition names display text 9999, which is not among the ids the
             // fixture's resource library was given. The loop registers the regular definitions
             // again before the next case.
             manager().changeDefinitions().clear();
             manager().changeDefinitions().add(L"Corvane.Move.View.Request", 9999,
                                               kMoveViewRequest);
             return runRecorded(&context);
         },
         E_FAIL,
         {474}},
        {"no database",
         [&] {
             // Both sources of a database have to go, the working one here and the context's
             // below, or the run would still find a drawing.
             kodbHostApplicationServices()->setWorkingDatabase(nullptr);
             KoCvRequestContext none;
             return runRecorded(&none);
         },
         E_POINTER,
         {474}},
        {"database without server drawing",
         [&] {
             KoCvRequestContext other(&withoutWrapper);
             return runRecorded(&other);
         },
         E_POINTER,
         {474}},
        {"server transaction cannot start",
         [&] {
             EXPECT_NE(manager().bdrWrapper(&withoutDocument, true, false), nullptr);
             KoCvRequestContext other(&withoutDocument);
             return runRecorded(&other, 7);
         },
         E_FAIL,
         {474}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases change the script, the definitions and the working database, so these are put back
        // before each run. The error stack is cleared after that, so records of the preparation do
        // not count.
        RecordingRequest::reset();
        manager().changeDefinitions().clear();
        manager().changeDefinitions().registerAll();
        kodbHostApplicationServices()->setWorkingDatabase(database());
        KoCv::errorStack().clear();
        const std::size_t undoEntries = database()->undoHistory().undoEntryCount();
        EXPECT_EQ(c.run(), c.expected);
        EXPECT_EQ(requestRecordLines(), c.lines);
        for (const std::string& call : RecordingRequest::log)
            EXPECT_EQ(call, "setContext") << "no phase runs";
        EXPECT_FALSE(KoCvRequest::isRequestRunning());
        EXPECT_EQ(database()->undoHistory().undoEntryCount(), undoEntries);
        EXPECT_EQ(database()->transactionManager()->numActiveTransactions(), 0);
    }
    // The wrapper is released while the local database it was made for still exists.
    manager().destroyBdrWrapper(&withoutDocument);
}

// The model server can be neither reached nor started again: E_FAIL at once,
// before any request is made, and no record of the request layer.
TEST_F(RequestRun, AServerThatCannotComeBackFailsAtOnce) {
    killServer();
    kotest::setBriskenInteroperabilityPath(KoString());
    KoCvRequestContext context(database());
    EXPECT_EQ(runRecorded(&context), E_FAIL);
    EXPECT_TRUE(RecordingRequest::log.empty());
    EXPECT_TRUE(requestRecordLines().empty());
}

// In cloud-model mode the wrapper's document is 100 and the server scope does
// nothing; the host transaction is still made and taken back on failure.
TEST_F(RequestRun, InCloudModeTheHostTransactionStillRollsBack) {
    kotest::setMerrowDoc(true);
    ASSERT_EQ(KoCvBrkAppMgr::instance().initialize(), KoCv::eOk);
    IKoCvBdrWrapper* wrapper = KoCvBrkAppMgr::instance().bdrWrapper(database(), true, false);
    ASSERT_NE(wrapper, nullptr);
    ASSERT_EQ(wrapper->drawingDocumentId(), 100u);
    KoCvRequestMgr requests(&KoCvBrkAppMgr::instance());
    requests.registerRequest(kMoveViewRequest, &RecordingRequest::create);
    KoDbObjectId made;
    // Makes a host object and no sheet: makeWitnesses would also ask for a server sheet, and in
    // this mode the server scope takes nothing back.
    RecordingRequest::script.begin = [&] {
        auto* viewport = new KoDbViewport;
        EXPECT_EQ(database()->addKoDbObject(made, viewport), Vorn::eOk);
        viewport->close();
        return S_OK;
    };
    RecordingRequest::script.execute = [] { return E_FAIL; };
    KoCvRequestContext context(database());
    EXPECT_EQ(requests.executeRequest(100, kMoveViewRequest, &context), E_FAIL);
    KoDbObjectPointer<KoDbObject> object(made, KoDbOpenMode::kForRead);
    EXPECT_NE(object.openStatus(), Vorn::eOk);
    KoCvBrkAppMgr::instance().destroyBdrWrapper(database());
    KoCvBrkAppMgr::instance().uninitialize();
    kotest::setMerrowDoc(false);
}

// The annotation monitor steps before the run, by type, and only with the
// annotation module loaded.
TEST_F(RequestRun, AnnotationMonitorByType) {
    struct Case {
        int type;
        bool loaded;
        bool setBefore;
        int updates;
        bool setAfter;
    };
    // Without the module first: it cannot be unloaded again.
    const Case cases[] = {
        {kUpdateViewsRequest, false, true, 0, true},
        {kEditViewRequest, false, true, 0, true},
        {kEditViewRequest, false, false, 0, true},
        {kUpdateViewsRequest, true, true, 1, false},
        {kEditSectionLineRequest, true, false, 1, false},
        {kUpdateSheetRequest, true, true, 1, false},
        {kEditDetailViewBoundaryRequest, true, false, 1, false},
        {kEditViewRequest, true, false, 0, true},
        {kEditViewRequest, true, true, 1, false},
        {kMoveViewRequest, true, true, 0, true},
        {kCreateBaseViewRequest, true, false, 0, false},
    };
    KoCvRequestContext context(database());
    // An edit-view request alternates: with the flag down it sets the flag and updates nothing;
    // with the flag up and the module loaded it updates once and clears it. Without the module a
    // flag already up stays up. The view, sheet, section line and detail boundary types update in
    // a single run and end with the flag down, while the move and base view types leave the flag
    // as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.type << (c.loaded ? " loaded" : "") << (c.setBefore ? " set" : ""));
        if (c.loaded && GetModuleHandleW(L"KoDim.zmx") == nullptr)
            kotest::loadAnnotationModule();
        kotest::resetAnnotationModuleCounts();
        KoCvAnnotationMonitorToggle::reset();
        // One step from the cleared state sets the flag, just as a first edit-view request does.
        if (c.setBefore)
            KoCvAnnotationMonitorToggle::step();
        // The status is ignored: the monitor steps before the run, so a type whose request is
        // still pending counts as well.
        manager().requestMgr().executeRequest(doc(), c.type, &context);
        EXPECT_EQ(kotest::annotationMonitorUpdates(), c.updates);
        EXPECT_EQ(KoCvAnnotationMonitorToggle::isSet(), c.setAfter);
    }
}

} // namespace

// The change definitions and factories of the request types, the answers of
// types that have no request, and the pending requests of the types whose
// classes are still to come.

#include "RequestFixture.h"

#include "kopal/testing.h"
#include "requests/KoCvChangeDefinitions.h"
#include "requests/KoCvRequestContext.h"
#include "velmirobj/KoCvImageUtil.h"
#include "velmirobj/testing.h"

namespace {

struct Definition {
    std::uint32_t type;
    const wchar_t* internalName;
    const wchar_t* displayName;
};

// Written out from the table of request types, not from the module's own.
const Definition kDefinitions[] = {
    {1, L"Corvane.Create.Base.View.Request", L"[140]"},
    {2, L"Corvane.Create.Projected.View.Request", L"[141]"},
    {3, L"Corvane.Sync.Data.From.VORN.Request", L"[158]"},
    {5, L"Corvane.Update.Views.Request", L"[202]"},
    {6, L"Corvane.Edit.View.Request", L"[203]"},
    {7, L"Corvane.Change.Section.Participation.Request", L"[538]"},
    {8, L"Corvane.Edit.Section.Line.Request", L"[539]"},
    {9, L"Corvane.Create.Section.View.Request", L"[540]"},
    {10, L"Corvane.Create.Detail.View.Request", L"[541]"},
    {11, L"Corvane.Update.Layout.Request", L"[622]"},
    {12, L"Corvane.Delete.View.Layout.Request", L"[623]"},
    {13, L"Corvane.Copy.Layout.Request", L"[624]"},
    {14, L"Corvane.Copy.View.Request", L"[625]"},
    {15, L"Corvane.Move.View.Request", L"[626]"},
    {16, L"Corvane.Rotate.View.Request", L"[627]"},
    {17, L"Corvane.Break.View.Alignment.Request", L"[628]"},
    {18, L"Corvane.Repair.View.Alignment.Request", L"[629]"},
    {19, L"Corvane.Change.Standard_Settings.Request", L"[630]"},
    {20, L"Corvane.Delete.SelSet.Request", L"[631]"},
    {21, L"Corvane.Edit.Detail.View.Boundary.Request", L"[637]"},
    {22, L"Corvane.Set.Body.Hidden.Lines.Request", L"[654]"},
    {23, L"Corvane.Reverse.Section.View.Cutter.Request", L"[684]"},
};

class RequestRegistry : public RequestTest {};

TEST_F(RequestRegistry, TheTwentyTwoDefinitionsInTypeOrder) {
    const auto& definitions = manager().changeDefinitions().definitions();
    ASSERT_EQ(definitions.size(), std::size(kDefinitions));
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        SCOPED_TRACE(kDefinitions[i].type);
        EXPECT_EQ(definitions[i]->requestType(), kDefinitions[i].type);
        EXPECT_EQ(definitions[i]->internalName(), KoString(kDefinitions[i].internalName));
        EXPECT_EQ(definitions[i]->displayName(), KoString(kDefinitions[i].displayName));
        EXPECT_EQ(definitions[i]->owner(), &manager().changeDefinitions());
        EXPECT_EQ(manager().changeDefinitions().find(kDefinitions[i].type), definitions[i].get());
    }
    EXPECT_EQ(manager().changeDefinitions().find(4), nullptr);
}

// A second start after the manager let its server go registers the
// definitions again; without them every request would fail.
TEST_F(RequestRegistry, DefinitionsComeBackWithTheNextStart) {
    EXPECT_EQ(manager().uninitialize(), KoCv::eOk);
    EXPECT_TRUE(manager().changeDefinitions().definitions().empty());
    EXPECT_EQ(manager().initialize(), KoCv::eOk);
    EXPECT_EQ(manager().changeDefinitions().definitions().size(), 22u);
    EXPECT_EQ(manager().initialize(), KoCv::eOk);
    EXPECT_EQ(manager().changeDefinitions().definitions().size(), 22u) << "not twice";
}

// The in-process manager of cloud-model mode registers the request layer too,
// and installs the graphics host.
TEST_F(RequestRegistry, TheInProcessManagerRegistersTheRequestLayer) {
    kotest::setMerrowDoc(true);
    kotest::resetGsHost();
    KoCvBrkAppMgr& inProcess = KoCvBrkAppMgr::instance();
    ASSERT_NE(&inProcess, &manager());
    EXPECT_EQ(inProcess.initialize(), KoCv::eOk);
    EXPECT_EQ(inProcess.changeDefinitions().definitions().size(), 22u);
    EXPECT_NE(KoCvImageUtil::GsHost::installed(), nullptr);
    EXPECT_EQ(inProcess.uninitialize(), KoCv::eOk);
    EXPECT_TRUE(inProcess.changeDefinitions().definitions().empty());
    EXPECT_EQ(inProcess.initialize(), KoCv::eOk);
    EXPECT_EQ(inProcess.changeDefinitions().definitions().size(), 22u);
    inProcess.uninitialize();
    kotest::setMerrowDoc(false);
}

TEST_F(RequestRegistry, TypesWithoutARequestAnswerUnexpectedWithOneRecord) {
    KoCvRequestContext context(database());
    for (int type : {0, 4, 24}) {
        SCOPED_TRACE(type);
        KoCv::errorStack().clear();
        EXPECT_EQ(manager().requestMgr().executeRequest(doc(), type, &context), E_UNEXPECTED);
        EXPECT_EQ(requestRecordLines(), std::vector<int>{433});
    }
}

TEST_F(RequestRegistry, TheFirstRegistrationOfATypeWins) {
    KoCvRequestMgr requests(&manager());
    requests.registerRequest(kMoveViewRequest, nullptr);
    requests.registerRequest(kMoveViewRequest, &RecordingRequest::create);
    requests.registerRequest(kMoveViewRequest, [] { return static_cast<KoCvRequest*>(nullptr); });
    EXPECT_EQ(requests.registerRequests(), S_OK);
    KoCvRequestContext context(database());
    EXPECT_EQ(requests.executeRequest(doc(), kMoveViewRequest, &context), S_OK);
    EXPECT_EQ(RecordingRequest::log.size(), 4u) << "the recording request ran";
    EXPECT_EQ(RecordingRequest::destroyed, 1);
}

// Until their classes come, the registered requests fail their first phase
// honestly: E_NOTIMPL with the run's record, nothing kept.
TEST_F(RequestRegistry, EveryTypeHasAPendingRequestThatFailsHonestly) {
    KoCvRequestContext context(database());
    for (const Definition& definition : kDefinitions) {
        // The types with their own classes are tested with them.
        if (definition.type == kCreateBaseViewRequest ||
            definition.type == kCreateProjectedViewRequest)
            continue;
        SCOPED_TRACE(definition.type);
        KoCv::errorStack().clear();
        EXPECT_EQ(manager().requestMgr().executeRequest(doc(), static_cast<int>(definition.type),
                                                        &context),
                  E_NOTIMPL);
        EXPECT_EQ(requestRecordLines(), std::vector<int>{474});
    }
    EXPECT_FALSE(KoCvRequest::isRequestRunning());
}

// The requests that work on their context refuse none; the copies and the
// selection-set erasure take only the database.
TEST_F(RequestRegistry, PendingRequestsTakeTheirContextAsTheirClassesWill) {
    struct Case {
        int type;
        HRESULT expected;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {kUpdateViewsRequest, E_FAIL, {443}},     {kDeleteViewsOrSheetRequest, E_FAIL, {443}},
        {kCopySheetRequest, E_NOTIMPL, {474}},    {kCopyViewRequest, E_NOTIMPL, {474}},
        {kDeleteSelSetRequest, E_NOTIMPL, {474}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        KoCv::errorStack().clear();
        EXPECT_EQ(manager().requestMgr().executeRequest(doc(), c.type, nullptr), c.expected);
        EXPECT_EQ(requestRecordLines(), c.lines);
    }
}

} // namespace

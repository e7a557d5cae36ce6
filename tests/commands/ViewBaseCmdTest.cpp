// VIEWBASE against the stand-in server, answered as a script answers it:
// the views of an accepted placement are made and both transactions
// committed only after the request; a failed request, a cancel and a source
// that fails during the placement commit nothing.

#include "BaseCommandFixture.h"
#include "commands/KoCvViewBaseCmd.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/testing.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbTransactionManager.h"
#include "modelserver/testing.h"
#include "requests/KoCvChangeDefinitions.h"
#include "server/AppMgrServerFixture.h"
#include "shell/KoCvErrorList.h"
#include "shell/KoCvSystemVariable.h"
#include "support/ModelSpaceBodies.h"
#include "support/NullVelmirHost.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoDbViewRepUtil.h"
#include "velmirobj/testing.h"
#include "wqhostableui/testing.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace {

constexpr int kAddBaseView = 9;
constexpr int kGetOutOfDateReferences = 29;
constexpr int kStartTransaction = 94;
constexpr int kAbortTransaction = 95;
constexpr int kEndTransaction = 96;
constexpr unsigned kBasePrompt = 166;
constexpr unsigned kProjectedPrompt = 179;
constexpr unsigned kOptionsPrompt = 192;
constexpr unsigned kScalePrompt = 224;
constexpr unsigned kMerrowBasePrompt = 523;

// The long work of the module ends: each end moves the model file's time on,
// as an edit of the model while the views are made would.
class ModelEditingHost final : public NullVelmirHost {
public:
    explicit ModelEditingHost(std::filesystem::path model) : mModel(std::move(model)) {
        KoCorvaneUtil::setKoVelmirHost(this);
    }
    ~ModelEditingHost() { KoCorvaneUtil::setKoVelmirHost(nullptr); }
    ModelEditingHost(const ModelEditingHost&) = delete;
    ModelEditingHost& operator=(const ModelEditingHost&) = delete;

    void endLongOperation() override {
        std::filesystem::last_write_time(mModel, std::filesystem::last_write_time(mModel) +
                                                     std::chrono::seconds(10));
    }

private:
    std::filesystem::path mModel;
};

class ViewBaseOnServer : public AppMgrServerTest, protected CommandParts {
protected:
    void SetUp() override {
        AppMgrServerTest::SetUp();
        kotest::setServerCallLog(true);
        manager().initialize();
        ASSERT_EQ(KoCvBrkAppMgr::checkServerConnection(), KoCv::eOk);
        // A private copy of the bracket, which a test may change.
        const std::filesystem::path examples =
            std::filesystem::path(__FILE__).parent_path() / "../../examples/models";
        std::filesystem::create_directories(mInstall / "models" / "geometry");
        std::filesystem::copy_file(examples / "lbracket.kmodel",
                                   mInstall / "models/lbracket.kmodel");
        std::filesystem::copy_file(examples / "geometry/lbracket.step",
                                   mInstall / "models/geometry/lbracket.step");
        mModel = mInstall / "models/lbracket.kmodel";
        mDocument = koDocManagerPtr()->openDocument(
            win::fromUtf8((mInstall / "viewbase.dwg").string()).c_str());
        startCommand();
        manager().changeDefinitions().clear();
        manager().changeDefinitions().registerAll();
        // Commands of a script: no file dialog, the source prompt instead.
        kotest::setCommandActive(KOED_CMDACTIVE_SCRIPT);
    }
    void TearDown() override {
        kotest::setPromptHook(nullptr);
        stopCommand();
        AppMgrServerTest::TearDown();
    }

    KoDbDatabase* database() const { return mDocument->database(); }
    std::wstring modelPath() const { return win::fromUtf8(mModel.string()); }

    // Typed answers; ":enter" and ":cancel" as kohost reads them.
    static void script(std::initializer_list<std::wstring> typed) {
        for (const std::wstring& text : typed) {
            if (text == L":enter")
                kotest::answerEnter();
            else if (text == L":cancel")
                kotest::answerCancel();
            else
                kotest::answer(text);
        }
    }

    // VIEWBASE as its command function runs it, with a hook on the command
    // while each prompt waits.
    Vorn::PromptStatus
    viewBase(const std::function<void(KoCvViewBaseCmd&, const kotest::PromptRecord&)>& hook = {}) {
        mCalls = kotest::serverCallLog().size();
        KoCvViewBaseCmd viewBaseCmd;
        if (hook)
            kotest::setPromptHook(
                [&](const kotest::PromptRecord& prompt) { hook(viewBaseCmd, prompt); });
        const Vorn::PromptStatus status = viewBaseCmd.execute();
        kotest::setPromptHook(nullptr);
        return status;
    }

    // The transaction calls and view additions the server received since
    // the last VIEWBASE began, by position.
    std::vector<int> transactionCalls() const {
        std::vector<int> positions;
        const std::vector<std::string> log = kotest::serverCallLog();
        for (std::size_t i = mCalls; i < log.size(); ++i)
            for (int position : {kAddBaseView, kStartTransaction, kAbortTransaction,
                                 kEndTransaction, kGetOutOfDateReferences})
                if (log[i].rfind("dm " + std::to_string(position) + " ", 0) == 0)
                    positions.push_back(position);
        return positions;
    }

    int viewReps() const {
        KoDbObjectIdArray ids;
        EXPECT_EQ(KoDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase(database(), ids), Vorn::eOk);
        return ids.length();
    }

    static std::vector<kotest::PrintedMessage> printed(unsigned id) {
        std::vector<kotest::PrintedMessage> found;
        for (const kotest::PrintedMessage& message : kotest::printedMessages())
            if (message.resourceId == id)
                found.push_back(message);
        return found;
    }

    static std::wstring activeLayout() {
        KoString name;
        kodbLayoutManager()->getActiveLayoutName(name, true);
        return name.str();
    }

    // Nothing of the command is left in the drawing or open on either side:
    // the command's server transaction was started and taken back.
    void expectNothingCommitted() const {
        EXPECT_EQ(viewReps(), 0);
        EXPECT_EQ(database()->transactionManager()->numActiveTransactions(), 0);
        const std::vector<int> calls = transactionCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), kStartTransaction);
        EXPECT_EQ(calls.back(), kAbortTransaction);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), kEndTransaction), 0);
    }

    KoApDocument* mDocument = nullptr;
    std::filesystem::path mModel;
    std::size_t mCalls = 0;
};

TEST_F(ViewBaseOnServer, AcceptedViewsAreCommittedAfterTheRequestAndCounted) {
    struct Case {
        const char* name;
        std::vector<std::wstring> projected; // points, then Enter
        int echo;
        unsigned message; // 0: none
    };
    const Case cases[] = {
        {"three projected views", {L"220,80", L"100,160", L"220,160"}, 1, 229},
        {"the base view alone", {}, 1, 223},
        {"one, without echo", {L"220,80"}, 0, 0},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KoRbValue echo = KoRbValue::ofShort(static_cast<std::int16_t>(c.echo));
        ASSERT_EQ(koedSetVar(L"CMDECHO", &echo), Vorn::eNormal);
        kotest::clearPrintedMessages();
        script({L"File", modelPath(), L"100,80", L":enter"});
        for (const std::wstring& point : c.projected)
            script({point});
        script({L":enter"});
        std::vector<bool> createEnabled;
        std::vector<int> creationVariable;
        const Vorn::PromptStatus status = viewBase([&](KoCvViewBaseCmd& cmd,
                                                       const kotest::PromptRecord& prompt) {
            if (prompt.resourceId == kBasePrompt || prompt.resourceId == kProjectedPrompt) {
                createEnabled.push_back(cmd.isControlEnabled(KoCvViewEditor::ControlType(15)));
                creationVariable.push_back(KoCv::readShortVariable(L"VIEWCREATION").value_or(-1));
            }
        });
        EXPECT_EQ(status, Vorn::eNormal);
        EXPECT_TRUE(kotest::pendingAnswers().empty());
        made += 1 + static_cast<int>(c.projected.size());
        EXPECT_EQ(viewReps(), made);
        // The ribbon's create button once the base view is placed; the
        // contextual tab's variable shows the file source while the base
        // view is placed.
        EXPECT_EQ(createEnabled, (std::vector<bool>{false, true}));
        EXPECT_EQ(creationVariable, (std::vector<int>{1, 0})) << "put back after the base view";
        EXPECT_EQ(KoCv::readShortVariable(L"VIEWCREATION"), 0);

        // The command's transaction is started first and ended last, after
        // the request's views; nothing is taken back.
        const std::vector<int> calls = transactionCalls();
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front(), kStartTransaction);
        EXPECT_EQ(calls.back(), kEndTransaction);
        EXPECT_LT(std::find(calls.begin(), calls.end(), kAddBaseView) - calls.begin(),
                  static_cast<long>(calls.size()) - 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), kAbortTransaction), 0);
        EXPECT_EQ(database()->transactionManager()->numActiveTransactions(), 0);

        const auto counts = printed(229);
        const auto alone = printed(223);
        EXPECT_EQ(counts.size(), c.message == 229 ? 1u : 0u);
        EXPECT_EQ(alone.size(), c.message == 223 ? 1u : 0u);
        if (!counts.empty()) {
            EXPECT_NE(counts[0].text.find(std::to_wstring(c.projected.size())), std::wstring::npos)
                << counts[0].text;
        }
    }
}

TEST_F(ViewBaseOnServer, ACancelAfterALayoutSwitchBringsBackTheStartLayout) {
    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Model"), Vorn::eOk);
    script({L"File", modelPath(), L"Layout1", L":cancel"});
    std::wstring layoutWhilePlacing;
    EXPECT_EQ(viewBase([&](KoCvViewBaseCmd&, const kotest::PromptRecord& prompt) {
                  if (prompt.resourceId == kBasePrompt)
                      layoutWhilePlacing = activeLayout();
              }),
              Vorn::eNormal);
    EXPECT_EQ(layoutWhilePlacing, L"Layout1");
    EXPECT_EQ(activeLayout(), L"Model");
    EXPECT_EQ(KoCv::readShortVariable(L"TILEMODE"), 1);
    expectNothingCommitted();
    EXPECT_TRUE(printed(223).empty());
}

// The server reports during the placement that the source cannot be had:
// the placement ends and the command fails with the report of its kind.
TEST_F(ViewBaseOnServer, ASourceLostDuringThePlacementEndsTheCommand) {
    struct Case {
        const char* name;
        KoCv::ErrorStatus reported;
        unsigned message; // 0: the unresolved dialog instead
    };
    const Case cases[] = {
        {"unresolved", KoCv::eViewSourceUnresolved, 0},
        {"member file missing", KoCv::eMemberFileFailed, 770},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::resetTaskDialogs();
        kotest::clearPrintedMessages();
        script({L"File", modelPath(), L"100,80", L":enter"});
        EXPECT_EQ(viewBase([&](KoCvViewBaseCmd&, const kotest::PromptRecord& prompt) {
                      if (prompt.resourceId == kBasePrompt)
                          KoCv::addError(c.reported, "ServerView", 1);
                  }),
                  Vorn::eFailed);
        expectNothingCommitted();
        const std::vector<kotest::TaskDialogRecord> dialogs = kotest::taskDialogLog();
        if (c.message != 0) {
            EXPECT_EQ(printed(c.message).size(), 1u);
            EXPECT_TRUE(dialogs.empty());
            continue;
        }
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].entry, L"KoCorvane.VIEWBASE.Unresolved");
        EXPECT_EQ(dialogs[0].keyValues, (std::vector<WqHostTaskDialogKeyValue>{
                                            {L"source name", L"\"lbracket.kmodel\""}}));
    }
}

// The model changed while its views were made: below "EXPERT" 5 the user is
// told which files are out of date; from 5 on the server is not even asked.
TEST_F(ViewBaseOnServer, OutOfDateReferencesAreShownBelowExpertFive) {
    const ModelEditingHost host(mModel);
    for (int expert : {0, 5}) {
        SCOPED_TRACE(expert);
        kotest::resetTaskDialogs();
        const KoRbValue level = KoRbValue::ofShort(static_cast<std::int16_t>(expert));
        ASSERT_EQ(koedSetVar(L"EXPERT", &level), Vorn::eNormal);
        script({L"File", modelPath(), L"100,80", L":enter", L":enter"});
        EXPECT_EQ(viewBase(), Vorn::eNormal);
        const std::vector<int> calls = transactionCalls();
        const std::vector<kotest::TaskDialogRecord> dialogs = kotest::taskDialogLog();
        if (expert >= 5) {
            EXPECT_EQ(std::count(calls.begin(), calls.end(), kGetOutOfDateReferences), 0);
            EXPECT_TRUE(dialogs.empty());
            continue;
        }
        EXPECT_EQ(std::count(calls.begin(), calls.end(), kGetOutOfDateReferences), 1);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].entry, L"KoCorvane.BriskenReferences.OutOfDate");
        EXPECT_EQ(dialogs[0].keyValues,
                  (std::vector<WqHostTaskDialogKeyValue>{{L"LISTOFFILES", modelPath()}}));
    }
}

// The current model-space view orients the view: its camera goes into the
// server's units once the placement is accepted, just before the request;
// the scale the user typed stays through the orientation change.
TEST_F(ViewBaseOnServer, TheCurrentModelSpaceViewIsTakenInServerUnitsOnAcceptance) {
    // The camera looks at the centre of the bracket's solid, 60 by 40 by 50.
    testbodies::add(database(), testbodies::bracket());
    const KoRbValue target = KoRbValue::ofPoint(100, 100, 100);
    const KoRbValue direction = KoRbValue::ofPoint(0, -3, 4);
    ASSERT_EQ(koedSetVar(L"TARGET", &target), Vorn::eNormal);
    ASSERT_EQ(koedSetVar(L"VIEWDIR", &direction), Vorn::eNormal);
    script(
        {L"Model", L"100,80", L"sCale", L"1:2", L"Orientation", L"Current", L":enter", L":enter"});
    KoGePoint3d targetWhilePlacing;
    EXPECT_EQ(viewBase([&](KoCvViewBaseCmd& cmd, const kotest::PromptRecord& prompt) {
                  if (prompt.resourceId == kProjectedPrompt)
                      targetWhilePlacing = cmd.activeViewRepInfo()->target();
              }),
              Vorn::eNormal);
    EXPECT_TRUE(kotest::pendingAnswers().empty());

    KoDbObjectIdArray ids;
    ASSERT_EQ(KoDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase(database(), ids), Vorn::eOk);
    ASSERT_EQ(ids.length(), 1);
    KoDbObjectPointer<KoDbViewRep> view(ids[0], KoDbOpenMode::kForRead);
    ASSERT_EQ(view.openStatus(), Vorn::eOk);
    KoGePoint3d eye;
    KoGePoint3d viewTarget;
    KoGeVector3d up;
    ASSERT_EQ(view->camera(eye, viewTarget, up), Vorn::eOk);
    const double f = KoDbViewRepUtil::getUnitConversionFactor(database());
    const KoGePoint3d expected(30 / f, 20 / f, 25 / f);
    EXPECT_TRUE(viewTarget.isEqualTo(expected))
        << viewTarget.x << "," << viewTarget.y << "," << viewTarget.z;
    EXPECT_TRUE(eye.isEqualTo(expected + KoGeVector3d(0, -0.6, 0.8)))
        << eye.x << "," << eye.y << "," << eye.z;
    EXPECT_FALSE(targetWhilePlacing.isEqualTo(expected)) << "not before the acceptance";
    EXPECT_EQ(view->impViewRep()->viewOrientType(), KoDbViewRep::kLastOrient);
    EXPECT_EQ(view->impViewRep()->scale(false), 0.5) << "the typed scale stays";
}

// A Merrow design the document holds is placed as a base view alone.
TEST_F(ViewBaseOnServer, AMerrowDesignPutsTheJigInBaseMode) {
    KoDbViewRepModelSpaceViewMgr* manager =
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database(), true, KoString());
    ASSERT_EQ(manager->addMemMerrowSource(KoString(L"DesignInfo"))
                  ->setBodies({testbodies::box(0, 0, 0, 40, 20, 10)}),
              Vorn::eOk);
    script({L"meRrow", win::fromUtf8(mInstall.string()), L"", L":cancel"});
    std::vector<unsigned> modes;
    EXPECT_EQ(viewBase([&](KoCvViewBaseCmd& cmd, const kotest::PromptRecord& prompt) {
                  if (prompt.resourceId == kMerrowBasePrompt && cmd.placeJig())
                      modes.push_back(cmd.placeJig()->mode());
              }),
              Vorn::eNormal);
    EXPECT_EQ(modes, (std::vector<unsigned>{KoCvViewPlaceJig::kBase}));
}

// The drawing refuses the new view rep: the request fails after the server
// made its view.
TEST_F(ViewBaseOnServer, AFailedRequestCommitsNothingAndSaysNoViewWasMade) {
    kotest::setViewRepFault(kotest::ViewRepFault::createViewRep, true);
    script({L"File", modelPath(), L"100,80", L":enter", L"220,80", L":enter"});
    EXPECT_EQ(viewBase(), Vorn::eFailed);
    kotest::resetViewRepFaults();
    expectNothingCommitted();
    EXPECT_EQ(printed(142).size(), 1u);
    EXPECT_TRUE(printed(229).empty());
}

// An exception inside the command stops at its command function: the host
// sees the command end, the user is told, and both transactions are taken
// back by their scopes.
TEST_F(ViewBaseOnServer, NoExceptionLeavesTheCommandFunction) {
    script({L"File", modelPath(), L"100,80"});
    mCalls = kotest::serverCallLog().size();
    kotest::setPromptHook([](const kotest::PromptRecord& prompt) {
        if (prompt.resourceId == kBasePrompt)
            throw std::runtime_error("lost");
    });
    EXPECT_NO_THROW(KoVelmirZmxApp::cmdViewBase());
    kotest::setPromptHook(nullptr);
    EXPECT_EQ(printed(143).size(), 1u);
    expectNothingCommitted();
}

// The ribbon changes the scale while the scale prompt waits: the command
// types the accept keyword, which ends that prompt and brings back the
// options prompt; the view keeps the ribbon's scale.
TEST_F(ViewBaseOnServer, ARibbonChangeEndsTheWaitingPrompt) {
    script({L"File", modelPath(), L"100,80", L"sCale", L":enter", L":enter"});
    EXPECT_EQ(viewBase([&](KoCvViewBaseCmd& cmd, const kotest::PromptRecord& prompt) {
                  if (prompt.resourceId == kScalePrompt)
                      cmd.setScale(0.25);
              }),
              Vorn::eNormal);
    EXPECT_TRUE(kotest::pendingAnswers().empty());
    const std::vector<kotest::PromptRecord>& asked = kotest::prompts();
    const auto scale = std::find_if(asked.begin(), asked.end(), [](const auto& prompt) {
        return prompt.resourceId == kScalePrompt;
    });
    ASSERT_NE(scale, asked.end());
    EXPECT_TRUE(scale->fromCommandLine);
    EXPECT_EQ(scale->answer, L"ACCEPT");
    ASSERT_NE(scale + 1, asked.end());
    EXPECT_EQ((scale + 1)->resourceId, kOptionsPrompt);

    KoDbObjectIdArray ids;
    ASSERT_EQ(KoDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase(database(), ids), Vorn::eOk);
    ASSERT_EQ(ids.length(), 1);
    KoDbObjectPointer<KoDbViewRep> view(ids[0], KoDbOpenMode::kForRead);
    ASSERT_EQ(view.openStatus(), Vorn::eOk);
    EXPECT_EQ(view->impViewRep()->scale(false), 0.25);
}

} // namespace

// Without a model server the command cannot prepare its view: it says so
// while "CMDECHO" is on, and fails either way.
TEST_F(BaseCommandTest, ViewBaseWithoutTheServerFails) {
    for (std::int16_t echo : {1, 0}) {
        SCOPED_TRACE(echo);
        setVariable(L"CMDECHO", echo);
        kotest::clearPrintedMessages();
        KoCvViewBaseCmd viewBase;
        EXPECT_EQ(viewBase.execute(), Vorn::eFailed);
        EXPECT_EQ(messageIds(), echo ? std::vector<unsigned>{494} : std::vector<unsigned>{});
        EXPECT_TRUE(promptIds().empty());
    }
}

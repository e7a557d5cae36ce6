// The command base: the ribbon's buttons, the set-up of the command bodies,
// the automatic scale of a new base view, repainting, and copies.

#include "CommandFixture.h"
#include "editor/RecordingHosts.h"
#include "kocore/KoEdFunctions.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbScaleList.h"
#include "kopal/testing.h"
#include "shell/KoCvDocInfo.h"
#include "shell/KoCvSessionDocIntVar.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"

#include <cmath>

namespace {

// A command with a base view holder whose description points at a layout of known size, so that
// the scale tests can work out their expected numbers by hand.
class CommandBase : public CommandTest {
protected:
    // The base set-up comes first because it opens the document and makes the command used here.
    // The layout is opened for writing in a local pointer, which closes it at the end of this
    // function, before a test body needs it.
    void SetUp() override {
        CommandTest::SetUp();
        info = command->makeViewRep(KoCvViewRep::kBase);
        layout = kodbLayoutManager()->findLayoutNamed(L"Layout1", mDocument->database());
        info->setLayoutId(layout);
        // Paper of diagonal 400 mm, printed whole at 1:1.
        KoDbObjectPointer<KoDbLayout> sheet(layout, KoDbOpenMode::kForWrite);
        ASSERT_EQ(sheet.openStatus(), Vorn::eOk);
        sheet->setPlotPaperSize(240.0, 320.0);
        sheet->setPlotPaperMargins(0, 0, 0, 0);
    }
    // A failed assertion here leaves just this helper: the test that called it goes on, though it
    // is marked as failed.
    static void setVariable(const wchar_t* name, std::int16_t value) {
        KoRbValue record = KoRbValue::ofShort(value);
        ASSERT_EQ(koedSetVar(name, &record), 5100);
    }

    // Borrowed from the request context of the command's holder, so a test that resets the command
    // must not use it afterwards.
    KoDbViewRepInfo* info = nullptr;
    KoDbObjectId layout;
};

TEST_F(CommandBase, RibbonButtonsTypeTheirKeywords) {
    command->close();
    EXPECT_TRUE(command->isAccepted());
    ASSERT_EQ(mDocument->commandQueue().size(), 1u);
    const KoApDocument::QueuedString& accept = mDocument->commandQueue().back();
    EXPECT_EQ(accept.text, L"_ACCEPT\n");
    EXPECT_EQ(std::make_tuple(accept.activate, accept.finishInactive, accept.echo),
              std::make_tuple(false, true, false));
    // No options prompt is waiting, so this call queues nothing, and the list below goes straight
    // from accept to select.
    command->move(); // only while the options prompt waits
    command->select();
    command->selectDepth();
    command->returnToLayout();
    std::vector<std::wstring> queued;
    for (const auto& entry : mDocument->commandQueue())
        queued.push_back(entry.text);
    EXPECT_EQ(queued,
              (std::vector<std::wstring>{L"_ACCEPT\n", L"_Select\n", L"_Depth\n", L"_Layout\n"}));
    // Discarding goes to the host as a menu string and not through the document's command queue
    // that the other buttons use.
    command->discard();
    EXPECT_TRUE(command->isDiscarded());
    ASSERT_EQ(kotest::menuStrings().size(), 1u);
    EXPECT_EQ(kotest::menuStrings()[0].text, L"^C^C");
    EXPECT_FALSE(kotest::menuStrings()[0].flag);

    command->setIsAccepted(false);
    EXPECT_FALSE(command->isAccepted());
    // The two ribbon types rest at different values: the boundary type at all bits set, both
    // before and after a reset, the section type at 0.
    EXPECT_EQ(command->getBoundaryType4Ribbon(), 0xFFFFFFFFu);
    command->resetBoundaryType4Ribbon();
    EXPECT_EQ(command->getBoundaryType4Ribbon(), 0xFFFFFFFFu);
    command->resetSectionType4Ribbon();
    EXPECT_EQ(command->getSectionType4Ribbon(), 0u);
}

TEST_F(CommandBase, PlaceJigControlsNeedTheJigAndTheOptionsPrompt) {
    // Each control is tried with no jig, with a jig alone, and with a jig while the options prompt
    // is active; the last state alone enables it.
    for (int control : {13, 30}) {
        EXPECT_FALSE(command->isControlEnabled(KoCvViewEditor::ControlType(control)));
        command->setPlaceJig(std::make_unique<TestPlaceJig>());
        EXPECT_FALSE(command->isControlEnabled(KoCvViewEditor::ControlType(control)));
        command->setStateFlag(KoCvViewCommonCmd::kViewOptionsPromptActive);
        EXPECT_TRUE(command->isControlEnabled(KoCvViewEditor::ControlType(control)));
        command->clearStateFlag(KoCvViewCommonCmd::kViewOptionsPromptActive);
        // Takes the jig away again so that control 30 starts from the same state as control 13
        // did.
        command->setPlaceJig(nullptr);
    }
    EXPECT_TRUE(command->isControlEnabled(KoCvViewEditor::ControlType(12))) << "the editor's rule";
}

TEST_F(CommandBase, InitializeWantsPaperSpaceAndAServerDrawing) {
    setVariable(L"CVPORT", 2);
    EXPECT_FALSE(command->onInitialize());
    EXPECT_EQ(messageIds(), std::vector<unsigned>{165});
    setVariable(L"CMDECHO", 0);
    // Drops the message of the first attempt; otherwise the check for silence with the echo off
    // would see message 165 from before.
    kotest::clearPrintedMessages();
    EXPECT_FALSE(command->onInitialize());
    EXPECT_TRUE(kotest::printedMessages().empty());
    // Gets past the paper-space check, so the next refusal comes from the drawing's missing server
    // document. The echo is still 0 here, which is why message 40031 shows that this one ignores
    // it.
    setVariable(L"CVPORT", 1);
    // No server document for the drawing: said whatever the echo.
    EXPECT_FALSE(command->onInitialize());
    EXPECT_EQ(messageIds(), std::vector<unsigned>{40031});
    EXPECT_FALSE(command->validateBdrDocument(nullptr, false));
    // In cloud-model mode the drawing needs none.
    kotest::setMerrowDoc(true);
    EXPECT_TRUE(command->onInitialize());
    EXPECT_TRUE(command->initStandardSettings());
    // The mode is set outside the command and would outlast it, so the test switches it off
    // itself.
    kotest::setMerrowDoc(false);
}

TEST_F(CommandBase, ModelSpaceExtentsAndCamera) {
    // The stand-in's model space holds no solids: the origin.
    EXPECT_TRUE(command->initSolidExtents(false, KoDbObjectIdArray()));
    EXPECT_EQ(command->solidExtents().minPoint(), KoGePoint3d(0, 0, 0));
    EXPECT_EQ(command->solidExtents().maxPoint(), KoGePoint3d(0, 0, 0));
    EXPECT_EQ(command->allSolidsExtents().maxPoint(), KoGePoint3d(0, 0, 0));
    KoDbObjectIdArray bodies;
    bodies.append(mDocument->database()->namedObjectsDictionaryId());
    EXPECT_FALSE(command->initSolidExtents(true, bodies)) << "that is no solid";
    EXPECT_EQ(command->solidExtents().maxPoint(), KoGePoint3d(0, 0, 0));

    // Extents at the origin leave the host's camera as read: a plan view.
    EXPECT_FALSE(command->initModelSpaceCamera());
    EXPECT_EQ(command->msCurrentCamera().eye(), KoGePoint3d(0, 0, 1));
    EXPECT_EQ(command->msCurrentCamera().upVector(), KoGeVector3d(0, 1, 0));
    EXPECT_FALSE(command->initMerrowCamera()) << "no Merrow design";
}

TEST_F(CommandBase, AutomaticScaleOfAModelFile) {
    auto jig = std::make_unique<TestPlaceJig>();
    // The command takes ownership of the jig, so the reference is taken before the move; through
    // it the test changes the extents later.
    TestPlaceJig& placeJig = *jig;
    command->setPlaceJig(std::move(jig));
    info->setFullFileName(KoString(L"/models/block.kmodel"));
    info->setScale(1.0);
    command->setSourceDocInfoQuery(
        std::make_unique<KoCvViewSourceDocInfoQuery>(KoDbViewRep::kFile));
    // Without the preview's extents nothing is proposed.
    EXPECT_TRUE(command->autoScaleToLayout(true));
    EXPECT_EQ(info->scale(), 1.0);
    // A model 1 cm by 3 cm from the front: 10 by 30 on the drawing (a
    // diagonal of 31.6); a quarter of the paper's 400 wants 3.16: the
    // drawing's scale nearest 3 by ratio.
    placeJig.hasExtents = true;
    placeJig.extentsMax = KoGePoint3d(1, 3, 0);
    EXPECT_TRUE(command->autoScaleToLayout(false));
    EXPECT_EQ(info->scale(), 1.0) << "proposed, not applied";
    EXPECT_TRUE(command->autoScaleToLayout(true));
    // By ratio 4 lies nearer to 3 than 2 does: 4/3 is 1.33 and 3/2 is 1.5, although both differ
    // from 3 by 1.
    EXPECT_NEAR(info->scale(), 4.0, 1e-12); // the default list's 4:1
    EXPECT_FALSE(command->isSettingAutoScale());
    // Only a new base view takes one.
    info->setViewType(KoDbViewRep::kProjectedView);
    EXPECT_FALSE(command->autoScaleToLayout(true));
}

// With no solids the diagonal is 0, and a quarter of the paper's 400 divided by it would be
// infinite. The call still answers true and the 0.5 set beforehand stays.
TEST_F(CommandBase, AnEmptyModelSpaceNeverGetsAnInfiniteScale) {
    info->setSourceType(KoDbViewRep::kModelSpace);
    info->setScale(0.5);
    command->initSolidExtents(false, KoDbObjectIdArray());
    // The answer is ignored on purpose: for extents at the origin this call returns false, which
    // is no failure of the test.
    command->initModelSpaceCamera();
    EXPECT_TRUE(command->autoScaleToLayout(true));
    EXPECT_EQ(info->scale(), 0.5);
    EXPECT_TRUE(std::isfinite(info->scale()));
}

TEST_F(CommandBase, ACloudDesignsScaleJoinsTheListAppliedOrNot) {
    CallLog log;
    RecordingServiceHost service(log);
    service.sourceScale = KoString(L"1:7");
    // The host is a local registered by address, so it has to be unregistered before the test
    // ends.
    kotest::setMerrowServiceHost(&service);
    info->setSourceType(KoDbViewRep::kMerrow);
    info->setSourceKey(KoString(L"design-1"));
    EXPECT_TRUE(command->autoScaleToLayout(false));
    std::vector<KoDbScaleList::Entry> entries;
    KoDbScaleList::entries(mDocument->database(), entries);
    // The call above did not apply the scale, yet its entry must already be in the drawing's list.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const auto& entry) { return entry.name == L"1:7"; }));
    EXPECT_EQ(log, CallLog{"scale of design-1"});
    EXPECT_TRUE(command->autoScaleToLayout(true));
    EXPECT_NEAR(info->scale(), 1.0 / 7.0, 1e-12);
    // A host that cannot say keeps the scale.
    service.sourceScaleStatus = 1;
    // A new text next to the failing status: were the status ignored, the scale would become 1/9
    // instead of staying at 1/7.
    service.sourceScale = KoString(L"1:9");
    EXPECT_TRUE(command->autoScaleToLayout(true));
    EXPECT_NEAR(info->scale(), 1.0 / 7.0, 1e-12);
    kotest::setMerrowServiceHost(nullptr);
}

TEST_F(CommandBase, RepaintingFlushesTheDocumentAndACornerOfItsWindow) {
    KoCvViewCommonCmd::flushGraphics();
    EXPECT_EQ(kotest::graphicsCalls().queued, 1);
    EXPECT_EQ(kotest::graphicsCalls().enabled, 1);
    EXPECT_EQ(kotest::graphicsCalls().flushed, 1);
    ASSERT_EQ(kotest::invalidatedRects().size(), 1u);
    const kotest::InvalidatedRect& corner = kotest::invalidatedRects()[0];
    EXPECT_EQ(std::make_tuple(corner.rect.left, corner.rect.top, corner.rect.right,
                              corner.rect.bottom, corner.erase),
              std::make_tuple(0, 0, 10, 10, true));
    // The count stays at 1 because a flush without a document window adds no second rectangle.
    kotest::setDocumentWindowMissing(true);
    KoCvViewCommonCmd::flushGraphics();
    EXPECT_EQ(kotest::invalidatedRects().size(), 1u);
}

TEST_F(CommandBase, CopiesFreeNothingTwiceAndTheDestructorLeavesItsSlot) {
    // Makes sure there is a parent description to copy; with a null one the comparisons below
    // would prove nothing.
    ASSERT_TRUE(command->initParentViewRepInfo(mDocument->database()->namedObjectsDictionaryId()) ||
                command->parentViewRepInfo() != nullptr);
    {
        TestCommand copy(*command);
        // A shared pointer would be deleted by both commands when the copy goes at the end of this
        // block. The view holder is not carried over at all: the copy has none and the original
        // keeps its own.
        EXPECT_NE(copy.parentViewRepInfo(), command->parentViewRepInfo());
        EXPECT_EQ(copy.viewRep(), nullptr);
        TestCommand assigned;
        assigned = *command;
        EXPECT_NE(assigned.parentViewRepInfo(), command->parentViewRepInfo());
        EXPECT_EQ(assigned.viewRep(), nullptr);
    }
    EXPECT_NE(command->viewRep(), nullptr);

    KoCvDocInfo* docInfo = KoCvDocInfo::getDocInfo(mDocument);
    TestCommand other;
    docInfo->setViewEditor(&other);
    // The slot names the other command at this moment, so the destructor may clear it only when it
    // finds itself there.
    command.reset();
    EXPECT_EQ(docInfo->viewEditor(), &other) << "another command's slot";
    docInfo->setViewEditor(nullptr);
}

TEST_F(CommandBase, ViewEditorVariableShowsTheSourceKindUntilRestored) {
    KoCvDocInfo* docInfo = KoCvDocInfo::getDocInfo(mDocument);
    KoCvSessionDocIntVar* variable = docInfo->viewCreationVar();
    info->setSourceType(KoDbViewRep::kModelSpace);
    // Reads the variable through the host, not through the document's object, so both sides can be
    // compared. It uses a non-fatal check because a fatal one cannot return from a lambda that
    // yields a value.
    auto hostValue = [&] {
        KoRbValue value;
        EXPECT_EQ(koedGetVar(variable->name(), &value), 5100);
        return value.shortValue;
    };

    TestCommand noHolder;
    noHolder.initViewEditorSysVar(variable);
    EXPECT_EQ(variable->value(), 0) << "nothing without the request holder";

    command->initViewEditorSysVar(variable);
    EXPECT_EQ(variable->value(), 3);
    EXPECT_EQ(hostValue(), 3) << "the current document's value reaches the host at once";
    command->restoreViewEditorSysVar();
    EXPECT_EQ(variable->value(), 0);
    EXPECT_EQ(hostValue(), 0);

    // Armed again, the destructor puts it back.
    command->initViewEditorSysVar(variable);
    EXPECT_EQ(hostValue(), 3);
    command.reset();
    EXPECT_EQ(docInfo->viewCreationVar()->value(), 0);
    EXPECT_EQ(hostValue(), 0);
}

} // namespace

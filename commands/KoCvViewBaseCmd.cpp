// The base view command's body: the source, the placement and, once the
// user accepted, the views made inside one server transaction.

#include "commands/KoCvViewBaseCmd.h"

#include "commands/KoCvViewSourceChoice.h"
#include "editor/KoCvMessage.h"
#include "editor/KoCvViewPlaceJig.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoApLongTransactionManager.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbLongTransaction.h"
#include "kodb/KoDbObjectPointer.h"
#include "koge/KoGeTol.h"
#include "requests/KoCvBaseProjectedViewRequestContext.h"
#include "requests/KoCvViewRepUtil.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvDrawingMgr.h"
#include "server/KoCvServerTransaction.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvCmdUtil.h"
#include "shell/KoCvErrorList.h"
#include "shell/KoCvErrorScope.h"
#include "shell/KoCvSystemVariable.h"
#include "velmirobj/IKoMerrowServiceHost.h"
#include "velmirobj/KoCvMerrowTransaction.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <vector>

namespace {

constexpr unsigned kTransactionName = 140;
constexpr unsigned kNoViewMade = 142;
constexpr unsigned kMemberFileMissing = 770;
constexpr unsigned kAssemblyMemberFileMissing = 771;
constexpr const wchar_t* kInternalTransactionName = L"Corvane.BaseView";
constexpr const wchar_t* kOutOfDateDialog = L"KoCorvane.BriskenReferences.OutOfDate";
// Bits of the source flags: 4 marks an assembly, 256 a family table. They are tested separately,
// so a value of 260 carries both.
constexpr std::uint32_t kAssemblySource = 4;
constexpr std::uint32_t kFamilyTableSource = 256;
// From this "EXPERT" level on the user is not told of out-of-date references.
constexpr int kQuietExpertLevel = 5;

// Empty when there is no layout manager.
KoString activeLayoutName(KoDbDatabase* database) {
    KoString name;
    if (KoDbLayoutManager* layouts = kodbLayoutManager())
        layouts->getActiveLayoutName(name, true, database);
    return name;
}

} // namespace

Vorn::PromptStatus KoCvViewBaseCmd::execute() {
    // Declared first and so destroyed last, after both transactions have ended, whichever return
    // is taken.
    const KoCv::ErrorScope errors;
    if (!onInitialize())
        return Vorn::eFailed;
    KoDbDatabase* database = workingDatabase();
    // Read before the source choice, because the steps that follow may change the current layout
    // and a cancelled drag has to find its way back.
    const KoString startLayout = activeLayoutName(database);

    KoCvViewSourceChoice choice;
    choice.database = database;
    choice.sourceKind = KoDbViewRep::kModelSpace;
    choice.partial = false;
    // The status is passed on unchanged, so the caller can tell a choice that was cancelled from
    // one that failed.
    if (const Vorn::PromptStatus chosen = selectSource(choice); chosen != Vorn::eNormal)
        return chosen;
    KoCvViewRequestContext* context = viewRep()->viewRequestContext();
    // A null context gives a null info, so the one test of info below covers both pointers.
    KoDbViewRepInfo* info = context ? context->viewRepInfo() : nullptr;
    if (info == nullptr || initViewInfoFromSource(info, choice) != Vorn::eNormal)
        return Vorn::eFailed;
    // The kind of source decides two things: whether the jig places a base view alone or projected
    // views with it, and whether the host transaction gets a database. For other sources than
    // Merrow it gets null.
    const bool merrow = sourceType() == KoDbViewRep::kMerrow;
    KoCvViewPlaceJig* jig =
        createPlaceJig(merrow ? KoCvViewPlaceJig::kBase : KoCvViewPlaceJig::kBaseProjected);

    KoCvBdrWrapper* wrapper = KoCvBrkAppMgr::instance().bdrWrapper(database, false, false);
    if (wrapper == nullptr)
        return Vorn::eFailed;
    // Both transactions end uncommitted unless the views were made; the host
    // transaction ends first.
    const KoString name = KoCorvaneUtil::loadResourceString(kTransactionName);
    // The declaration order matters: locals are destroyed in reverse, which is what ends the host
    // transaction before this one. Swapping the two would turn that round.
    KoCvServerTransaction serverTransaction(
        KoCvServerTransaction::kAll & ~KoCvServerTransaction::kCommit, wrapper);
    serverTransaction.start(CString(name.kwsz()), wrapper);
    KoCvMerrowTransaction hostTransaction(name, kInternalTransactionName,
                                          merrow ? database : nullptr);
    hostTransaction.unsetFlag(KoCvMerrowTransaction::kCommit);

    // The scale is set inside the transactions and before the jig runs. A member file found
    // missing by then ends the command without putting the user through a drag.
    autoScaleToLayout(true);
    if (KoCv::errorStack().contains(KoCv::eMemberFileFailed)) {
        reportMissingMember();
        return Vorn::eFailed;
    }
    // Both bits are needed: 260 (256 + 4) brings the representations into step, while 4 or 256
    // alone does not.
    const std::uint32_t sourceFlags = info->briskenSourceFlags();
    if ((sourceFlags & kAssemblySource) && (sourceFlags & kFamilyTableSource))
        KoCvViewRepUtil::syncRepresentationsForMember(sourceDocInfoQuery(), info, false);
    initViewEditorSysVar(getViewSystemVar());

    const int dragStatus = jig->run();
    // Asked before the drag status is looked at, so a source failure is told and returned as
    // failed even when the drag was also cancelled.
    if (reportSourceFailure(KoString(info->fullFileName())))
        return Vorn::eFailed;
    // Any status but 0 ends the command without views, yet as normal. Only a cancel goes back to
    // the starting layout. The commit flags are still off, so both transactions end uncommitted.
    if (dragStatus != 0) {
        if (dragStatus == KoEdJig::kCancel)
            restoreStartLayout(startLayout);
        return Vorn::eNormal;
    }

    std::vector<KoCvViewPlaceJig::Placement> placed;
    auto* placements = dynamic_cast<KoCvBaseProjectedViewRequestContext*>(context);
    // The placements have to be in the context before processRequests() runs. The message about
    // the number of views made counts them there as well. When the jig has none, or the context is
    // of another type, the context keeps what it had.
    if (jig->getProjectedViewPlacements(placed) && placements != nullptr) {
        KoCvBaseProjectedViewRequestContext::Placements list;
        for (const KoCvViewPlaceJig::Placement& placement : placed)
            list.append(placement);
        placements->setProjectedViewPlacements(list);
    }
    // Must run once per view: it divides coordinates by the unit factor and stores them back into
    // info, so a second call would divide a custom orientation again.
    applyOrientation(*info);
    if (!processRequests()) {
        // Said on the command line, so that a script sees it too.
        KoCvMessage::print(kNoViewMade);
        return Vorn::eFailed;
    }
    // Reached only when the requests succeeded. The flags just mark the outcome; both transactions
    // are still open while finishCreatedView() runs and end on return.
    serverTransaction.setFlags(serverTransaction.flags() | KoCvServerTransaction::kCommit);
    hostTransaction.setFlag(KoCvMerrowTransaction::kCommit);
    finishCreatedView(*info);
    return Vorn::eNormal;
}

void KoCvViewBaseCmd::reportMissingMember() const {
    const KoDbViewRepInfo* info = activeViewRepInfo();
    // Without an active info the message for a single member file is used.
    const bool assembly = info != nullptr && (info->briskenSourceFlags() & kAssemblySource) != 0;
    KoCvMessage::print(assembly ? kAssemblyMemberFileMissing : kMemberFileMissing);
}

// An unresolved source goes first: when both records are in the list, only that one is told. The
// file name is used for it alone.
bool KoCvViewBaseCmd::reportSourceFailure(const KoString& fileName) const {
    if (KoCv::errorStack().contains(KoCv::eViewSourceUnresolved)) {
        KoCvCmdUtil::showUnresolvedSource(fileName.str());
        return true;
    }
    if (KoCv::errorStack().contains(KoCv::eMemberFileFailed)) {
        reportMissingMember();
        return true;
    }
    return false;
}

void KoCvViewBaseCmd::restoreStartLayout(const KoString& startLayout) {
    KoDbLayoutManager* layouts = kodbLayoutManager();
    if (layouts == nullptr)
        return;
    KoDbDatabase* database = workingDatabase();
    // When the layout never changed, the return here avoids hiding and redrawing the jig's
    // graphics for nothing.
    if (activeLayoutName(database).str() == startLayout.str())
        return;
    KoCvViewPlaceJig* jig = placeJig();
    // The dragged graphics are taken down before the switch and put back after it, whether or not
    // the switch worked, since its status is not looked at.
    if (jig)
        jig->hideTransients();
    layouts->setCurrentLayout(startLayout.kwsz(), database);
    if (jig)
        jig->showTransients();
}

// Orientations other than custom and current view are left as they are. In the current-view case
// the eye is placed one unit from the target, as only the direction counts. With factor 25.4,
// camera target (254, 0, 0) and eye (254, 0, 508), the target becomes (10, 0, 0), the direction
// (0, 0, -1) and the eye (10, 0, 1).
void KoCvViewBaseCmd::applyOrientation(KoDbViewRepInfo& info) {
    const int orientation = info.viewOrientType();
    if (orientation != KoDbViewRep::kCustomOrient && orientation != KoDbViewRep::kLastOrient)
        return;
    const double factor = KoDbViewRepUtil::getUnitConversionFactor(workingDatabase());
    if (orientation == KoDbViewRep::kLastOrient) {
        const KoDbViewRepCamera& camera = msCurrentCamera();
        const KoGePoint3d target(camera.target().x / factor, camera.target().y / factor,
                                 camera.target().z / factor);
        // Taken from the unscaled points: dividing both by the same positive factor would leave
        // the direction unchanged.
        const KoGeVector3d direction = (camera.target() - camera.eye()).normal(KoGeContext::gTol);
        info.setTarget(target);
        info.setEye(target - direction);
        info.setUpVector(camera.upVector());
        return;
    }
    // A custom orientation has both points scaled, so the distance between them shrinks or grows
    // with the factor instead of becoming one unit. The up vector has no length in units and is
    // not touched.
    const KoGePoint3d& target = info.target();
    const KoGePoint3d& eye = info.eye();
    info.setTarget({target.x / factor, target.y / factor, target.z / factor});
    info.setEye({eye.x / factor, eye.y / factor, eye.z / factor});
}

void KoCvViewBaseCmd::finishCreatedView(const KoDbViewRepInfo& info) {
    const KoDbObjectId viewRepId = info.viewRepId();
    if (IKoMerrowServiceHost* host = KoDbViewRepUtil::getKoMerrowServiceHost();
        host != nullptr && !viewRepId.isNull())
        host->onViewRepCreated(viewRepId);
    std::uint64_t serverView = 0;
    KoDbObjectId blockReference;
    {
        // The inner scope closes the view before the dialog and the long transaction step below,
        // which need only the two values copied out of it.
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
        if (viewRep.openStatus() != Vorn::eOk)
            return;
        serverView = viewRep->briskenDrawingViewId();
        blockReference = viewRep->viewBlockReference();
    }
    const std::optional<std::int16_t> expert = KoCv::readShortVariable(L"EXPERT");
    // An "EXPERT" that cannot be read counts as 0, so the user is told. Level 4 still shows the
    // dialog, level 5 does not.
    if (expert.value_or(0) < kQuietExpertLevel)
        showOutOfDateReferences(viewRepId, serverView);
    if (!blockReference.isNull())
        releaseFromLongTransaction(viewRepId, blockReference);
}

void KoCvViewBaseCmd::showOutOfDateReferences(const KoDbObjectId& viewRepId,
                                              std::uint64_t serverView) const {
    KoDbDatabase* database = viewRepId.database();
    KoCvBdrWrapper* wrapper =
        database ? KoCvBrkAppMgr::instance().bdrWrapper(database, false, false) : nullptr;
    // A document id of 0 means there is no drawing to ask about, so nothing is shown.
    if (wrapper == nullptr || wrapper->drawingDocumentId() == 0)
        return;
    KoArray<KoString> names;
    // Only the new view is asked about. A failed query and an empty answer both end quietly, as
    // the dialog would have no file to list.
    if (KoCvBrkAppMgr::instance().drawingMgr().getOutOfDateReferences(
            wrapper->drawingDocumentId(), {serverView}, names) != KoCv::eOk ||
        names.isEmpty())
        return;
    std::wstring files;
    for (const KoString& file : names)
        files += file.str();
    WqHostTaskDialogKeyValue list{L"LISTOFFILES", files};
    KoCvCmdUtil::DoTaskDialog(kOutOfDateDialog, &list);
}

// Takes the block references of the new view and of its child views out of the work set of the
// document's current long transaction. With no such transaction, or one that cannot be opened,
// nothing is done.
void KoCvViewBaseCmd::releaseFromLongTransaction(const KoDbObjectId& viewRepId,
                                                 const KoDbObjectId& blockReference) const {
    KoApLongTransactionManager* manager = koapLongTransactionManagerPtr();
    const KoDbObjectId transactionId =
        manager ? manager->currentLongTransactionFor(document()) : KoDbObjectId::kNull;
    if (transactionId.isNull())
        return;
    // Open for write through the whole loop, because each removal changes the transaction; the
    // child views are only read.
    KoDbObjectPointer<KoDbLongTransaction> transaction(transactionId, KoDbOpenMode::kForWrite);
    if (transaction.openStatus() != Vorn::eOk)
        return;
    transaction->removeFromWorkSet(blockReference);
    KoDbObjectIdArray children;
    KoDbAssocViewRepActionBodyUtil::childViewRepIdsByParentViewRepId(viewRepId, children, true);
    for (const KoDbObjectId& childId : children) {
        KoDbObjectPointer<KoDbViewRep> child(childId, KoDbOpenMode::kForRead);
        // A child that cannot be opened or has no block reference is passed over, and the rest are
        // still handled.
        if (child.openStatus() == Vorn::eOk && !child->viewBlockReference().isNull())
            transaction->removeFromWorkSet(child->viewBlockReference());
    }
}

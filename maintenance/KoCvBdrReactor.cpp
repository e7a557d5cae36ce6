/*
 * Receives callbacks from the drawing-view object library and the host editor, and passes those
 * that have work on to the application manager, the document state or the command tracker. The
 * manager is fetched through instance() at each call, so no pointer to it is kept here. The
 * object's own state is one flag, mLispCommandPending, which ties the pushed "()" to a single pop.
 * The remaining callbacks return at once with a fixed answer and leave their output arguments as
 * they were, so a caller that gets a failure status must not use those outputs.
 */
#include "maintenance/KoCvBdrReactor.h"

#include "kocore/KoApDocManager.h"
#include "maintenance/KoCvCommandTracker.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/KoCvDocInfo.h"
#include "velmirobj/IKoMerrowServiceHost.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <cwchar>

namespace {
// The failure answer of the object-library callbacks.
constexpr int kFailed = 2;
} // namespace

// The cast picks the editor-reactor base, so the returned pointer is the KoRxObject of that half.
// It need not equal the start of the object, because IKoCorvaneEventReactor is the first base.
KoRxObject* KoCvBdrReactor::create() {
    return static_cast<KoEditorReactor*>(new KoCvBdrReactor);
}

// Transactions are not forwarded (forwardsTransactions is false).
void KoCvBdrReactor::startTransaction(std::uint64_t, const KoString&) {}
void KoCvBdrReactor::abortTransaction(std::uint64_t) {}
void KoCvBdrReactor::endTransaction(std::uint64_t) {}

// Client types 1 and 2 are the host's undo and redo of a server transaction;
// 3 and 4 the same for a cloud-model document, whose service host hears of it
// first.
void KoCvBdrReactor::processUndoRedo(KoDbDatabase* database, int clientType,
                                     std::uint64_t transactionNumber,
                                     const KoString& transactionName) {
    // Other client types are dropped before anyone hears of them, which also keeps the parity test
    // below meaningful.
    if (clientType < 1 || clientType > 4)
        return;
    // Odd types are undo and even ones redo: 3 gives 3 % 2 == 1, an undo, while 4 gives 0, a redo.
    const bool undo = clientType % 2 == 1;
    // Without a service host only this step is skipped; the application manager is told for all
    // four types.
    if (clientType >= 3)
        if (IKoMerrowServiceHost* host = KoDbViewRepUtil::getKoMerrowServiceHost())
            host->processUndoRedo(undo, transactionNumber, transactionName);
    std::uint32_t number = static_cast<std::uint32_t>(transactionNumber);
    KoCvBrkAppMgr::instance().processUndoRedo(database, undo, number);
}
void KoCvBdrReactor::viewRepObjectToBeErased(KoDbViewRep*) {}
void KoCvBdrReactor::viewRepObjectErased(KoDbViewRep*) {}
int KoCvBdrReactor::getViewRepInfoFromBdr(const KoDbObjectId&, KoDbViewRepInfo*) {
    return kFailed;
}
void KoCvBdrReactor::viewRepObjectMoved(const KoDbObjectId&) {}
void KoCvBdrReactor::viewRepObjectRotated(const KoDbObjectId&) {}
void KoCvBdrReactor::viewRepObjectAlignmentChanged(const KoDbObjectId&, bool) {}
void KoCvBdrReactor::loadViewEdgeLayerLocalName(int, KoString&) {}
int KoCvBdrReactor::generateBriskenShadedImage(const KoDbObjectId&, std::vector<std::uint8_t>&,
                                               std::uint32_t, std::uint32_t, KoDbExtents&) {
    return kFailed;
}
std::uint32_t KoCvBdrReactor::getGraphicsWindowLayoutColor() {
    return 0;
}

bool KoCvBdrReactor::hasCorvaneDocumentOpened(KoDbDatabase* database) {
    return KoCvBrkAppMgr::instance().hasCorvaneDocumentOpened(database);
}

bool KoCvBdrReactor::viewRepBlockReferenceGetGeomExtentsDisabled() {
    return false;
}
bool KoCvBdrReactor::isViewRepDirty(const KoDbObjectId&) {
    return false;
}
bool KoCvBdrReactor::isViewRepUnresolved(const KoDbObjectId&) {
    return false;
}
bool KoCvBdrReactor::isDerivedFromCutView(const KoDbObjectId&) {
    return false;
}
bool KoCvBdrReactor::isOutOfDate(KoDbViewport*, bool) {
    return false;
}
void KoCvBdrReactor::selSetObjectErased(const KoDbObjectId&) {}
bool KoCvBdrReactor::viewRepScaleChanged(const KoDbObjectId&, double, int, bool) {
    return false;
}
int KoCvBdrReactor::addCurveConstraint(KoDbDatabase*, std::uint64_t, std::uint64_t, const KoString&,
                                       std::uint64_t&) {
    return kFailed;
}
int KoCvBdrReactor::getCurve(KoDbDatabase*, std::uint64_t, int, KoGeCurve3d*&) {
    return kFailed;
}
int KoCvBdrReactor::removeCurveConstraint(KoDbDatabase*, std::uint64_t, int) {
    return kFailed;
}
int KoCvBdrReactor::getBodyRevisionGuid(KoDbDatabase*, std::uint64_t, std::uint64_t, int, GUID&) {
    return kFailed;
}
int KoCvBdrReactor::getEdgeIds(KoDbDatabase*, std::uint64_t, int, std::uint64_t&,
                               std::vector<long>&) {
    return kFailed;
}
void KoCvBdrReactor::viewSymbolsChanged(const KoDbObjectId&, KoDbObjectIdArray) {}
void KoCvBdrReactor::viewRepPropertiesChanged(const KoDbObjectId&, const KoDbViewRepInfo&) {}
void KoCvBdrReactor::setFaceId(const KoDbObjectId&, int, int) {}
void KoCvBdrReactor::loadModelSpaceBodyOverrides(const KoDbObjectId&) {}
void KoCvBdrReactor::sectionSymbolDirectionFlipped(const KoDbObjectId&) {}
bool KoCvBdrReactor::isDragging() {
    return false;
}
// The argument is ignored, so isDragging() keeps answering false afterwards.
short KoCvBdrReactor::setIsDragging(short) {
    return 0;
}
bool KoCvBdrReactor::isLivePreviewOn() {
    return false;
}
void KoCvBdrReactor::fixupBodyOccInfo(KoDbDatabase*, const KoString&) {}
std::uint64_t KoCvBdrReactor::createNewPersSubent(KoDbDatabase*, const KoString&,
                                                  const std::vector<std::uint64_t>&, int) {
    return 0;
}
int KoCvBdrReactor::removePersSubent(KoDbDatabase*, std::uint64_t,
                                     const std::vector<std::uint64_t>&, int) {
    return kFailed;
}
KoString KoCvBdrReactor::getCutBodiesJsonString(const KoDbObjectId&) {
    return {};
}
void KoCvBdrReactor::loadBendData() {}
KoString KoCvBdrReactor::toFraction(double, int) {
    return {};
}

void KoCvBdrReactor::dwgFileOpened(KoDbDatabase* database, const wchar_t* fileName) {
    KoCvBrkAppMgr::instance().dwgFileOpened(database, fileName);
}

void KoCvBdrReactor::databaseToBeDestroyed(KoDbDatabase* database) {
    KoCvBrkAppMgr::instance().databaseToBeDestroyed(database);
}

void KoCvBdrReactor::beginSave(KoDbDatabase* database, const wchar_t* fileName) {
    // The veto does not end the handler: the manager's beginSave still runs after it, so code
    // there must not assume that the host will complete the save.
    if (isCurrentDocumentInViewSketchMode())
        vetoSave();
    KoCvBrkAppMgr::instance().beginSave(database, fileName);
}

// Replaying the requests queued under "()" and clearing the wrapper's undo
// counters come with the command tracking; ending the pseudo command is here.
void KoCvBdrReactor::lispEnded() {
    endPendingLispCommand();
}

void KoCvBdrReactor::lispCancelled() {
    // A cancelled run must pop as well, or "()" would stay on the command stack after the LISP
    // code is gone.
    endPendingLispCommand();
}

void KoCvBdrReactor::sysVarChanged(const wchar_t* variableName, bool success) {
    // A failed change leaves the mode as it was, and std::wcscmp must not be given a null name.
    if (!success || !variableName)
        return;
    // The match is exact, including the asterisk and the case; changes of other variables are
    // ignored.
    if (std::wcscmp(variableName, L"*SDI") == 0)
        KoCvDocInfo::onSDImodeChanged();
}

void KoCvBdrReactor::layoutToBeSwitched(const wchar_t*, const wchar_t*) {
    // Both layout names are unused: the glyphs are erased through the state of the current
    // document. With no manager the lookup gets null, and with no state nothing is erased.
    KoApDocManager* documents = koDocManagerPtr();
    if (KoCvDocInfo* state =
            KoCvDocInfo::getDocInfo(documents ? documents->curDocument() : nullptr))
        state->eraseAllViewGlyphs();
}

bool KoCvBdrReactor::isCurrentDocumentInViewSketchMode() {
    // Each link may be missing: the manager, its current document or that document's state. Any
    // gap answers false, so beginSave then vetoes nothing. Any nonzero value of the variable
    // counts as on.
    KoApDocManager* documents = koDocManagerPtr();
    KoApDocument* current = documents ? documents->curDocument() : nullptr;
    KoCvDocInfo* state = current ? KoCvDocInfo::getDocInfo(current) : nullptr;
    return state && state->viewSketchVar()->value() != 0;
}

void KoCvBdrReactor::endPendingLispCommand() {
    // popCommand removes the tracker's latest entry whatever its name, so a pop without a matching
    // push would drop another command's entry. The flag prevents that for ordinary LISP runs and
    // for a second end or cancel.
    if (!mLispCommandPending)
        return;
    KoCvCommandTracker::instance().popCommand(L"()");
    mLispCommandPending = false;
}

/*
 * Narrows what selections in one document may add and records whether the user changed them. The
 * object registers itself as a reactor when built and unregisters when destroyed, and the host
 * calls its methods in between. It starts disabled, so the callbacks have no effect until
 * setDisabled(false). A pending previous selection is answered once, when the next selection
 * begins.
 */
#include "commands/KoCvMSModelSelectionFilter.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdFunctions.h"
#include "kodb/KoDbObjectPointer.h"
#include "shell/KoCvSystemVariable.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

namespace {

// The host types the pre-selection's keyword itself only for a user.
bool answersAreTyped() {
    // A variable that cannot be read counts as 0, that is, as neither script nor LISP running.
    const std::int16_t activity = KoCv::readShortVariable(L"CMDACTIVE").value_or(0);
    return (activity & (KOED_CMDACTIVE_SCRIPT | KOED_CMDACTIVE_LISP)) != 0;
}

// An id whose object can be looked at.
bool hasClass(const KoDbObjectId& id) {
    if (id.isNull())
        return false;
    KoDbObjectPointer<KoDbObject> object(id, KoDbOpenMode::kForRead);
    return object.openStatus() == Vorn::eOk;
}

} // namespace

KoCvMSModelSelectionFilter::KoCvMSModelSelectionFilter(KoApDocument* document)
    : mDocument(document),
      mManager(KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(
          document != nullptr ? document->database() : nullptr, true, KoString())) {
    addSSgetFilterInputContextReactor(document, this, 15);
}

KoCvMSModelSelectionFilter::~KoCvMSModelSelectionFilter() {
    removeSSgetFilterInputContextReactor(mDocument, this);
}

void KoCvMSModelSelectionFilter::ssgetAddFilter(int flags, const KoDbObjectIdArray&,
                                                KoDbObjectIdArray& candidates) {
    if (mDisabled || (flags & KOED_SSGET_IGNORE) != 0)
        return;
    KoDbObjectIdArray admitted;
    for (const KoDbObjectId& id : candidates) {
        // Each candidate is judged in an array of its own, so one refused object does not take the
        // others with it.
        KoDbObjectIdArray one;
        one.append(id);
        // An id that is null or cannot be opened passes without being judged. An object that can
        // be opened needs the manager's consent, so without a manager it is refused.
        if (hasClass(id) && (mManager == nullptr || !mManager->isValidMSselection(one)))
            continue;
        admitted.append(id);
        // Tested for equality, not as a mask: a call carrying further flag bits is not counted as
        // the user's change.
        if (flags == KOED_SSGET_USER && hasClass(id))
            mUserChanged = true;
    }
    candidates = admitted;
}

void KoCvMSModelSelectionFilter::ssgetRemoveFilter(int flags, const KoDbObjectIdArray& selected,
                                                   const KoDbObjectIdArray& removed) {
    if (mDisabled || (flags & KOED_SSGET_IGNORE) != 0)
        return;
    // Removing nothing, or removing from an empty selection, is no change.
    if (!selected.isEmpty() && !removed.isEmpty())
        mUserChanged = true;
}

void KoCvMSModelSelectionFilter::beginSSGet(const wchar_t*) {
    if (mDisabled || !mPreviousPending)
        return;
    // Cleared before the typing test, so the request is used up by this selection even when a
    // script or LISP keeps the keyword from being sent.
    mPreviousPending = false;
    KoApDocManager* documents = koDocManagerPtr();
    if (!answersAreTyped() && documents != nullptr)
        documents->sendStringToExecute(mDocument, L"_P\n", true, false, false);
}

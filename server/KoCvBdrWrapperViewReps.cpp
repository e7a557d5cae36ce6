// What the wrapper keeps current on the drawing's view reps when the server
// document is opened and saved.

#include "requests/KoCvViewRepUtil.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgr.h"

namespace {
// Documents written before this version did not keep the projected views'
// inherit-scale flag the way the server now reads it.
constexpr std::int32_t kInheritScaleVersion = 17;
} // namespace

KoCv::ErrorStatus KoCvBdrWrapper::upgradeOldDocument() {
    std::int32_t version = 0;
    if (mOwner->drawingMgr().getDrawingDocVersion(mDocumentId, version, nullptr) != KoCv::eOk ||
        version >= kInheritScaleVersion)
        return KoCv::eOk;
    KoDbObjectIdArray viewReps;
    if (KoDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase(mDatabase, viewReps) != Vorn::eOk)
        return KoCv::eGeneralError;
    for (int i = 0; i < viewReps.length(); ++i) {
        const KoDbObjectId& viewRep = viewReps[i];
        KoDbViewRep::ViewType type = KoDbViewRep::kBaseView;
        if (KoDbImpViewRep::viewType(viewRep, type) != Vorn::eOk ||
            type != KoDbViewRep::kProjectedView)
            continue;
        KoDbViewRepInfo info;
        bool stored = false;
        if (!KoCvViewRepUtil::initialViewRepInfo(viewRep, &info, nullptr) ||
            KoDbImpViewRep::inheritScale(viewRep, stored) != Vorn::eOk)
            continue;
        const bool fromServer = info.viewData()->hasFlag(kobk::ViewData::kInheritScale);
        if (fromServer != stored)
            KoDbImpViewRep::setInheritScale(viewRep, fromServer);
    }
    return KoCv::eOk;
}

// View reps that cannot be opened keep what they had.
void KoCvBdrWrapper::storeDirtyBeforeSaveFlags() {
    KoDbObjectIdArray viewReps;
    KoDbViewRepModelSpaceViewMgr::getAllViewReps(mDatabase, viewReps, false, false);
    for (int i = 0; i < viewReps.length(); ++i) {
        const KoDbObjectId& viewRep = viewReps[i];
        const bool dirty = KoCvViewRepUtil::isViewRepDirty(viewRep);
        bool stored = false;
        if (KoDbImpViewRep::isDirtyBeforeLastSave(viewRep, stored) == Vorn::eOk && stored != dirty)
            KoDbImpViewRep::setDirtyBeforeLastSave(viewRep, dirty);
    }
}

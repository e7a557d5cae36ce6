// The cut-body list of a cloud-model view, which the ribbon shows, and the
// bodies the ribbon hands back as left out of the cut.

#include "editor/KoCvViewEditorImpl.h"

#include "ViewCompute/KoDvCutBodyTexts.h"
#include "kopal/KoPal.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/IKoDvViewComputeImpl.h"
#include "velmirobj/KoDbViewRepInfo.h"

std::string KoCvViewEditorImpl::getCutBodyList() {
    if (!koIsMerrowDoc() || mViewInfo == nullptr)
        return {};
    KoString list;
    if (!IKoCvRequestBackEnd::get().viewCompute().getCutBodyList(mViewInfo->viewRepId(), list))
        return {};
    return list.toUtf8();
}

void KoCvViewEditorImpl::handleCutBodyEvent(const std::string& exclusions) {
    // The ribbon may hand back exclusions while no view is edited.
    if (mViewInfo == nullptr)
        return;
    if (!KoDvCutBodyTexts::readExclusions(exclusions, *mViewInfo))
        return;
    // Reported also when the set is the same: the ribbon asked for it.
    mDirty |= kDirtyCutBodyExclusion;
    notifyPropertyChanged(kDirtyCutBodyExclusion);
}

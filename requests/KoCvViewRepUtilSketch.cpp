// Whether a document is in view sketch mode, and the sketch manager of the
// view being sketched.

#include "requests/KoCvViewRepUtil.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdViewport.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "shell/KoCvDocInfo.h"
#include "shell/KoCvSystemVariable.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoRxSketchManager.h"

namespace {

KoApDocument* currentDocument() {
    KoApDocManager* documents = koDocManagerPtr();
    return documents ? documents->curDocument() : nullptr;
}

// The view rep's sketch manager, when the view rep opens; the manager lives
// with the view rep, not with this open.
KoRxSketchManager* sketchManagerOf(const KoDbObjectId& viewRepId, bool activeOnly) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return nullptr;
    KoRxSketchManager* sketch = viewRep->getSketchManager();
    return sketch && (!activeOnly || sketch->getActiveSketch()) ? sketch : nullptr;
}

} // namespace

bool KoCvViewRepUtil::isInViewSketchMode(KoApDocument* document) {
    if (!document)
        document = currentDocument();
    if (!document)
        return false;
    KoCvDocInfo* state = KoCvDocInfo::getDocInfo(document);
    return state && state->viewSketchVar()->value() != 0;
}

KoRxSketchManager* KoCvViewRepUtil::activeSketchManager() {
    KoApDocument* document = currentDocument();
    if (!document)
        return nullptr;
    if (KoCv::readShortVariable(L"TILEMODE") != std::optional<std::int16_t>(0))
        return nullptr;
    // A floating viewport is current: its view, whether a sketch of it is
    // active or not.
    if (const auto viewport = KoCv::readShortVariable(L"CVPORT"); viewport && *viewport != 1) {
        const KoDbObjectId viewportId = koedViewportIdFromNumber(*viewport);
        if (viewportId.isNull())
            return nullptr;
        return sketchManagerOf(KoDbAssocViewRepActionBodyUtil::viewRepIdByViewportId(viewportId),
                               false);
    }
    if (!isInViewSketchMode() || !document->database())
        return nullptr;
    KoDbObjectIdArray viewRepIds;
    KoDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(document->database()->currentSpaceId(),
                                                       viewRepIds);
    for (const KoDbObjectId& id : viewRepIds)
        if (KoRxSketchManager* sketch = sketchManagerOf(id, true))
            return sketch;
    return nullptr;
}

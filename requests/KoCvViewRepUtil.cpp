// Whether a view is out of date or has lost its model.

#include "requests/KoCvViewRepUtil.h"

#include "kodb/KoDbObjectPointer.h"
#include "kopal/KoPal.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvBdrWrapper.h"
#include "shell/IKoCvDrawingMgr.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoRxSketchManager.h"

namespace {

// Both flags are false, unlike for a new base view in prepareRequest, so asking about a view does
// not make a server drawing.
IKoCvBdrWrapper* wrapperOf(KoDbDatabase* database) {
    return database ? IKoCvBackEnd::get().appMgr().bdrWrapper(database, false, false) : nullptr;
}

// The server's answer for the view, asked through the manager of the
// drawing's wrapper; onFailure when the drawing has no wrapper or the call
// fails.
template <class Ask>
bool askServer(const KoDbViewRep& viewRep, bool onFailure, Ask ask) {
    IKoCvBdrWrapper* wrapper = wrapperOf(viewRep.database());
    if (!wrapper)
        return onFailure;
    bool answer = false;
    // The answer counts only when the call succeeded; whatever a failed call wrote to it is
    // dropped.
    if (ask(wrapper->owner().drawingMgr(), wrapper->drawingDocumentId(),
            viewRep.briskenDrawingViewId(), answer) != KoCv::eOk)
        return onFailure;
    return answer;
}

} // namespace

// The server judges a file view, the drawing's model-space view manager a model-space or Merrow
// view. Where no answer can be had the view counts as clean, and KoCvViewRepNode::create then
// starts its node with the flag down.
bool KoCvViewRepUtil::isViewRepDirty(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return false;
    // Tested before the source type, so a view in sketch mode answers false without a question to
    // the server or the manager.
    const KoRxSketchManager* sketch = viewRep->getSketchManager();
    if (sketch && sketch->isInSketchMode())
        return false;
    switch (viewRep->sourceType()) {
    case KoDbViewRep::kFile:
        return askServer(*viewRep.object(), false,
                         [](IKoCvDrawingMgr& drawings, auto doc, auto view, bool& dirty) {
                             return drawings.isViewDirty(doc, view, dirty);
                         });
    case KoDbViewRep::kModelSpace:
    case KoDbViewRep::kMerrow: {
        KoDbDatabase* database = viewRep->database();
        const KoDbViewRepModelSpaceViewMgr* manager =
            database ? KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(database, true,
                                                                                   KoString())
                     : nullptr;
        if (!manager)
            return false;
        return viewRep->sourceType() == KoDbViewRep::kModelSpace
                   ? manager->isModelSpaceViewDirty(viewRepId, false)
                   : manager->isMerrowViewDirty(viewRepId);
    }
    }
    return false;
}

// Failure leans the other way than in isViewRepDirty: a view that does not open is unresolved. At
// the end the server is asked whether the view is resolved and the answer is negated, so a missing
// wrapper or a failed call gives false from askServer and true here.
bool KoCvViewRepUtil::isViewRepUnresolved(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return true;
    const KoDbViewRep::SourceType source = viewRep->sourceType();
    // A Merrow view outside a Merrow document matches neither this test nor the next and goes on
    // to the server question.
    if (koIsMerrowDoc() && source == KoDbViewRep::kMerrow)
        return KoDbViewRepModelSpaceViewMgr::isMerrowViewUnresolved(viewRepId);
    if (source == KoDbViewRep::kModelSpace)
        return KoDbViewRepModelSpaceViewMgr::isModelSpaceViewUnresolved(viewRepId, false);
    // Model files, and Merrow designs that the server loaded in desktop mode.
    return !askServer(*viewRep.object(), false,
                      [](IKoCvDrawingMgr& drawings, auto doc, auto view, bool& resolved) {
                          return drawings.isDrawingViewResolved(doc, view, resolved);
                      });
}

/*
 * Carries out drawing-view requests by translating host view reps into calls on the server's
 * drawing manager. Most requests first resolve a view rep to its server view, sheet and document,
 * then convert lengths from host to server units, and answer an HRESULT. Section and detail views
 * share a placement step that expresses the child relative to its parent. Copying a sheet runs in
 * stages: create the sheet, copy its views, then repoint the new layout's view reps at the copies.
 */
#include "requests/BdrRequestsHelper.h"

#include "kodb/KoDbLayout.h"
#include "kodb/KoDbObjectPointer.h"
#include "koge/KoGeCurve3d.h"
#include "koge/KoGeMatrix3d.h"
#include "koge/KoGePoint2d.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/KoCvRotateViewHelper.h"
#include "requests/KoCvViewStandardWord.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvBdrWrapper.h"
#include "shell/IKoCvDrawingMgr.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvErrorList.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewEditingState.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr const char* kSourceFile = "BdrRequestsHelper";

using ViewId = IKoCvDrawingMgr::ViewId;
using SheetId = IKoCvDrawingMgr::SheetId;

// A view rep's server view with the drawing document that holds it.
struct ServerView {
    // Must be set before documentId() or drawings() is called, as both go through it.
    IKoCvBdrWrapper* wrapper = nullptr;
    ViewId viewId = 0;
    SheetId sheetId = 0;
    KoGePoint3d centre; // the view rep's, on its layout

    std::uint32_t documentId() const { return wrapper->drawingDocumentId(); }
    IKoCvDrawingMgr& drawings() const { return wrapper->owner().drawingMgr(); }
};

// False when the view rep does not open.
bool readServerView(const KoDbObjectId& viewRepId, ServerView& view) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return false;
    // Fills only what the view rep knows; the wrapper is left for the caller to set.
    view.viewId = viewRep->briskenDrawingViewId();
    view.sheetId = viewRep->impViewRep()->briskenSheetId();
    view.centre = viewRep->impViewRep()->center();
    return true;
}

// The server view of a view rep of a drawing that has its server document:
// false without the drawing's wrapper or when the view rep does not open.
bool findServerView(const KoDbObjectId& viewRepId, ServerView& view) {
    KoDbDatabase* database = viewRepId.database();
    if (!database)
        return false;
    view.wrapper = IKoCvBackEnd::get().appMgr().bdrWrapper(database, false, false);
    // The wrapper is tested first, so a drawing without one never has its view rep opened.
    return view.wrapper && readServerView(viewRepId, view);
}

// Host lengths are divided by this factor to give server lengths.
double unitFactor(const IKoCvBdrWrapper& wrapper) {
    return KoDbViewRepUtil::getUnitConversionFactor(wrapper.database());
}

// A section or detail view of a parent: the parent's server view, and what
// takes host geometry into it.
struct ChildPlacement {
    ServerView parent;
    // Host model space to the parent's view space, in server units.
    KoGeMatrix3d toParentView;

    // Must succeed before record() is used, which relies on the parent's wrapper, view id and
    // centre.
    bool read(const KoDbViewRepInfo& info, IKoCvBdrWrapper& wrapper) {
        parent.wrapper = &wrapper;
        if (!readServerView(info.parentViewRepId(), parent))
            return false;
        // Joins the unit conversion and the parent's view transform in one matrix, so curves and
        // points need a single transformation.
        toParentView = KoDbViewRepUtil::vornToBrkUnitConversionXfrom(wrapper.database()) *
                       KoDbViewRepUtil::viewModelSpaceToViewSpaceXform(info.parentViewRepId());
        return true;
    }

    // The view's record as the server places a child: the host offset from
    // the parent, in server units, from the parent's server centre.
    bool record(const KoDbViewRepInfo& info, kobk::ViewData& data) const {
        // The parent's centre is asked from the server rather than converted from the host's, so
        // the child is placed from where the server has the parent.
        KoGePoint2d serverParent(0.0, 0.0);
        if (parent.drawings().getViewCenterPoint(parent.documentId(), parent.viewId, serverParent,
                                                 nullptr) != KoCv::eOk)
            return false;
        const double factor = unitFactor(*parent.wrapper);
        const KoGePoint3d& centre = info.center();
        // The whole record is copied first and only its centre replaced, so the other settings
        // travel unchanged.
        data = *info.viewData();
        // With a factor of 10, a child 50 to the right of its parent on the layout, and a parent
        // at server x 3, the child gets x = 50 / 10 + 3 = 8.
        data.center = {(centre.x - parent.centre.x) / factor + serverParent.x,
                       (centre.y - parent.centre.y) / factor + serverParent.y, 0.0};
        return true;
    }
};

// Copies of the caller's curves, brought into another space; the caller's
// own curves are never touched.
class CurveCopies {
public:
    CurveCopies(const BdrRequestsHelper::Curves& curves, const KoGeMatrix3d& transform) {
        for (int i = 0; i < curves.length(); ++i) {
            // A null entry is skipped but remembered, so the caller can refuse the whole set
            // instead of sending a shortened one.
            if (!curves[i]) {
                mComplete = false;
                continue;
            }
            mOwned.emplace_back(curves[i]->copy());
            mOwned.back()->transformBy(transform);
            // The list borrows the heap object, not the vector's slot, so it stays valid when
            // mOwned grows.
            mCurves.append(mOwned.back().get());
        }
    }
    // Every curve given was a curve.
    bool complete() const { return mComplete; }
    const BdrRequestsHelper::Curves& curves() const { return mCurves; }

private:
    // Owns the copies that mCurves points to; this object must therefore outlive any call that is
    // given curves().
    std::vector<std::unique_ptr<KoGeCurve3d>> mOwned;
    BdrRequestsHelper::Curves mCurves;
    bool mComplete = true;
};

// A new view answered with an id; a success without one made nothing.
HRESULT madeView(KoCv::ErrorStatus status, ViewId made, std::uint64_t& viewId) {
    // An eOk status with id 0 is a failure as well, and viewId is then left as the caller set it.
    if (status != KoCv::eOk || made == 0)
        return E_FAIL;
    viewId = made;
    return S_OK;
}

// The copies of the source sheet's views, by source view; false when one of
// them could not be copied.
bool copyViews(const IKoCvBdrWrapper& wrapper, SheetId sourceSheet, SheetId newSheet,
               std::map<ViewId, ViewId>& copies) {
    IKoCvDrawingMgr& drawings = wrapper.owner().drawingMgr();
    const std::uint32_t documentId = wrapper.drawingDocumentId();
    IKoCvDrawingMgr::ViewIds views;
    if (drawings.getDrawingViews(documentId, sourceSheet, views, nullptr) != KoCv::eOk)
        return false;
    for (ViewId view : views) {
        // A view listed twice is copied once, keeping one copy for each source view.
        if (copies.contains(view))
            continue;
        // The first failure ends the copying; pairs already made stay in the map.
        ViewId copy = 0;
        // The copy belongs on the new sheet, which its view reps now show.
        if (drawings.copyView(documentId, newSheet, view, copy, nullptr) != KoCv::eOk || copy == 0)
            return false;
        copies.emplace(view, copy);
    }
    return true;
}

// Points the layout's view reps at the copies of their server views and
// maps them on the new sheet. A view rep that does not open, or whose server
// view was not copied, is left as it is.
bool repointViewReps(const KoDbObjectId& layoutId, SheetId newSheet,
                     const std::map<ViewId, ViewId>& copies) {
    KoDbObjectId paperSpaceId;
    {
        // The inner block ends the layout's pointer before the view reps are opened; only the
        // block table record id is carried out.
        KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDbOpenMode::kForRead);
        if (layout.openStatus() != Vorn::eOk)
            return false;
        paperSpaceId = layout->getBlockTableRecordId();
    }
    KoDbObjectIdArray viewReps;
    if (paperSpaceId.isNull() ||
        KoDbAssocViewRepActionBodyUtil::viewRepIdsOnLayout(paperSpaceId, viewReps) != Vorn::eOk)
        return false;
    for (const KoDbObjectId& viewRepId : viewReps) {
        {
            // Opened for writing in a block of its own, so this pointer is gone before the mapping
            // call below, which takes only the id.
            KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForWrite);
            if (viewRep.openStatus() != Vorn::eOk)
                continue;
            // The lookup relies on the view rep still carrying the source view's id, so it must
            // come before the new id is set.
            const auto copy = copies.find(viewRep->briskenDrawingViewId());
            if (copy == copies.end())
                continue;
            // The view id and the sheet id change together, as the copy lives on the new sheet and
            // not on the source's.
            if (viewRep->setBriskenDrawingViewId(copy->second) != Vorn::eOk ||
                viewRep->impViewRep()->setBriskenSheetId(newSheet) != Vorn::eOk)
                return false;
        }
        // Reached only by repointed view reps: both continue statements above skip the mapping
        // too.
        if (KoDbCorvaneMappingsUtil::addBdrViewIdToMappings(layoutId.database(), layoutId,
                                                            viewRepId, true) != Vorn::eOk)
            return false;
    }
    return true;
}

} // namespace

HRESULT BdrRequestsHelper::addBaseView(KoDbViewRepInfo* info, IKoCvBdrWrapper* wrapper,
                                       std::uint64_t& viewId) {
    // Zeroed before any check, so each failure path answers 0.
    viewId = 0;
    if (!info || !wrapper)
        return E_POINTER;
    IKoCvDrawingMgr& drawings = wrapper->owner().drawingMgr();
    const std::uint32_t documentId = wrapper->drawingDocumentId();
    // Sheet id 0 means that none is chosen yet, and the layout decides which one to use.
    if (info->sheetId() == 0) {
        SheetId sheet = 0;
        if (drawings.findCorrectSheet(info->layoutId(), sheet, true, documentId, nullptr) !=
            KoCv::eOk) {
            KoCv::addError(KoCv::eDrawingSheetUnavailable, kSourceFile, 80);
            return E_FAIL;
        }
        // Written back to the caller's info, so a further call with the same info skips the
        // search.
        info->setSheetId(sheet);
    }
    if (!info->viewData())
        return E_FAIL;
    // The conversion works on a copy. Dividing the caller's own record would shrink its centre
    // again on every call.
    kobk::ViewData sent = *info->viewData();
    const double factor = unitFactor(*wrapper);
    // With a factor of 10, a centre of (50, 20, 0) is sent as (5, 2, 0).
    sent.center = {sent.center.x / factor, sent.center.y / factor, sent.center.z / factor};
    ViewId made = 0;
    const KoCv::ErrorStatus status = drawings.addBaseView(documentId, info->sheetId(), sent, made);
    if (madeView(status, made, viewId) == S_OK)
        return S_OK;
    KoCv::addError(KoCv::eDrawingSheetUnavailable, kSourceFile, 100);
    return E_FAIL;
}

HRESULT BdrRequestsHelper::addSectionView(const KoDbViewRepInfo* info, IKoCvBdrWrapper* wrapper,
                                          const Curves& curves, const Tags& vertexTags,
                                          const Tags& edgeTags, std::uint64_t& viewId) {
    viewId = 0;
    if (!info || !wrapper)
        return E_POINTER;
    ChildPlacement placement;
    // Reads the parent's server view and the transform that the section line needs next.
    if (!placement.read(*info, *wrapper))
        return E_FAIL;
    // A named local, since the sketch call below borrows the copies it owns.
    const CurveCopies line(curves, placement.toParentView);
    // Refused before the sketch is created, because the vertex and edge tags accompany the full
    // list of curves.
    if (!line.complete())
        return E_FAIL;
    const ServerView& parent = placement.parent;
    std::uint32_t sketchId = 0;
    // The section line must reach the server before the section itself: addSectionView is given no
    // curves.
    if (parent.drawings().createViewSketch(parent.documentId(), parent.viewId, line.curves(),
                                           vertexTags, edgeTags, sketchId, nullptr) != KoCv::eOk)
        return E_FAIL;
    kobk::ViewData sent;
    if (!placement.record(*info, sent))
        return E_FAIL;
    // The server places the section on the sheet it is given; the section
    // line reached it above, as the parent's view sketch.
    ViewId made = 0;
    const KoCv::ErrorStatus status =
        parent.drawings().addSectionView(parent.documentId(), parent.viewId, parent.sheetId, sent,
                                         info->isSectionViewDirectionLeft(), made);
    return madeView(status, made, viewId);
}

HRESULT BdrRequestsHelper::addDetailView(const KoDbViewRepInfo* info, IKoCvBdrWrapper* wrapper,
                                         const Curves& boundary, std::uint64_t& viewId) {
    viewId = 0;
    if (!info || !wrapper)
        return E_POINTER;
    ChildPlacement placement;
    if (!placement.read(*info, *wrapper))
        return E_FAIL;
    // The boundary is checked before anything reaches the server; the fence
    // type found here is not sent, the record's own travels.
    IKoCvDrawingMgr::Points points;
    kobk::ViewEnums::EDetailViewFenceType fence = info->boundaryType();
    // Exactly two points must come out of the boundary; any other number is refused.
    if (KoDbViewRepUtil::getBoundaryPointsFromCurve(boundary, points, fence) != Vorn::eOk ||
        points.length() != 2)
        return E_FAIL;
    kobk::ViewData sent;
    if (!placement.record(*info, sent))
        return E_FAIL;
    // The points were found in host model space and the server expects them in the parent's view
    // space. They are local, so they can be changed in place.
    for (int i = 0; i < points.length(); ++i)
        points[i].transformBy(placement.toParentView);
    const ServerView& parent = placement.parent;
    ViewId made = 0;
    const KoCv::ErrorStatus status =
        parent.drawings().addDetailView(parent.documentId(), parent.viewId, sent, points, made);
    return madeView(status, made, viewId);
}

HRESULT BdrRequestsHelper::copySheet(std::uint32_t sourceSheetId, const KoDbObjectId& newLayoutId,
                                     std::uint32_t& newSheetId) {
    newSheetId = 0;
    // Id 0 stands for no sheet, and a null layout id could not lead to a drawing.
    if (sourceSheetId == 0 || newLayoutId.isNull())
        return E_FAIL;
    IKoCvBdrWrapper* wrapper =
        IKoCvBackEnd::get().appMgr().bdrWrapper(newLayoutId.database(), false, false);
    if (!wrapper)
        return E_FAIL;
    SheetId sheet = 0;
    if (wrapper->owner().drawingMgr().createSheet(wrapper->drawingDocumentId(), newLayoutId, sheet,
                                                  nullptr) != KoCv::eOk ||
        sheet == 0)
        return E_FAIL;
    // Set before the views are copied, so the caller learns the new sheet's id even when a later
    // stage fails.
    newSheetId = sheet;
    std::map<ViewId, ViewId> copies;
    // The map filled by copyViews drives repointViewReps, so the order is fixed, and a failed copy
    // leaves the view reps untouched.
    if (!copyViews(*wrapper, sourceSheetId, sheet, copies) ||
        !repointViewReps(newLayoutId, sheet, copies))
        return E_FAIL;
    return S_OK;
}

HRESULT BdrRequestsHelper::moveView(const KoDbObjectId& viewRepId, double x, double y) {
    ServerView view;
    if (!findServerView(viewRepId, view))
        return E_FAIL;
    // x and y arrive in host units: with a factor of 10, (50, 20) is sent as (5, 2).
    const double factor = unitFactor(*view.wrapper);
    return view.drawings().moveView(view.documentId(), view.viewId,
                                    KoGePoint2d(x / factor, y / factor)) == KoCv::eOk
               ? S_OK
               : E_FAIL;
}

HRESULT BdrRequestsHelper::rotateView(const KoDbObjectId& viewRepId) {
    KoDbDatabase* database = viewRepId.database();
    if (!database)
        return E_FAIL;
    // This local and the guard below live until the method returns, so they span the option sync
    // and the transfer. They end in reverse order, the server mode first.
    const KoDbViewEditingState editing;
    const std::unique_ptr<IKoCvScopeGuard> serverMode = IKoCvBackEnd::get().serverModeGuard();
    {
        // The block ends the read pointer before the transfer starts; the job gets only the id and
        // does its own work from there.
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
        if (viewRep.openStatus() != Vorn::eOk)
            return E_FAIL;
        // Shaded views have their option synchronised ahead of the rotation. The outcome is not
        // consulted, so the rotation is tried either way.
        if (viewRep->impViewRep()->isShaded())
            IKoCvBackEnd::get().appMgr().drawingMgr().syncShadedViewOptionToBrisken(
                database, nullptr, viewRep->layoutId());
    }
    KoCvRotateViewHelper job(viewRepId);
    return IKoCvRequestBackEnd::get().runIpcTransfer(job) ? S_OK : E_FAIL;
}

HRESULT BdrRequestsHelper::breakViewAlignment(const KoDbObjectId& viewRepId) {
    ServerView view;
    if (!findServerView(viewRepId, view))
        return E_FAIL;
    return view.drawings().breakViewAlignment(view.documentId(), view.viewId) == KoCv::eOk ? S_OK
                                                                                           : E_FAIL;
}

HRESULT BdrRequestsHelper::createViewAlignment(const KoDbObjectId& viewRepId) {
    ServerView view;
    ServerView parent;
    if (!findServerView(viewRepId, view))
        return E_FAIL;
    // readServerView does not set a wrapper, so the parent borrows the view's, which also puts
    // both ids in one server document.
    parent.wrapper = view.wrapper;
    const KoDbObjectId parentId = KoDbAssocViewRepActionBodyUtil::parentViewRepId(viewRepId);
    // The null test comes first, so a view without a parent fails before anything is opened.
    if (parentId.isNull() || !readServerView(parentId, parent))
        return E_FAIL;
    const bool horizontal = KoDbAssocViewRepActionBodyUtil::isHorizontalAligned(viewRepId);
    // The parent's id goes before the view's. Both have the same type, so the compiler would not
    // notice a swap.
    return view.drawings().createViewAlignment(view.documentId(), parent.viewId, view.viewId,
                                               horizontal) == KoCv::eOk
               ? S_OK
               : E_FAIL;
}

HRESULT BdrRequestsHelper::setViewStandardSetting(std::uint32_t documentId,
                                                  const KoDbViewRepStandardInfo* standard) {
    // A zero document id answers E_POINTER, just as a null standard does.
    if (documentId == 0 || standard == nullptr)
        return E_POINTER;
    // The automatic-update setting travels in the same word as the standard, so the word is built
    // anew from both on each call.
    const std::uint32_t word =
        KoCvViewStandardWord::encode(*standard, KoCorvaneUtil::isViewUpdateAutoOff());
    if (IKoCvBackEnd::get().appMgr().drawingMgr().setViewStandardSetting(documentId, word) !=
        KoCv::eOk) {
        KoCv::addError(KoCv::eSetStandardSettingFailed, kSourceFile, 333);
        return E_FAIL;
    }
    return S_OK;
}

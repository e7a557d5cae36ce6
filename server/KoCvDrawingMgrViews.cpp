// Drawing-manager operations on sheets, views, selection sets, sections,
// details and curve constraints that are one server call each.

#include "server/KoCvDrawingMgr.h"

#include "server/KoCvDrawingMgrCall.h"

using KoCvDrawingMgrCall::checked;
using KoCvDrawingMgrCall::checkedRead;
using KoCvDrawingMgrCall::fail;
using KoCvDrawingMgrCall::kNoRecord;
using Client = BrkDrawingManagerCOM;
using S = KoCv::ErrorStatus;

namespace {

// Copies the points in order, so the server call works on a list of its own. An empty array gives
// an empty list, which is not refused here.
kobk::PointList pointList(const KoCvDrawingMgr::Points& points) {
    kobk::PointList list;
    list.reserve(static_cast<std::size_t>(points.length()));
    for (int i = 0; i < points.length(); ++i)
        list.push_back(points[i]);
    return list;
}

// The two server conditions a view edit reports: the view's source is
// unresolved (9), its member file cannot be got (34). A step that passes
// drops the records an earlier failure of that kind left.
S viewConditions(HRESULT hr, std::int32_t unresolvedLine, std::int32_t memberLine) {
    // The order decides what is reported and what is cleared. Code 5001 returns at once and leaves
    // older eMemberFileFailed records in place; code 5007 clears the eViewSourceUnresolved records
    // before it reports; any other result clears both kinds.
    if (KoCvDrawingMgrCall::isServerCode(hr, 5001))
        return fail(KoCv::eViewSourceUnresolved, unresolvedLine);
    KoCv::removeErrors(KoCv::errorStack(), KoCv::eViewSourceUnresolved);
    if (KoCvDrawingMgrCall::isServerCode(hr, 5007))
        return fail(KoCv::eMemberFileFailed, memberLine);
    KoCv::removeErrors(KoCv::errorStack(), KoCv::eMemberFileFailed);
    // eOk here says only that neither condition applied. A failing result with some other code
    // also gets this far, so callers must still test hr themselves.
    return KoCv::eOk;
}

} // namespace

S KoCvDrawingMgr::getDrawingViewDataById(DocId doc, ViewId view, bool flag, kobk::ViewData& data,
                                         void* cookie) {
    // data is filled in place and not restored after a failure, so its contents count only when
    // the status is eOk.
    return checked(KoCv::eDrawingViewUnavailable, kNoRecord, [&](Client& c) {
        return c.getDrawingViewDataById(doc, view, flag, data, cookie);
    });
}

S KoCvDrawingMgr::getActiveSheetId(DocId doc, SheetId& sheet, void* cookie) {
    return checked(KoCv::eSheetIdFailed, 403,
                   [&](Client& c) { return c.getActiveSheetId(doc, &sheet, cookie); });
}

S KoCvDrawingMgr::addBaseView(DocId doc, const SheetId& sheet, const kobk::ViewData& data,
                              ViewId& newView) {
    // comClient is dereferenced just below, so the connection has to be tested first. The call is
    // made by hand and not through checked because viewConditions needs the raw HRESULT.
    if (const S connection = KoCvBrkAppMgr::checkServerConnection())
        return connection;
    const HRESULT hr = KoCvBrkAppMgr::comClient()->addBaseView(doc, sheet, data, &newView, nullptr);
    if (const S condition = viewConditions(hr, 445, 452))
        return condition;
    // A success code is not enough: the new view's id must also be non-zero. A call that succeeds
    // with newView at 0 is reported as eCreateBaseViewFailed with number 460, just like a failed
    // call.
    return SUCCEEDED(hr) && newView != 0 ? KoCv::eOk : fail(KoCv::eCreateBaseViewFailed, 460);
}

S KoCvDrawingMgr::updateView(DocId doc, const ViewIds& views, void* cookie) {
    // The whole list goes out in one call with one status, so a failure does not tell the caller
    // which view caused it.
    return checked(KoCv::eUpdateDrawingSheetFailed, kNoRecord,
                   [&](Client& c) { return c.updateView(doc, views, cookie); });
}

S KoCvDrawingMgr::addProjectedView(DocId doc, ViewId parent, int zone, const KoGePoint3d& position,
                                   ViewId& newView, void* cookie) {
    // The position is passed on unscaled, so the caller must already have converted it to server
    // units, as createBriskenProjectedView does.
    return checked(KoCv::eCreateProjectedViewFailed, 485, [&](Client& c) {
        return c.addProjectedView(doc, parent, zone, position, &newView, cookie);
    });
}

S KoCvDrawingMgr::editView(DocId doc, ViewId view, const kobk::ViewData& data, void* cookie) {
    if (const S connection = KoCvBrkAppMgr::checkServerConnection())
        return connection;
    const HRESULT hr = KoCvBrkAppMgr::comClient()->editView(doc, view, data, cookie);
    // The two conditions are tested before the general failure; otherwise an unresolved source (9)
    // would come out as a plain eEditViewFailed. That distinction reaches direct callers only,
    // since editBriskenView folds every failure into one status.
    if (const S condition = viewConditions(hr, 500, 507))
        return condition;
    return FAILED(hr) ? fail(KoCv::eEditViewFailed, 514) : KoCv::eOk;
}

S KoCvDrawingMgr::isViewDirty(DocId doc, ViewId view, bool& dirty) {
    // Cleared before the call so that a failure cannot leave the caller's old value looking like
    // an answer. After a failure, false does not mean that the view is up to date.
    dirty = false;
    return checked(KoCv::eViewDirtyStateFailed, 555,
                   [&](Client& c) { return c.isViewDirty(doc, view, &dirty, nullptr); });
}

S KoCvDrawingMgr::moveView(DocId doc, ViewId view, const KoGePoint2d& position) {
    return checked(KoCv::eMoveViewFailed, 568,
                   [&](Client& c) { return c.moveView(doc, view, &position, nullptr); });
}

S KoCvDrawingMgr::rotateView(DocId doc, ViewId view, double angle, void* cookie) {
    return checked(KoCv::eRotateViewFailed, 582,
                   [&](Client& c) { return c.rotateView(doc, view, angle, cookie); });
}

S KoCvDrawingMgr::breakViewAlignment(DocId doc, ViewId view) {
    return checked(KoCv::eBreakViewAlignmentFailed, 596,
                   [&](Client& c) { return c.breakViewAlignment(doc, view, nullptr); });
}

S KoCvDrawingMgr::createViewAlignment(DocId doc, ViewId view, ViewId other, bool flag) {
    // The status is the same as for breakViewAlignment, so only the number passed with it, 610
    // against 596, separates the two calls.
    return checked(KoCv::eBreakViewAlignmentFailed, 610, [&](Client& c) {
        return c.createViewAlignment(doc, view, other, flag, nullptr);
    });
}

S KoCvDrawingMgr::isDrawingViewResolved(DocId doc, ViewId view, bool& resolved) {
    // Preset as in isViewDirty: the view counts as unresolved until the server says otherwise.
    resolved = false;
    return checked(KoCv::eViewResolvedCheckFailed, 642, [&](Client& c) {
        return c.isDrawingViewResolved(doc, view, &resolved, nullptr);
    });
}

// Adding, updating and deleting a selection set are three separate calls. None of them checks here
// whether the view already has a set or falls back to another, so choosing the right one is left
// to the caller.
S KoCvDrawingMgr::addSelSet(DocId doc, ViewId view, const BodyIds& bodies) {
    return checked(KoCv::eAddSelectionSetFailed, 865,
                   [&](Client& c) { return c.addSelSet(doc, view, bodies, nullptr); });
}

S KoCvDrawingMgr::updateSelSet(DocId doc, ViewId view, const BodyIds& bodies) {
    return checked(KoCv::eUpdateSelectionSetFailed, 877,
                   [&](Client& c) { return c.updateSelSet(doc, view, bodies, nullptr); });
}

S KoCvDrawingMgr::deleteSelSet(DocId doc, ViewId view) {
    return checked(KoCv::eDeleteSelectionSetFailed, 889,
                   [&](Client& c) { return c.deleteSelSet(doc, view, nullptr); });
}

S KoCvDrawingMgr::setViewDirty(DocId doc, ViewId view, bool dirty) {
    return checked(KoCv::eSetViewDirtyFailed, 902,
                   [&](Client& c) { return c.setViewDirty(doc, view, dirty, nullptr); });
}

S KoCvDrawingMgr::isValidSketchForSectionView(const Curves& curves, bool& valid) {
    // No document or view is involved; the curves are sent alone. The verdict travels in valid,
    // apart from the returned status, and valid is not preset, so it should be read only after
    // eOk.
    return checked(KoCv::eSectionSketchCheckFailed, 960, [&](Client& c) {
        return c.isValidSketchForSectionView(curves, &valid, nullptr);
    });
}

S KoCvDrawingMgr::changeSectionParticipation(DocId doc, ViewId view, const BodyIds& bodies,
                                             std::uint8_t participation, bool flag, void* cookie) {
    // One participation value and one flag go with the whole list, so bodies that need different
    // settings need separate calls.
    return checked(KoCv::eSectionParticipationFailed, 973, [&](Client& c) {
        return c.changeSectionParticipation(doc, view, bodies, participation, flag, cookie);
    });
}

S KoCvDrawingMgr::addSectionView(DocId doc, ViewId parent, SheetId sheet,
                                 const kobk::ViewData& data, bool flag, ViewId& newView) {
    // Unlike addBaseView, this method does not compare newView with 0 itself; the outcome rests on
    // the status that checked returns.
    return checked(KoCv::eCreateSectionViewFailed, 985, [&](Client& c) {
        return c.addSectionView(doc, parent, sheet, data, flag, &newView, nullptr);
    });
}

S KoCvDrawingMgr::editSectionView(DocId doc, ViewId view, const kobk::ViewData& data,
                                  void* cookie) {
    // editBriskenView comes here for section views. The status is shared with addSectionView, and
    // the numbers 998 and 985 keep the two apart.
    return checked(KoCv::eCreateSectionViewFailed, 998,
                   [&](Client& c) { return c.editSectionView(doc, view, data, cookie); });
}

S KoCvDrawingMgr::activateSheet(DocId doc, SheetId sheet, const ViewIds& views, void* cookie) {
    return checked(KoCv::eActivateSheetFailed, 1037,
                   [&](Client& c) { return c.activateSheet(doc, sheet, views, cookie); });
}

S KoCvDrawingMgr::isViewBodyStateDirty(DocId doc, ViewId view, bool& dirty, void* cookie) {
    // dirty is not preset here as it is in isViewDirty, so it carries an answer only after eOk.
    return checked(KoCv::eBodyOverridesDirtyStateFailed, 1049,
                   [&](Client& c) { return c.isViewBodyStateDirty(doc, view, &dirty, cookie); });
}

S KoCvDrawingMgr::computeViewBodyOverrides(DocId doc, ViewId view, void* cookie) {
    return checked(KoCv::eComputeBodyOverridesFailed, 1061,
                   [&](Client& c) { return c.computeViewBodyOverrides(doc, view, cookie); });
}

S KoCvDrawingMgr::dumpViewBodyOverrides(DocId doc, ViewId view, const KoString& file,
                                        const kobk::QSKVersion& version) {
    return checked(KoCv::eDumpBodyOverridesFailed, 1074, [&](Client& c) {
        return c.dumpViewBodyOverrides(doc, view, file, &version, nullptr);
    });
}

S KoCvDrawingMgr::getBodyRevisionGuid(DocId doc, ViewId view, std::uint64_t body,
                                      std::int32_t index, GUID& guid) {
    return checked(KoCv::eBodyRevisionGuidFailed, 1100, [&](Client& c) {
        return c.getBodyRevisionGuid(doc, view, body, index, &guid, nullptr);
    });
}

S KoCvDrawingMgr::removeCurveConstraint(DocId doc, ViewId view, std::int32_t constraint) {
    // The constraint is named by the number that addCurveConstraint hands back. Adding, reading
    // and removing share eCurveConstraintFailed, so the number 1177 is what marks a failed
    // removal.
    return checked(KoCv::eCurveConstraintFailed, 1177, [&](Client& c) {
        return c.removeCurveConstraint(doc, view, constraint, nullptr);
    });
}

S KoCvDrawingMgr::getEdgeIds(DocId doc, ViewId view, std::int32_t constraint, std::uint64_t& value,
                             std::vector<std::int32_t>& edgeIds) {
    // value and edgeIds are filled by the same call and neither is cleared beforehand, so they
    // belong together and should be used only after eOk.
    return checkedRead(KoCv::eConstraintEdgeIdsFailed, 1190, [&](Client& c) {
        return c.getEdgeIds(doc, view, constraint, &value, edgeIds, nullptr);
    });
}

S KoCvDrawingMgr::addDetailView(DocId doc, ViewId parent, const kobk::ViewData& data,
                                const Points& boundary, ViewId& newView) {
    const kobk::PointList points = pointList(boundary);
    return checked(KoCv::eCreateDetailViewFailed, 1216, [&](Client& c) {
        return c.addDetailView(doc, parent, data, points, &newView, nullptr);
    });
}

S KoCvDrawingMgr::editDetailView(DocId doc, ViewId view, const kobk::ViewData& data, void* cookie) {
    // No boundary is sent from here; a changed outline goes through editDetailViewBoundary. Both
    // report eEditDetailViewFailed, with 1228 here and 1240 there.
    return checked(KoCv::eEditDetailViewFailed, 1228,
                   [&](Client& c) { return c.editDetailView(doc, view, data, cookie); });
}

S KoCvDrawingMgr::editDetailViewBoundary(DocId doc, ViewId view, Points boundary,
                                         kobk::ViewEnums::EDetailViewFenceType fence, bool flag) {
    // The list is handed to the server call by address, so this local has to exist until the call
    // returns.
    const kobk::PointList points = pointList(boundary);
    return checked(KoCv::eEditDetailViewFailed, 1240, [&](Client& c) {
        return c.editDetailViewBoundary(doc, view, &points, static_cast<std::int32_t>(fence), flag,
                                        nullptr);
    });
}

S KoCvDrawingMgr::setBodyHiddenLines(DocId doc, ViewId view, const BodyIds& bodies, bool first,
                                     bool second, KoDbViewRep::ViewStyleType& style, void* cookie) {
    // The style travels both ways. The cast keeps the number, so the two enumerations must give
    // each style the same value; adding a value in the middle of just one would shift the meaning
    // with no compile error.
    auto serverStyle = static_cast<kobk::ViewEnums::EViewStyle>(style);
    const S status = checked(KoCv::eBodyHiddenLineStyleFailed, 1252, [&](Client& c) {
        return c.setBodyHiddenLines(doc, view, bodies, first, second, serverStyle, cookie);
    });
    // Written back whatever the status. If the call left serverStyle alone, the caller gets its
    // own value again: a style of 2 is cast to 2 and back to 2.
    style = static_cast<KoDbViewRep::ViewStyleType>(serverStyle);
    return status;
}

S KoCvDrawingMgr::getCurveConstraintStatus(DocId doc, ViewId view, std::int32_t constraint,
                                           kobk::ViewEnums::EConstraintStatus& status) {
    // Two results that are easy to mix up: the returned status tells whether the query worked, the
    // status parameter describes the constraint.
    return checkedRead(KoCv::eCurveConstraintStatusFailed, 1265, [&](Client& c) {
        return c.getCurveConstraintStatus(doc, view, constraint, &status, nullptr);
    });
}

S KoCvDrawingMgr::setFaceId(DocId doc, ViewId view, std::int32_t first, std::int32_t second) {
    return checked(KoCv::eSilhouetteFaceIdFailed, 1301,
                   [&](Client& c) { return c.setFaceId(doc, view, first, second, nullptr); });
}

S KoCvDrawingMgr::reverseSectionViewCutter(DocId doc, ViewId view, bool& reversed) {
    return checkedRead(KoCv::eReverseSectionCutterFailed, 1322, [&](Client& c) {
        return c.reverseSectionViewCutter(doc, view, &reversed, nullptr);
    });
}

S KoCvDrawingMgr::copyView(DocId doc, SheetId sheet, ViewId view, ViewId& newView, void* cookie) {
    return checked(KoCvDrawingMgrCall::kCopyViewFailed, 1538,
                   [&](Client& c) { return c.copyView(doc, sheet, view, &newView, cookie); });
}

S KoCvDrawingMgr::deleteView(DocId doc, ViewId view, void* cookie) {
    // Only the server is asked to delete. Neither this method nor deleteSheet touches host objects
    // or sheet mappings itself, so keeping the host drawing in step is up to the caller.
    return checked(KoCvDrawingMgrCall::kDeleteViewFailed, 1526,
                   [&](Client& c) { return c.deleteView(doc, view, cookie); });
}

S KoCvDrawingMgr::deleteSheet(DocId doc, SheetId sheet, bool flag, void* cookie) {
    return checked(KoCvDrawingMgrCall::kDeleteSheetFailed, 1654,
                   [&](Client& c) { return c.deleteSheet(doc, sheet, flag, cookie); });
}

S KoCvDrawingMgr::isViewScaleFromBase(DocId doc, ViewId view, bool& fromBase, void* cookie) {
    return checked(KoCvDrawingMgrCall::kScaleFromBaseFailed, 1666,
                   [&](Client& c) { return c.isViewScaleFromBase(doc, view, &fromBase, cookie); });
}

S KoCvDrawingMgr::getViewScale(DocId doc, ViewId view, double& scale, void* cookie) {
    return checked(KoCvDrawingMgrCall::kViewScaleFailed, 1678,
                   [&](Client& c) { return c.getViewScale(doc, view, &scale, cookie); });
}

S KoCvDrawingMgr::setViewCenterPoint(DocId doc, ViewId view, const KoGePoint3d& centre,
                                     void* cookie) {
    // No unit conversion takes place, so the centre must already be in server units. It has three
    // coordinates where getViewCenterPoint returns two, so a centre that was read needs a z before
    // it can be written back.
    return checked(KoCvDrawingMgrCall::kSetViewCentreFailed, 1696,
                   [&](Client& c) { return c.setViewCenterPoint(doc, view, centre, cookie); });
}

S KoCvDrawingMgr::getSheetName(DocId doc, SheetId sheet, KoString& name, void* cookie) {
    return checked(KoCv::eDrawingSheetUnavailable, 1708,
                   [&](Client& c) { return c.getSheetName(doc, sheet, &name, cookie); });
}

S KoCvDrawingMgr::getViewName(DocId doc, ViewId view, KoString& name, void* cookie) {
    return checked(KoCv::eDrawingViewUnavailable, 1720,
                   [&](Client& c) { return c.getViewName(doc, view, &name, cookie); });
}

S KoCvDrawingMgr::getViewCenterPoint(DocId doc, ViewId view, KoGePoint2d& centre, void* cookie) {
    // createBriskenProjectedView adds an offset in server units to this point, so the result must
    // stay as the server gives it; converting it here would misplace every projected view.
    return checked(KoCvDrawingMgrCall::kGetViewCentreFailed, 1732,
                   [&](Client& c) { return c.getViewCenterPoint(doc, view, &centre, cookie); });
}

S KoCvDrawingMgr::getDrawingViews(DocId doc, SheetId sheet, ViewIds& views, void* cookie) {
    // The list is passed on as it came and is not emptied here, so start with an empty one if it
    // must hold this sheet's views alone.
    return checkedRead(KoCv::eDrawingViewsUnavailable, 1744,
                       [&](Client& c) { return c.getDrawingViews(doc, sheet, views, cookie); });
}

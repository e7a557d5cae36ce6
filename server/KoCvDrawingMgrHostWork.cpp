// Drawing-manager operations that also work on host objects: layouts and
// their sheets, units between the host drawing and the server, and the
// records built for the call.

#include "server/KoCvDrawingMgr.h"

#include "kocore/KoEdColorSettings.h"
#include "kodb/KoDbExtents.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbObjectPointer.h"
#include "koge/KoGeCurve3d.h"
#include "koge/KoGeMatrix3d.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvDrawingMgrCall.h"
#include "velmirobj/KoDbCorvaneMappingsUtil.h"
#include "velmirobj/KoDbEdgeRep.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepStandardUtil.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <memory>
#include <optional>

using KoCvDrawingMgrCall::checked;
using KoCvDrawingMgrCall::checkedRead;
using KoCvDrawingMgrCall::fail;
using KoCvDrawingMgrCall::kNoRecord;
using Client = BrkDrawingManagerCOM;
using S = KoCv::ErrorStatus;

namespace {

// The view sketch record borrows the curves; the caller's arrays hand over
// vertex tags then edge tags, the record carries edge tags first.
kobk::ViewSketchGeometries sketchRecord(const KoCvDrawingMgr::Curves& curves,
                                        const KoCvDrawingMgr::Tags& vertexTags,
                                        const KoCvDrawingMgr::Tags& edgeTags) {
    // Each array is walked by its own length, so an empty one adds nothing and the tag counts need
    // not match. Because the curves are borrowed, they must stay alive until the server call that
    // uses the record has returned.
    kobk::ViewSketchGeometries record;
    for (int i = 0; i < curves.length(); ++i)
        record.curves.push_back(curves[i]);
    for (int i = 0; i < edgeTags.length(); ++i)
        record.edgeTags.push_back(edgeTags[i]);
    for (int i = 0; i < vertexTags.length(); ++i)
        record.vertexTags.push_back(vertexTags[i]);
    return record;
}

// An edge record for the server, in server units. The thread and the curve
// are copies scaled for the call, so the edge itself never changes.
class ServerEdge {
public:
    // An edge without a thread stops after its id and type, and no conversion factor is looked up.
    // withCurve therefore matters only once a thread is found.
    ServerEdge(const KoDbEdgeRep& edge, KoDbDatabase* database, bool withCurve) {
        mRecord.edgeId = edge.id();
        mRecord.edgeType = KoDbViewRepUtil::vornEdgeTypeToBrkEdgeType(edge.edgeType());
        const kobk::DVO::ThreadInfo* thread = edge.getThreadInfo();
        if (!thread)
            return;
        // The factor turns server units into host units, so its inverse goes the other way: with a
        // factor of 10, a thread point at (50, 20, 0) is sent as (5, 2, 0).
        const double toServer = 1.0 / KoDbViewRepUtil::getUnitConversionFactor(database);
        mThread = *thread;
        mThread->point.transformBy(KoGeMatrix3d::scaling(toServer));
        // From here on the record points into this object, at mThread and later at the curve
        // mCurve owns. The ServerEdge must stay in place and outlive the call that receives the
        // record, and a copy of the record carries the same borrowed pointers.
        mRecord.threadInfo = &*mThread;
        if (withCurve) {
            mCurve.reset(edge.fullEdgeCurve());
            if (mCurve)
                mCurve->scaleBy(toServer);
            mRecord.curve = mCurve.get();
        }
    }
    const kobk::DVO::EdgeInfo& record() const { return mRecord; }

private:
    kobk::DVO::EdgeInfo mRecord;
    std::optional<kobk::DVO::ThreadInfo> mThread;
    std::unique_ptr<KoGeCurve3d> mCurve;
};

} // namespace

// Asks the server for a sheet named after the layout. A layout that cannot be opened, or whose
// name cannot be read, ends the method before the server is asked. The inner block destroys the
// opened-layout pointer first, so only the copied name is carried into the call.
S KoCvDrawingMgr::createSheet(DocId doc, KoDbObjectId layout, SheetId& sheet, void* cookie) {
    KoString name;
    {
        KoDbObjectPointer<KoDbLayout> opened(layout, KoDbOpenMode::kForRead);
        if (opened.openStatus() != Vorn::eOk || opened->getLayoutName(name) != Vorn::eOk)
            return KoCv::eDrawingSheetUnavailable;
    }
    const bool noMappingsYet =
        KoDbCorvaneMappingsUtil::corvaneMappingsId(layout.database(), false).isNull();
    return checked(KoCv::eDrawingSheetUnavailable, kNoRecord, [&](Client& c) {
        return c.createSheet(doc, name, noMappingsYet, &sheet, cookie);
    });
}

// Looks in the mappings of the layout's drawing first; doc and cookie are used only when a new
// sheet is created. With create false, an unmapped layout gives eDrawingSheetUnavailable and
// createSheet is not called.
S KoCvDrawingMgr::findCorrectSheet(KoDbObjectId layout, SheetId& sheet, bool create, DocId doc,
                                   void* cookie) {
    // This test has to come first, since both the lookup and createSheet take the database from
    // the layout id.
    if (layout.isNull())
        return KoCv::eGeneralError;
    if (KoDbCorvaneMappingsUtil::getBdrSheetIdFromMappings(layout.database(), layout, sheet) ==
        Vorn::eOk)
        return KoCv::eOk;
    if (!create)
        return KoCv::eDrawingSheetUnavailable;
    return createSheet(doc, layout, sheet, cookie);
}

S KoCvDrawingMgr::createViewShadedImage(DocId doc, ViewId view, std::uint32_t first,
                                        std::int32_t second, const KoString& file,
                                        KoDbExtents& extents, KoString& message, void* cookie) {
    // The corners arrive in locals and reach extents only on success, so a failed image leaves the
    // caller's box alone. The message is handed over directly and may change even when the call
    // fails.
    KoGePoint3d minimum;
    KoGePoint3d maximum;
    const S status = checkedRead(KoCv::eCreateShadedImageFailed, 624, [&](Client& c) {
        return c.createViewShadedImage(doc, view, first, second, file, &minimum, &maximum, &message,
                                       cookie);
    });
    if (status == KoCv::eOk)
        extents.set(minimum, maximum);
    return status;
}

// A success without a box measured nothing.
S KoCvDrawingMgr::getModelBBox(DocId doc, ViewId view, KoDbExtents& extents) {
    KoGePoint3d minimum;
    KoGePoint3d maximum;
    // The lambda fills the corner locals by reference and they are read straight afterwards, so
    // checkedRead has to run it before returning. Corners that extents.set refuses turn a
    // successful call into eModelBoundingBoxFailed.
    const S status = checkedRead(KoCv::eModelBoundingBoxFailed, kNoRecord, [&](Client& c) {
        return c.getModelBBox(doc, view, &minimum, &maximum, nullptr);
    });
    if (status != KoCv::eOk)
        return status;
    if (extents.set(minimum, maximum) != Vorn::eOk)
        return KoCv::eModelBoundingBoxFailed;
    return KoCv::eOk;
}

// A success without a camera leaves the view's camera as it was.
S KoCvDrawingMgr::setViewCameraInfo(DocId doc, ViewId view, KoDbViewRep::ViewOrientType orientation,
                                    KoDbViewRepCamera& camera) {
    const auto serverOrientation = KoDbViewRepUtil::getViewOrientTypeFromVornToBrk(orientation);
    // The camera's present target goes in as an input, while the new eye, target and up vector
    // come back in these locals. The camera is then changed in one step and only after success, so
    // a failure cannot leave it half set.
    KoGePoint3d eye(0.0, 0.0, 0.0);
    KoGePoint3d target(0.0, 0.0, 0.0);
    KoGeVector3d up(0.0, 0.0, 0.0);
    const S status = checkedRead(KoCv::eSetViewCameraFailed, kNoRecord, [&](Client& c) {
        return c.setViewCameraInfo(doc, view, static_cast<std::int32_t>(serverOrientation),
                                   camera.target(), &eye, &target, &up, nullptr);
    });
    if (status != KoCv::eOk)
        return status;
    camera.setEyeTargetUpVector(eye, target, up);
    return KoCv::eOk;
}

S KoCvDrawingMgr::createViewSketch(DocId doc, ViewId view, const Curves& curves,
                                   const Tags& vertexTags, const Tags& edgeTags,
                                   std::uint32_t& sketchId, void* cookie) {
    // The lambda borrows this local, which in turn borrows the caller's curves; both have to last
    // for the length of the call.
    const kobk::ViewSketchGeometries record = sketchRecord(curves, vertexTags, edgeTags);
    return checked(KoCv::eCreateViewSketchFailed, 930, [&](Client& c) {
        return c.createViewSketch(doc, view, record, &sketchId, cookie);
    });
}

S KoCvDrawingMgr::editViewSketch(DocId doc, ViewId view, const Curves& curves,
                                 const Tags& vertexTags, const Tags& edgeTags, bool flag,
                                 void* cookie) {
    const kobk::ViewSketchGeometries record = sketchRecord(curves, vertexTags, edgeTags);
    return checked(KoCv::eEditViewSketchFailed, 947,
                   [&](Client& c) { return c.editViewSketch(doc, view, record, flag, cookie); });
}

// Only an edge with a thread, of a known drawing, sends its curve and thread.
S KoCvDrawingMgr::addCurveConstraint(KoDbDatabase* database, DocId doc, ViewId view,
                                     std::uint64_t value, const KoDbEdgeRep* edge,
                                     std::int32_t& constraint) {
    // The connection is tested before the edge, so with the server unreachable a null edge reports
    // the connection status and not number 1111. The test relies on eOk converting to false.
    if (const S connection = KoCvBrkAppMgr::checkServerConnection())
        return connection;
    if (!edge)
        return fail(KoCv::eCurveConstraintFailed, 1111);
    const ServerEdge sent(*edge, database, true);
    // The record is const inside sent, so the pointers are cleared on a copy; without a database
    // the server still gets the edge's id and type. sent must live until the call returns, because
    // the copy may point at its thread and curve.
    kobk::DVO::EdgeInfo record = sent.record();
    if (!database) {
        record.threadInfo = nullptr;
        record.curve = nullptr;
    }
    const HRESULT hr = KoCvBrkAppMgr::comClient()->addCurveConstraint(doc, view, value, record,
                                                                      &constraint, nullptr);
    return FAILED(hr) ? fail(KoCv::eCurveConstraintFailed, 1140) : KoCv::eOk;
}

S KoCvDrawingMgr::getCurve(IKoCvBdrWrapper* wrapper, ViewId view, std::int32_t constraint,
                           KoGeCurve3d*& curve) {
    if (const S connection = KoCvBrkAppMgr::checkServerConnection())
        return connection;
    // A drawing document id of 0 counts as no document. The tests run left to right, so the
    // wrapper is known to exist before it is asked for its database and id.
    if (!wrapper || !wrapper->database() || wrapper->drawingDocumentId() == 0)
        return fail(KoCv::eCurveConstraintFailed, 1153);
    const HRESULT hr = KoCvBrkAppMgr::comClient()->getCurve(wrapper->drawingDocumentId(), view,
                                                            constraint, &curve, nullptr);
    if (FAILED(hr))
        return fail(KoCv::eCurveConstraintFailed, 1157);
    // A successful call that leaves curve null still returns eOk, so callers must test the
    // pointer. Otherwise the curve is scaled in place to host units, the reverse of ServerEdge:
    // with a factor of 10, a length of 5 becomes 50.
    if (curve)
        curve->scaleBy(KoDbViewRepUtil::getUnitConversionFactor(wrapper->database()));
    return KoCv::eOk;
}

S KoCvDrawingMgr::getCameraInfoFromView(DocId doc, ViewId view, KoGePoint3d& eye,
                                        KoGePoint3d& target, KoGeVector3d& up, void* cookie) {
    // Goes to the client directly and not through this class's getDrawingViewDataById, so a
    // failure is reported as kViewCameraFailed and not as eDrawingViewUnavailable. The caller's
    // values change only on success, and no unit conversion is applied.
    kobk::ViewData data;
    const S status = checked(KoCvDrawingMgrCall::kViewCameraFailed, 1637, [&](Client& c) {
        return c.getDrawingViewDataById(doc, view, false, data, cookie);
    });
    if (status == KoCv::eOk) {
        eye = data.eye;
        target = data.target;
        up = data.upDirection;
    }
    return status;
}

S KoCvDrawingMgr::getHoleFeatureData(DocId doc, ViewId view, std::uint64_t value,
                                     const KoDbEdgeRep* edge, kobk::HoleFeatureData& data,
                                     void* cookie) {
    if (const S connection = KoCvBrkAppMgr::checkServerConnection())
        return connection;
    if (!edge)
        return fail(KoCv::eHoleThreadFeatureFailed, 1333);
    // The edge's own database supplies the conversion factor, and false leaves the curve out: the
    // query gets the id, the type and, if there is one, the scaled thread.
    const ServerEdge sent(*edge, edge->database(), false);
    const HRESULT hr = KoCvBrkAppMgr::comClient()->getHoleFeatureData(doc, view, value,
                                                                      sent.record(), data, cookie);
    return FAILED(hr) ? fail(KoCv::eHoleThreadFeatureFailed, 1342) : KoCv::eOk;
}

S KoCvDrawingMgr::getThreadFeatureData(DocId doc, ViewId view, std::uint64_t value,
                                       const KoDbEdgeRep* edge, kobk::ThreadFeatureData& data,
                                       void* cookie) {
    if (const S connection = KoCvBrkAppMgr::checkServerConnection())
        return connection;
    if (!edge)
        return fail(KoCv::eHoleThreadFeatureFailed, 1354);
    const ServerEdge sent(*edge, edge->database(), false);
    const HRESULT hr = KoCvBrkAppMgr::comClient()->getThreadFeatureData(
        doc, view, value, sent.record(), data, cookie);
    // The status is the one getHoleFeatureData uses too. The numbers tell them apart: 1354 and
    // 1363 here, 1333 and 1342 there.
    return FAILED(hr) ? fail(KoCv::eHoleThreadFeatureFailed, 1363) : KoCv::eOk;
}

// The view keeps its offset from the parent: the host offset in server units
// from the parent's centre on the server.
S KoCvDrawingMgr::createBriskenProjectedView(const KoDbViewRepInfo* info, IKoCvBdrWrapper* wrapper,
                                             KoCorvaneObj::ViewRepZoneType zone, DocId doc,
                                             void* cookie, ViewId& newView) {
    if (!info || !wrapper)
        return KoCv::eCreateProjectedViewFailed;
    const ViewId parent = info->parentViewBriskenId();
    const KoGePoint3d& hostParent = info->parentViewCenter();
    KoGePoint2d serverParent(0.0, 0.0);
    // The offset is added to this centre, so without it no position can be worked out and the
    // method stops before any view is added.
    if (getViewCenterPoint(doc, parent, serverParent, cookie) != KoCv::eOk)
        return KoCv::eCreateProjectedViewFailed;
    const KoGePoint3d& centre = info->center();
    const double factor = KoDbViewRepUtil::getUnitConversionFactor(wrapper->database());
    // Traced on one axis: a host centre at 150 and a host parent at 100 are 50 apart; with a
    // factor of 10 that is 5 server units, and a server parent at 20 gives 25. Working from the
    // difference keeps the host's origin out of the result.
    const KoGePoint3d position((centre.x - hostParent.x) / factor + serverParent.x,
                               (centre.y - hostParent.y) / factor + serverParent.y, 0.0);
    if (wrapper->owner().drawingMgr().addProjectedView(doc, parent, static_cast<int>(zone),
                                                       position, newView, cookie) != KoCv::eOk)
        return fail(KoCv::eCreateProjectedViewFailed, 1780);
    return KoCv::eOk;
}

S KoCvDrawingMgr::editBriskenView(const KoDbViewRepInfo* info, ViewId view, void* cookie) {
    if (!info || !info->database())
        return KoCv::eEditViewFailed;
    const kobk::ViewData& data = *info->viewData();
    // The server document is the drawing's; a drawing without one has no view to edit.
    KoCvBdrWrapper* wrapper = KoCvBrkAppMgr::instance().bdrWrapper(info->database(), false, false);
    if (!wrapper)
        return KoCv::eEditViewFailed;
    const DocId doc = wrapper->drawingDocumentId();
    S status = KoCv::eOk;
    // Section and detail views have server calls of their own; all other types go through
    // editView, the only one of the three that looks for the two view conditions.
    switch (data.viewType) {
    case kobk::ViewEnums::kSectionView:
        status = editSectionView(doc, view, data, cookie);
        break;
    case kobk::ViewEnums::kDetailView:
        status = editDetailView(doc, view, data, cookie);
        break;
    default:
        status = editView(doc, view, data, cookie);
        break;
    }
    if (status == KoCv::eOk)
        return KoCv::eOk;
    // This record is added whichever edit failed, and the caller then gets eEditViewFailed. A more
    // specific status such as eViewSourceUnresolved does not show in the return value.
    KoCv::addError(KoCv::eEditDrawingViewFailed, nullptr, 0);
    return KoCv::eEditViewFailed;
}

S KoCvDrawingMgr::syncShadedViewOptionToBrisken(KoDbDatabase* database, void* cookie,
                                                KoDbObjectId layout) {
    if (!database)
        return KoCvDrawingMgrCall::kShadedViewSyncFailed;
    KoDbViewRepStandardInfo standard;
    if (KoDbViewRepStandardUtil::viewRepStandardInfo(database, standard, false) != Vorn::eOk)
        return KoCvDrawingMgrCall::kShadedViewSyncFailed;
    // Both values start from the drawing's standard, so they already hold something usable when no
    // layout is given. The layout branch may replace them before the resolution is sent with the
    // current layout background colour.
    int resolution = standard.resolutionType;
    double resolutionValue = static_cast<double>(standard.resolutionType);
    // Without the layout's plot settings the standard's resolution stands.
    if (!layout.isNull())
        KoDbViewRepUtil::adjustDPIBaseonPlotSettings(database, layout, standard.resolutionType,
                                                     resolution, resolutionValue);
    const std::uint32_t background = koedGetCurrentColors().layoutBackground;
    if (KoCvBrkAppMgr::instance().drawingMgr().setShadedViewOption(background, resolution,
                                                                   cookie) != KoCv::eOk)
        return KoCvDrawingMgrCall::kShadedViewSyncFailed;
    return KoCv::eOk;
}

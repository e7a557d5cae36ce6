#pragma once
// Static utilities of the drawing-view object library.

#include "kodb/KoDbObjectId.h"
#include "koge/KoGeMatrix3d.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "kout/KoArray.h"
#include "kout/KoString.h"
#include "kout/VornStatus.h"
#include "requests/kobk/EdgeInfo.h"
#include "requests/kobk/ViewEnums.h"
#include "velmirobj/KoDbEdgeRep.h"
#include "velmirobj/KoDbViewRep.h"

#include <cstdint>

class IKoMerrowServiceHost;
class KoDbDatabase;
class KoGeCurve3d;
class KoDbEntity;
class KoDbExtents;
class KoGiImageBGRA32;
class KoDbSectionSymbol;
class KoDbViewRepCamera;
class KoDbViewRepInfo;
class KoDbViewSketchBlockTableRecordEvaluationCallback;
class KoGeCurve3d;
class KoGeLine3d;

class KoDbViewRepUtil {
public:
    // The cloud-model service host, or null outside cloud-model documents.
    static IKoMerrowServiceHost* getKoMerrowServiceHost();

    // Host drawing units per server unit (the server works in centimetres):
    // from the drawing's INSUNITS, or for unitless drawings from its
    // measurement (1 millimetres, 0 inches). 1 for a null database.
    static double getUnitConversionFactor(const KoDbDatabase* database);
    // The server sheet whose mappings hold the view; 0 when none does.
    static std::uint32_t getSheetIdFromViewId(KoDbDatabase* database, std::uint64_t viewId);
    // The raster resolution for a layout's plot: dpiOut and dpi from dpiIn
    // and the layout's plot settings. The layout's open status on failure.
    static Vorn::ErrorStatus adjustDPIBaseonPlotSettings(KoDbDatabase* database,
                                                         const KoDbObjectId& layoutId, int dpiIn,
                                                         int& dpiOut, double& dpi);

    // The server numbers view types, orientations and styles as the host
    // does. A server view type the host does not know is "other" (nothing
    // computed); an orientation past the last is custom.
    static KoDbViewRep::ViewType getViewTypeFromBrkToVorn(kobk::ViewEnums::EViewType type);
    static kobk::ViewEnums::EViewType getViewTypeFromVornToBrk(KoDbViewRep::ViewType type);
    static KoDbViewRep::ViewOrientType
    getViewOrientTypeFromBrkToVorn(kobk::ViewEnums::EViewOrientType orientation);
    static kobk::ViewEnums::EViewOrientType
    getViewOrientTypeFromVornToBrk(KoDbViewRep::ViewOrientType orientation);
    static KoDbViewRep::ViewStyleType getViewStyleFromBrkToVorn(kobk::ViewEnums::EViewStyle style);
    static kobk::DVO::EdgeInfo::EdgeType vornEdgeTypeToBrkEdgeType(KoDbEdgeRep::EdgeType type);

    // The decimal number the text starts with; 0 when it starts with no
    // digit or the number does not fit in 64 bits.
    static std::uint64_t koCvStringToUInt64(const KoString& text);
    static std::uint64_t handle2UInt64(KoDbHandle handle) { return handle.value(); }
    static KoDbHandle UInt642Handle(std::uint64_t value) { return KoDbHandle(value); }

    // The current layout of the working database (the model layout when
    // model space is current). eNullDatabase without a working database.
    static Vorn::ErrorStatus getActiveLayoutId(KoDbObjectId& layoutId);
    // Brings the associative views of the layout's block up to date before
    // something is drawn over them (the test log records it as a view
    // library call on the layout). The layout's or its block's open status
    // when one does not open.
    static Vorn::ErrorStatus evaluateLayoutBlockTableRecord(const KoDbObjectId& layoutId);

    // The view rep opens and its block holds no curve.
    static bool isViewRepEmpty(const KoDbObjectId& viewRepId);
    // The projected holder opens and its persistent subentity ids are provisional.
    static bool hasProvisionalPersSubentIds(const KoDbObjectId& holderId);

    // The view type of a base view.
    static bool isBaseViewType(KoDbViewRep::ViewType type) {
        return type == KoDbViewRep::kBaseView;
    }

    // The server view of a view rep: the open's status, eInvalidId for a
    // view without one.
    static Vorn::ErrorStatus getViewIdFromViewRepId(const KoDbObjectId& viewRepId,
                                                    std::uint64_t& viewId);
    // Host drawing units to server units (a scaling by 1 / the factor).
    static KoGeMatrix3d vornToBrkUnitConversionXfrom(const KoDbDatabase* database);
    // Model space to the camera's view space: origin at the target, x to the
    // right, y up, z toward the eye. The identity for a camera that gives no
    // frame (eye on the target, up zero or along the direction, not finite).
    static KoGeMatrix3d viewModelSpaceToViewSpaceXform(const KoGePoint3d& eye,
                                                       const KoGePoint3d& target,
                                                       const KoGeVector3d& up);
    // The same for the view rep's camera; the identity when it does not open.
    static KoGeMatrix3d viewModelSpaceToViewSpaceXform(const KoDbObjectId& viewRepId);
    // View space to paper: turned by the rotation about z, lengths times
    // the scale, its origin onto the given point.
    static KoGeMatrix3d viewSpaceToPaperSpaceXform(const KoGePoint3d& origin, double rotation,
                                                   double scale);
    // The same for a view rep, and the transforms below for the view rep of
    // the id; the identity when it does not open.
    static KoGeMatrix3d viewSpaceToPaperSpaceXform(const KoDbObjectId& viewRepId);
    static KoGeMatrix3d viewModelSpaceToPaperSpaceXform(const KoDbObjectId& viewRepId);
    static KoGeMatrix3d paperSpaceToViewModelSpaceXform(const KoDbObjectId& viewRepId);
    // The margin between a view's curves and its border on the layout. The
    // stand-in's borders sit on the curves: 0.
    static double getViewBorderOffset(const KoDbObjectId& layoutId);
    // A view made from a model-space parent that the server computed takes
    // its bodies from the server: a projected, section or detail view whose
    // parent view rep opens, shows model space and has a server view.
    static bool needLoadBodiesFromBrk(KoDbViewRep::ViewType viewType,
                                      const KoDbObjectId& parentViewRepId);
    // Renders the bodies' visible edges as seen by the camera (model units,
    // the target in the middle) over width by height model units into a new
    // image of the pixel size, through the graphics host installed with
    // KoCvImageUtil::GsHost. The caller frees the pixels with
    // KoGiImageBGRA32::freePixels. eRefused for a size that is not positive
    // or a pixel side above 4096, a camera without a frame or no body that
    // opens; eGeneralFailure without a graphics host or kernel, or when the
    // projection fails. The image is left as it was on failure.
    static Vorn::ErrorStatus generateImageForModelSpace(KoGiImageBGRA32& image,
                                                        const KoDbObjectIdArray& bodyIds,
                                                        double width, double height,
                                                        const KoDbViewRepCamera& camera,
                                                        int pixelWidth, int pixelHeight);
    // The two points of a detail boundary: a whole circle gives its centre
    // and a point on it (circular fence); four segments closing a rectangle
    // give two opposite corners (rectangular). eRefused for anything else.
    static Vorn::ErrorStatus
    getBoundaryPointsFromCurve(const KoArray<KoGeCurve3d*>& curves, KoArray<KoGePoint3d>& points,
                               kobk::ViewEnums::EDetailViewFenceType& fence);
    // Replaces both lists by the persistent ids of the vertices and of the
    // edges of a polyline or circle; eRefused for another entity.
    static Vorn::ErrorStatus getAllTagsForPolylineOrCircle(const KoDbEntity* entity,
                                                           KoArray<std::int32_t>& vertexTags,
                                                           KoArray<std::int32_t>& edgeTags);
    // Evaluates the callback's symbol sketches against the sketch block:
    // one result each. The block's open status when it does not open.
    static Vorn::ErrorStatus
    evaluateViewSketchBlockTableRecord(const KoDbObjectId& blockId,
                                       KoDbViewSketchBlockTableRecordEvaluationCallback& callback);
    // The view rep opens and a view made from it (a child) opens and is no
    // detail view.
    static bool hasChildViewButNotDetail(const KoDbObjectId& viewRepId);
    // Whether the section line can cut the view. The stand-in draws no section
    // geometry: a line is valid when there is a section symbol to hold it,
    // the given one or (null) the symbol of the info's view rep.
    static bool isValidSectionLine(const KoDbSectionSymbol* symbol, const KoDbViewRepInfo& info,
                                   bool checkDepth);

    // The extents of the database's model-space bodies (partial: of those
    // listed), added to the extents given: nothing for a model space without
    // bodies. eInvalidId when a listed id is no body of the model space (the
    // others are added), eNullDatabase for null.
    static Vorn::ErrorStatus getSolidsExtents(KoDbDatabase* database, bool partial,
                                              const KoDbObjectIdArray& bodyIds,
                                              KoDbExtents& extents);
    // The extents of the bodies of the database's active Merrow design (the
    // active memory source of its model-space view manager); eGeneralFailure
    // without one or when its bodies hold no geometry, eNullDatabase for null.
    static Vorn::ErrorStatus getMerrowModelExtents(KoDbDatabase* database, KoDbExtents& extents);
    // The camera of the model space's current view: the target "TARGET", the
    // eye one unit along "VIEWDIR" from it, up the world's Z made square to
    // the direction (Y for a view along Z). eNullDatabase for null; eRefused
    // when the variables cannot be read or the direction is zero.
    static Vorn::ErrorStatus getCurrentModelViewCamera(KoDbDatabase* database,
                                                       KoDbViewRepCamera& camera);

    // Placement of a section view beside its parent. The view slides along
    // the line through the parent's centre square to the segment of the cut
    // line it is placed from: of the first and the last segment (given by
    // their directions), the one whose square line passes nearer the point,
    // the first on a tie. False, with the answers untouched, when both
    // directions are zero.
    static bool getSectionViewConstraintToLine(const KoGePoint3d& point,
                                               const KoGePoint3d& parentPoint,
                                               const KoGeVector3d& firstDirection,
                                               const KoGeVector3d& lastDirection, KoGeLine3d& line,
                                               bool& constrainToFirst);
    // The point lies left of the cut line seen from its first point towards
    // its last. The stand-in judges both projection types by that chord.
    static bool isSectionViewDirectionLeft(const KoGePoint3d& point, const KoGePoint3d& first,
                                           const KoGePoint3d& last, std::int32_t projectionType);

    // A view's model space (the drawing's units: its camera's points times
    // the unit factor) onto its paper: the camera's view space (the target at
    // the origin, x right, y up), turned by the view's rotation, at its
    // scale, with the target on the view's centre. The identity for null or
    // a transform without inverse.
    static KoGeMatrix3d viewModelSpaceToPaperSpaceXform(const KoDbViewRep* view);
    // Its inverse: a paper point into the view's model space.
    static KoGeMatrix3d paperSpaceToViewModelSpaceXform(const KoDbViewRep* view);
};

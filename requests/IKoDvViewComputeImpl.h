#pragma once
// The in-process view computation: what the request layer, the previews, the
// editor, the commands, the reactors and the in-process drawing manager ask
// of it to compute, edit and query drawing views. A key names a view to the
// computation: its view rep's database handle. The implementation is chosen
// once, when the view-computation manager is made: the computation over the
// view library in cloud-model mode, a do-nothing one otherwise.

#include <cstdint>
#include <vector>

#include "kodb/KoDbObjectId.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "kout/KoArray.h"
#include "kout/KoString.h"
#include "requests/kobk/ViewData.h"
#include "win/Com.h"

class KoCvBaseProjectedViewRequestContext;
struct KoCvViewRepNode;
class KoDbDatabase;
class KoDbViewRepInfo;
class KoGeCurve3d;

// X(result, name, (parameters)) for every operation, in their order.
// clang-format off
#define KODV_VIEW_COMPUTE_OPERATIONS(X) \
    X(bool, createBaseView, (KoDbViewRepInfo& info, KoDbObjectId& newViewRepId)) \
    /* One projected view for each placement with a real zone, in order; the ids of the views made before a failure stay. */ \
    X(bool, createProjectedViews, (KoCvBaseProjectedViewRequestContext& context, KoDbObjectIdArray& newViewRepIds)) \
    X(bool, createProjectedView, (KoDbViewRepInfo& info, KoDbObjectId& newViewRepId)) \
    /* The curves come back unchanged. */ \
    X(bool, createSectionView, (KoDbViewRepInfo& info, Curves& sectionCurves, const Tags& vertexTags, const Tags& edgeTags)) \
    X(bool, createDetailView, (KoDbViewRepInfo& info, const Curves& boundaryCurves)) \
    /* False when no view was dirty or the computation failed. */ \
    X(bool, updateViews, (const Nodes& roots, std::uint32_t& updatedCount)) \
    X(bool, editView, (Key key, const kobk::ViewData& data)) \
    /* The two ids are not used; the root may be null. */ \
    X(bool, updateViewTree, (std::uint64_t sheetId, std::uint64_t viewId, KoCvViewRepNode* root, std::uint32_t& updatedCount)) \
    /* The manifest path is not used. */ \
    X(void, loadModelSourceBodies, (KoDbDatabase* database, const KoString& manifestPath)) \
    X(bool, getDrawingViewDataById, (Key key, kobk::ViewData& data)) \
    X(bool, deleteView, (Key key)) \
    X(bool, updateSectionCutterProfile, (Key key, const Curves& sectionCurves, const Tags& vertexTags, const Tags& edgeTags)) \
    X(bool, updateDetailViewBoundary, (Key key, double fenceType, const KoGePoint3d& first, const KoGePoint3d& second)) \
    X(bool, recomputeView, (KoDbViewRepInfo& info)) \
    X(bool, updateBodyNodeIds, (const KoDbObjectIdArray& viewRepIds)) \
    X(bool, setViewDirty, (Key key, bool dirty, bool second)) \
    X(bool, isViewDirty, (Key key)) \
    X(bool, isBodyStateDirty, (Key key)) \
    X(bool, isDerivedFromCutView, (Key key)) \
    X(bool, dumpViewBodyOverrides, (Key key, const KoString& path)) \
    X(bool, computeViewBodyOverrides, (Key key)) \
    X(bool, setViewStandardSetting, (std::uint32_t setting)) \
    /* The ids found are appended. */ \
    X(bool, getEdgeIds, (Key key, std::int32_t constraint, std::uint64_t& value, std::vector<std::int32_t>& edgeIds)) \
    /* In the database's units; the caller owns the curve. */ \
    X(bool, getCurve, (KoDbDatabase* database, Key key, std::int32_t constraint, KoGeCurve3d*& curve)) \
    /* The parent's info, when given, saves reading the parent again. */ \
    X(bool, initialViewRepInfo, (const KoDbObjectId& viewRepId, KoDbViewRepInfo* info, const KoDbViewRepInfo* parentInfo)) \
    X(bool, viewRotated, (const KoDbObjectId& viewRepId)) \
    X(bool, syncViewRotation, (const KoDbObjectId& viewRepId)) \
    X(bool, getBodyRevisionGuid, (Key key, std::uint64_t bodyKey, GUID& guid)) \
    /* The path found is appended. */ \
    X(bool, getBodyOccurrencePath, (Key key, std::uint64_t bodyKey, OccurrencePath& path, bool flag)) \
    X(bool, getBodyId, (Key key, const OccurrencePath& path, std::uint64_t& bodyId)) \
    X(bool, getCutBodyList, (const KoDbObjectId& viewRepId, KoString& text)) \
    X(bool, getCutBodiesJson, (Key key, KoString& text)) \
    X(void, startTransaction, (const KoString& name, std::uint32_t& transactionId)) \
    X(void, abortTransaction, (std::uint32_t transactionId)) \
    X(void, endTransaction, (std::uint32_t transactionId)) \
    X(void, processUndoRedo, (KoDbDatabase* database, bool undo, std::uint32_t& transactionId)) \
    /* Each of the next three does nothing for a null info. */ \
    X(void, setExcludedCutBodies, (const KoDbViewRepInfo* info)) \
    X(void, updateInheritSectionsFromParent, (const KoDbViewRepInfo* info)) \
    X(void, syncWithParentView, (const KoDbViewRepInfo* info)) \
    X(void, updateCamera, (Key key, const KoGePoint3d& eye, const KoGePoint3d& target, const KoGeVector3d& up))
// clang-format on

class IKoDvViewComputeImpl {
public:
    using Key = std::uint64_t;
    using Curves = KoArray<KoGeCurve3d*>;
    using Tags = KoArray<std::int32_t>;
    using Nodes = KoArray<KoCvViewRepNode*>;
    using OccurrencePath = KoArray<std::uint64_t>;

#define KODV_VIEW_COMPUTE_DECLARE(result, name, params) virtual result name params = 0;
    KODV_VIEW_COMPUTE_OPERATIONS(KODV_VIEW_COMPUTE_DECLARE)
#undef KODV_VIEW_COMPUTE_DECLARE

protected:
    // No virtual destructor: whoever holds an implementation destroys it as
    // what it is (the manager's shared pointer does).
    ~IKoDvViewComputeImpl() = default;
};

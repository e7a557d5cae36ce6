#pragma once
// The in-process view-computation library: computes drawing views of cloud
// models and keeps, per view key, what it computed them from (the view's
// record and parent), the bodies a section cuts or leaves out, the view's
// source and its body overrides. Calls are synchronous and come from one
// thread. Results are true on success unless the operation answers nothing.
//
// The computations themselves (views, updates, curves, body ids) are not
// available in this build and answer false.

#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "requests/kobk/EdgeInfo.h"
#include "requests/kobk/ViewData.h"
#include "requests/kobk/ViewSketchGeometries.h"
#include "vizorra/SConstraintIds.h"
#include "vizorra/VizorraContext.h"
#include "vizorra/VizorraTypes.h"
#include "win/Com.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KoGeCurve3d;

namespace kotest {
struct VizorraAccess;
}

namespace VZR {

class Vizorra {
public:
    Vizorra();
    ~Vizorra();
    Vizorra(const Vizorra&) = delete;
    Vizorra& operator=(const Vizorra&) = delete;

    // Views of the context, computed into the library under their keys.
    bool computeBaseView(VizorraContext& context);
    bool computeProjectedView(VizorraContext& context);
    bool computeSectionView(VizorraContext& context);
    bool computeDetailView(VizorraContext& context);
    // Recomputes the context's dirty views.
    void updateView(VizorraContext& context);
    void loadModelSourceBodies(VizorraContext& context);

    // Moves everything held for the old key to the new one (a view created
    // under key 0 gets its view rep's handle). False when the old key holds
    // no view or the new one holds another.
    bool updateViewId(Key oldKey, Key newKey);
    bool getDrawingViewDataById(Key key, kobk::ViewData& data) const;
    bool editView(Key key, const kobk::ViewData& data);
    // Forgets the view and everything held for its key.
    bool deleteView(Key key);
    bool updateSectionCutterProfile(Key key, const kobk::ViewSketchGeometries& geometries);
    bool updateDetailViewBoundary(Key key, double fenceType, const KoGePoint3d& first,
                                  const KoGePoint3d& second);

    bool isViewDirty(Key key);
    bool isViewDirty(Key key, const kobk::ViewData& data);
    // Sets the view's state.
    bool isViewDirty(Key key, bool dirty, bool second);
    bool isBodyStateDirty(Key key);
    bool isDerivedFromCutView(Key key);
    bool isViewSourceDataChanged(Key key);

    void dirtyBodyOverrides(Key key, VizorraContext& context);
    // The view's body overrides are current. False for an unknown view.
    bool computeViewBodyOverrides(Key key);
    // Gives the view's body overrides; with a path, also writes them to
    // that file. False for an unknown view or a file that could not be
    // written (the overrides are given all the same).
    bool dumpViewBodyOverrides(Key key, const WStr* path, bool flag, BodyOverrideMap& overrides);
    bool setViewStandardSetting(std::uint32_t setting);
    bool viewRotated(Key key, double angle);
    void updateCamera(Key key, const KoGePoint3d& eye, const KoGePoint3d& target,
                      const KoGeVector3d& up);

    bool getEdgeIds(Key key, std::int32_t id, std::uint64_t& value, std::vector<std::int32_t>& ids);
    // A new curve the caller owns; null when there is none.
    bool getCurve(Key key, std::int32_t id, KoGeCurve3d*& curve);
    bool addCurveConstraint(Key key, const SConstraintIds& ids, const kobk::DVO::EdgeInfo& edge);
    bool updateCurveConstraint(Key key, const SConstraintIds& ids);
    bool removeCurveConstraints(Key key, std::uint64_t bodyKey);
    // All zero: the body has no revision.
    bool getBodyRevisionGuid(Key key, std::uint64_t bodyKey, GUID& guid);
    bool getBodyOccurrencePath(Key key, std::uint64_t bodyKey, OccPath& path, bool flag);
    bool getBodyId(Key key, const OccPath& path, std::uint64_t& bodyId);
    bool updateBodyNodeIds(const std::map<OccPath, std::uint64_t>& nodeIds, const WStr& sourcePath,
                           const std::vector<Key>& keys);

    // The bodies the view's section cuts (true) or leaves out (false), with
    // the view's source id (empty when it has none). False when the library
    // holds no cut bodies for the key.
    bool getCutBodyList(Key key, CutBodyMap& bodies, WStr& sourceId) const;
    // The bodies left out of the view's cut and its source id. False for an
    // unknown view (both come back empty).
    bool getExcludedCutBodies(Key key, OccPathSet& paths, WStr& sourceId) const;
    // The next computation of the view leaves these bodies out; nothing for
    // an unknown view.
    void setExcludedCutBodies(Key key, const OccPathSet& paths);
    // False when the view has no source id.
    bool getViewSourceId(Key key, WStr& sourceId) const;
    void updateInheritSectionsFromParent(Key key, bool inherit);

    void startTransaction(const std::string& name, std::uint32_t id);
    void abortTransaction(std::uint32_t id);
    void endTransaction(std::uint32_t id);
    void processUndoRedo(std::uint32_t id, bool undo);

private:
    friend struct kotest::VizorraAccess;
    struct Views;

    std::unique_ptr<Views> mViews;
};

} // namespace VZR

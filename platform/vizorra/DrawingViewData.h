#pragma once
// One view as the library computes it: a copy of the view's record, its key
// and its parent's, and what the record does not carry (placement, section
// line, detail fence, excluded cut bodies).

#include "koge/KoGePoint3d.h"
#include "requests/kobk/ViewData.h"
#include "requests/kobk/ViewSketchGeometries.h"
#include "vizorra/VizorraTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VZR {

class DrawingViewData {
public:
    // The record is copied; a null record gives a default one.
    DrawingViewData(const kobk::ViewData* data, Key key, Key parentKey);

    void setProjectZoneType(std::int32_t zone) { mZone = zone; }
    void setProjectionType(std::int32_t type) { mProjectionType = type; }
    void setCenterPoint(const KoGePoint3d& centre) { mCentre = centre; }
    void setAllowRemoveHiddenLine(bool allow) { mAllowRemoveHiddenLine = allow; }
    // The curve pointers are copied, not the curves: the caller keeps them
    // alive until the computation has run.
    void setViewSketchGeometries(const kobk::ViewSketchGeometries& geometries) {
        mSketch = geometries;
    }
    void setFencePoints(const KoGePoint3d& first, const KoGePoint3d& second) {
        mFence = {first, second};
    }
    void setFencePoints(const std::vector<KoGePoint3d>& points) { mFence = points; }
    void setExcludedCutBodies(const OccPathSet& paths) { mExcluded = paths; }

    // The copy the computation reads; the caller may still change it.
    const std::shared_ptr<kobk::ViewData>& viewData() const { return mData; }

    Key parentKey() const { return mParentKey; }
    std::int32_t projectZoneType() const { return mZone; }
    std::int32_t projectionType() const { return mProjectionType; }
    const KoGePoint3d& centerPoint() const { return mCentre; }
    bool allowRemoveHiddenLine() const { return mAllowRemoveHiddenLine; }
    const kobk::ViewSketchGeometries& viewSketchGeometries() const { return mSketch; }
    const std::vector<KoGePoint3d>& fencePoints() const { return mFence; }
    const OccPathSet& excludedCutBodies() const { return mExcluded; }

    Key key;
    KoGePoint3d parentCenter;
    double rotationAngle = 0.0;
    bool sectionDirectionLeft = false;
    bool recompute = false;

private:
    std::shared_ptr<kobk::ViewData> mData;
    Key mParentKey;
    std::int32_t mZone = 0;
    std::int32_t mProjectionType = 0;
    KoGePoint3d mCentre;
    bool mAllowRemoveHiddenLine = false;
    kobk::ViewSketchGeometries mSketch;
    std::vector<KoGePoint3d> mFence;
    OccPathSet mExcluded;
};

} // namespace VZR

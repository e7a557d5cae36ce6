#pragma once
// The context of the base and projected view requests (types 1 and 2): the
// view's description and, for each projected view placed around it, its
// zone and centre in the order placed.

#include "koge/KoGePoint3d.h"
#include "requests/KoCvViewRequestContext.h"
#include "velmirobj/KoCorvaneObj.h"

#include <utility>
#include <vector>

class KoCvBaseProjectedViewRequestContext : public KoCvViewRequestContext {
public:
    using Placement = std::pair<KoCorvaneObj::ViewRepZoneType, KoGePoint3d>;

    const std::vector<Placement>& projectedViewPlacements() const { return mPlacements; }
    // Replaces the placements with a copy of those given, in order.
    void setProjectedViewPlacements(const std::vector<Placement>& placements) {
        mPlacements = placements;
    }

private:
    std::vector<Placement> mPlacements;
};

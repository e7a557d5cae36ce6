#pragma once
// The context of the base and projected view requests (types 1 and 2): the
// view's description and, for each projected view to place around it, its
// zone and centre, in the order placed.

#include <utility>

#include "koge/KoGePoint3d.h"
#include "kout/KoArray.h"
#include "requests/KoCvViewRequestContext.h"
#include "velmirobj/KoCorvaneObj.h"

class KoCvBaseProjectedViewRequestContext : public KoCvViewRequestContext {
public:
    using Placement = std::pair<KoCorvaneObj::ViewRepZoneType, KoGePoint3d>;
    using Placements = KoArray<Placement>;

    const Placements& projectedViewPlacements() const { return mPlacements; }
    // Empties the placements, then copies those given, in order.
    void setProjectedViewPlacements(const Placements& placements) {
        mPlacements.removeAll();
        for (const Placement& placement : placements)
            mPlacements.append(placement);
    }

private:
    Placements mPlacements;
};

#pragma once
// The cut line of a section view, drawn in its parent view.

#include "koge/KoGePoint3d.h"
#include "kout/KoArray.h"
#include "velmirobj/KoDbViewSymbol.h"

class KoDbSectionSymbol : public KoDbViewSymbol {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    bool isViewDirectionLeft() const { return mState.viewDirectionLeft; }
    Vorn::ErrorStatus setViewDirectionLeft(bool left);

    // The points of the cut line on the paper, in order. Kept in memory only,
    // like the colour: the stand-in's drawing file does not carry them.
    void getSectionPoints(KoArray<KoGePoint3d>& points) const { points = mSectionPoints; }
    Vorn::ErrorStatus setSectionPoints(const KoArray<KoGePoint3d>& points);

private:
    KoArray<KoGePoint3d> mSectionPoints;
};

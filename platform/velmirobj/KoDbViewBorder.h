#pragma once
// The border of a drawing view on its layout: the rectangle around the
// view's curves, in paper space. Its runtime class is also the target of the
// border context menu and of the double-click extension.

#include "kodb/KoDbEntity.h"
#include "koge/KoGePoint2d.h"
#include "koge/KoGePoint3d.h"
#include "velmirobj/KoDbFiledState.h"

struct KoDbViewBorderState {
    KoDbHandle viewRep;
    KoDbHandle viewport;
    KoGePoint3d lower;
    KoGePoint3d upper;

    template <class Self, class Io>
    static void fields(Self& s, Io& io) {
        io(s.viewRep);
        io(s.viewport);
        io(s.lower);
        io(s.upper);
    }
    bool isValid() const { return lower.x <= upper.x && lower.y <= upper.y; }
};

class KoDbViewBorder : public KoDbFiledState<KoDbViewBorderState, KoDbEntity> {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    KoDbObjectId viewRepId() const { return idOf(mState.viewRep); }
    KoDbObjectId viewportId() const { return idOf(mState.viewport); }
    // The centre; the flag (in paper space) is the host's, and the stand-in
    // keeps borders in paper space only.
    KoGePoint3d centerPoint3d(bool paperSpace) const;
    KoGePoint2d centerPoint(bool paperSpace) const;
    void getSize(KoGePoint3d& lower, KoGePoint3d& upper) const;

private:
    friend class KoDbViewRepHelper;
    // eRefused for a lower corner above the upper one.
    Vorn::ErrorStatus setCorners(const KoGePoint3d& lower, const KoGePoint3d& upper);
    Vorn::ErrorStatus setLinks(const KoDbObjectId& viewRepId, const KoDbObjectId& viewportId);
};

#pragma once
// The cut line of a section view, drawn in its parent view.

#include "velmirobj/KoDbViewSymbol.h"

class KoDbSectionSymbol : public KoDbViewSymbol {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    bool isViewDirectionLeft() const { return mState.viewDirectionLeft; }
    Vorn::ErrorStatus setViewDirectionLeft(bool left);
};

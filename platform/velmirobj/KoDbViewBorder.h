#pragma once
// The drawing-view border entity. Its runtime class is the target of the
// border context menu and of the double-click extension.

#include "kout/KoRxObject.h"

class KoDbViewBorder : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();
};

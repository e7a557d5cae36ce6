#pragma once
// The base of section and detail view symbols. Its runtime class is the target
// of the symbol context menu.

#include "kout/KoRxObject.h"

class KoDbViewSymbol : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();
};

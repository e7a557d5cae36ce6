#pragma once
// The drawable overrule of construction geometry. One module-wide object is
// built at attach; its drawing rules come with the view-maintenance work.

#include "kodb/KoDbReactors.h"

class KoCorvaneConstructionOverrule : public KoGiDrawableOverrule {
public:
    // The create function of the runtime class.
    static KoRxObject* create();

    static KoCorvaneConstructionOverrule msOverrule;
};

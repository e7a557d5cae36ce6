#pragma once
// The double-click extension of drawing-view borders (a double click starts
// VIEWEDIT). Start-up attaches the one object to the border class; the edit
// itself comes with the double-click work.

#include "kodb/KoDbReactors.h"

class KoCvDoubleClickEditPE : public KoDbDoubleClickEdit {
public:
    static KoCvDoubleClickEditPE& instance();
    // The create function of the runtime class.
    static KoRxObject* create();
};

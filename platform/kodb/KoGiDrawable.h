#pragma once
// Something the host's graphics system can draw: every database object, and
// the module's transients (glyphs, previews) that never enter a database.

#include "kout/KoRxObject.h"

class KoGiWorldDraw;

class KoGiDrawable : public KoRxObject {
public:
    // Draws the object's view-independent graphics; true when that is all of
    // them. The default draws nothing.
    virtual bool subWorldDraw(KoGiWorldDraw* draw);
};

#pragma once
// Something the host's graphics system can draw: every database object, and
// the module's transients (glyphs, previews) that never enter a database.

#include "kout/KoRxObject.h"

class KoGiViewportDraw;
class KoGiWorldDraw;

class KoGiDrawable : public KoRxObject {
public:
    // Draws the object's view-independent graphics; true when that is all of
    // them. The default draws nothing.
    virtual bool subWorldDraw(KoGiWorldDraw* draw);
    // Draws what depends on the viewport, when the world draw answered
    // false. The default draws nothing.
    virtual void subViewportDraw(KoGiViewportDraw* draw);
    // Tells the transient manager, which must not be showing it any more.
    ~KoGiDrawable() override;

    // Called with every drawable destroyed (the transient manager's check).
    using DestroyedHook = void (*)(const KoGiDrawable*);
    static void setDestroyedHook(DestroyedHook hook);
};

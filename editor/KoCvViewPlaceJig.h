#pragma once
// The jig with which a command places its view, as far as the command base
// asks it: the move loop of a placed view, the section line drawn for a
// section view, and the model's extents its preview helper knows. The jig
// itself comes with the placement work; until then no command has one, and
// each answer here says that nothing was placed or drawn.

#include "koge/KoGePoint3d.h"

class KoDbSectionSymbol;

class KoCvViewPlaceJig {
public:
    virtual ~KoCvViewPlaceJig() = default;

    // Moves the placed view with the user; 0 when it was moved.
    virtual int runMove() { return 1; }
    // The points of the section line drawn so far, and its symbol (null: none).
    virtual int sectionLinePointCount() const { return 0; }
    virtual const KoDbSectionSymbol* sectionSymbol() const { return nullptr; }
    // The previews' transients leave the screen and come back, around a
    // change of layout.
    virtual void hideTransients() {}
    virtual void showTransients() {}
    // The model's extents from the preview helper; false when it has none.
    virtual bool previewModelExtents(KoGePoint3d& minimum, KoGePoint3d& maximum) {
        (void)minimum;
        (void)maximum;
        return false;
    }
};

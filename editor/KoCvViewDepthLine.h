#pragma once
// The transient that shows a section view's depth on its parent: a line
// parallel to the section line, drawn as a band two pixels wide at any zoom.
// It never enters a database; the place jig owns it and shows it.

#include "kodb/KoCmEntityColor.h"
#include "kodb/KoDbEntity.h"
#include "koge/KoGePoint3d.h"

class KoGiViewportDraw;

class KoCvViewDepthLine : public KoDbEntity {
public:
    KoCvViewDepthLine() = default;
    KoCvViewDepthLine(const KoCvViewDepthLine&) = delete;
    KoCvViewDepthLine& operator=(const KoCvViewDepthLine&) = delete;

    bool subWorldDraw(KoGiWorldDraw*) override { return false; }
    void subViewportDraw(KoGiViewportDraw* draw) override;
    Vorn::ErrorStatus subTransformBy(const KoGeMatrix3d& matrix) override;
    bool bounds(KoDbExtents& extents) const override;

    // Nothing for a line of no length or one seen end on (along z).
    static void drawBand(KoGiViewportDraw* draw, const KoGePoint3d& start, const KoGePoint3d& end,
                         const KoCmEntityColor& color);

    KoGePoint3d start;
    KoGePoint3d end;
};

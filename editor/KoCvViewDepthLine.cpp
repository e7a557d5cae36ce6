/*
 * Draws a line as a thin filled polygon whose width is worked out anew for each viewport, so it
 * does not grow or shrink with the zoom. The two end points are the only geometry; transforming
 * and measuring use them alone.
 */
#include "editor/KoCvViewDepthLine.h"

#include "kodb/KoDbExtents.h"
#include "kodb/KoGiSubEntityTraits.h"
#include "kodb/KoGiViewportDraw.h"
#include "kout/VornStatus.h"

#include <array>
#include <cmath>

void KoCvViewDepthLine::subViewportDraw(KoGiViewportDraw* draw) {
    drawBand(draw, start, end, KoCmEntityColor::ofMethod(KoCmEntityColor::kForeground));
}

void KoCvViewDepthLine::drawBand(KoGiViewportDraw* draw, const KoGePoint3d& start,
                                 const KoGePoint3d& end, const KoCmEntityColor& color) {
    if (draw == nullptr || start == end)
        return;
    // Perpendicular to the line and to z. A line along z gives a zero vector, which must be caught
    // before normal() is taken.
    const KoGeVector3d across = KoGeVector3d::kZAxis.crossProduct(end - start);
    if (across.isZeroLength())
        return;
    KoGiSubEntityTraits& traits = draw->subEntityTraits();
    traits.setTrueColor(color);
    KoGePoint2d pixels;
    draw->viewport().getNumPixelsInUnitSquare(start, pixels);
    // A viewport that shows nothing has no pixel size; the band then has none.
    const double pixel = pixels.x > 0.0 && std::isfinite(pixels.x) ? 1.0 / pixels.x : 0.0;
    // At 4 pixels per unit a pixel is 0.25, so the band reaches 0.25 to each side.
    const KoGeVector3d s = across.normal() * pixel;
    traits.setFillType(1);
    // The corners run round the outline; another order would cross the polygon over itself.
    const std::array<KoGePoint3d, 4> band{start + s, end + s, end - s, start - s};
    draw->geometry().polygon(static_cast<std::uint32_t>(band.size()), band.data());
}

Vorn::ErrorStatus KoCvViewDepthLine::subTransformBy(const KoGeMatrix3d& matrix) {
    start.transformBy(matrix);
    end.transformBy(matrix);
    return Vorn::eOk;
}

bool KoCvViewDepthLine::bounds(KoDbExtents& extents) const {
    extents.reset();
    extents.addPoint(start);
    extents.addPoint(end);
    return true;
}

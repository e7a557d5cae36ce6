/*
 * Draws a view's status mark as simple line work during the host's draw pass. subWorldDraw takes
 * the extents from the border object, the linetype and the units from the current document's
 * database, and the shape from the stored type. A scope object sets the drawing traits for the
 * rest of the call and gives the previous ones back on return.
 */
#include "shell/KoCvViewGlyph.h"

#include "kocore/KoApDocManager.h"
#include "kodb/KoCmColor.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoGiContext.h"
#include "kodb/KoGiSubEntityTraits.h"
#include "kodb/KoGiWorldDraw.h"
#include "kodb/KoGiWorldGeometry.h"
#include "velmirobj/KoDbViewBorder.h"

#include <algorithm>
#include <array>

namespace {

// Half the side of the empty-view square: 25 millimetres, or as many inches.
constexpr double kMetricHalfSide = 25.0;
// 25 / 25.4 is about 0.984, so the square is about 1.97 inches wide, the same size as the metric
// one of 50 millimetres.
constexpr double kImperialHalfSide = 25.0 / 25.4;

// The draw's colour, line weight and linetype for the glyph, put back in
// reverse order (linetype, line weight, colour) when the scope ends.
class GlyphTraitsScope {
public:
    // The initialiser list reads the old traits before the body overwrites them; moving these
    // reads into the body after the setters would save the glyph's own values.
    GlyphTraitsScope(KoGiSubEntityTraits& traits, const KoDbObjectId& linetype)
        : mTraits(traits), mColor(traits.color()), mWeight(traits.lineWeight()),
          mLinetype(traits.lineType()) {
        mTraits.setColor(KoCmColor::lookUpACI(255, 0, 0));
        mTraits.setLineWeight(kLnWt100);
        mTraits.setLineType(linetype);
    }
    ~GlyphTraitsScope() {
        mTraits.setLineType(mLinetype);
        mTraits.setLineWeight(mWeight);
        mTraits.setColor(mColor);
    }
    GlyphTraitsScope(const GlyphTraitsScope&) = delete;
    GlyphTraitsScope& operator=(const GlyphTraitsScope&) = delete;

private:
    KoGiSubEntityTraits& mTraits;
    std::uint16_t mColor;
    KoDbLineWeight mWeight;
    KoDbObjectId mLinetype;
};

// Null when there is no document manager or no current document, so callers have to check.
KoDbDatabase* currentDatabase() {
    KoApDocManager* documents = koDocManagerPtr();
    KoApDocument* current = documents ? documents->curDocument() : nullptr;
    return current ? current->database() : nullptr;
}

// The point count comes from the array type, so it cannot drift from the points passed.
template <std::size_t N>
void polyline(const KoGiWorldGeometry& geometry, const std::array<KoGePoint3d, N>& points) {
    geometry.polyline(static_cast<std::uint32_t>(N), points.data(), nullptr, -1);
}

} // namespace

bool KoCvViewGlyph::subWorldDraw(KoGiWorldDraw* draw) {
    if (!draw)
        return false;
    // Glyphs never reach a plot.
    if (const KoGiContext* context = draw->context(); context && context->isPlotGeneration())
        return true;
    // The glyph is in no database itself, so the current document's database supplies the linetype
    // and the units.
    KoDbDatabase* database = currentDatabase();
    if (!database)
        return false;
    KoDbObjectPointer<KoDbViewBorder> border(mViewBorder, KoDbOpenMode::kForRead);
    if (border.openStatus() != Vorn::eOk)
        return false;
    // Made only after the early returns, so the traits are untouched when nothing can be drawn.
    const GlyphTraitsScope traits(draw->subEntityTraits(), database->continuousLinetype());

    const KoGePoint3d c = border->centerPoint3d(true);
    KoGePoint3d lo, hi;
    border->getSize(lo, hi);
    // A bracket arm is a fifth of the shorter side: a border of 100 by 50 gives min(20, 10) = 10.
    // Both arms of a corner have this length, and brackets on the same side never meet.
    const double s = std::min((hi.x - lo.x) / 5.0, (hi.y - lo.y) / 5.0);
    const KoGiWorldGeometry& geometry = draw->geometry();
    switch (mType) {
    case kUnresolved:
        // The first corner is repeated as the fifth point, because a polyline does not close
        // itself.
        polyline<5>(geometry,
                    {lo, KoGePoint3d(lo.x, hi.y, lo.z), hi, KoGePoint3d(hi.x, lo.y, lo.z), lo});
        break;
    case kOutOfDate:
        polyline<3>(geometry,
                    {KoGePoint3d(lo.x, lo.y + s, lo.z), lo, KoGePoint3d(lo.x + s, lo.y, lo.z)});
        polyline<3>(geometry, {KoGePoint3d(lo.x, hi.y - s, lo.z), KoGePoint3d(lo.x, hi.y, lo.z),
                               KoGePoint3d(lo.x + s, hi.y, lo.z)});
        polyline<3>(geometry,
                    {KoGePoint3d(hi.x - s, hi.y, hi.z), hi, KoGePoint3d(hi.x, hi.y - s, hi.z)});
        polyline<3>(geometry, {KoGePoint3d(hi.x, lo.y + s, lo.z), KoGePoint3d(hi.x, lo.y, lo.z),
                               KoGePoint3d(hi.x - s, lo.y, lo.z)});
        break;
    case kEmpty: {
        // The size is fixed in drawing units and does not follow the border, so the square can be
        // larger than a small view.
        const double d = database->measurement() == 1 ? kMetricHalfSide : kImperialHalfSide;
        const std::array<KoGePoint3d, 4> square{
            KoGePoint3d(c.x - d, c.y - d, c.z), KoGePoint3d(c.x - d, c.y + d, c.z),
            KoGePoint3d(c.x + d, c.y + d, c.z), KoGePoint3d(c.x + d, c.y - d, c.z)};
        geometry.polygon(4, square.data());
        break;
    }
    // kNone ends here: nothing is drawn, yet the call still counts as a success.
    default:
        break;
    }
    return true;
}

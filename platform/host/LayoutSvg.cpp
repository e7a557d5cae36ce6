/*
 * Draws one paper layout as an SVG picture. writeLayoutSvg picks the layout from what readDrawing
 * lists, puts the paper down first, then has drawView add each view's viewport frame, border and
 * curves to one Picture. Picture collects the elements as text and widens its Bounds with every
 * shape, so the size of the drawing is known only at the end, when text() writes the svg element
 * around the collected body. SVG paints in order, so later shapes lie over earlier ones and the
 * paper has to come first.
 */
#include "host/LayoutSvg.h"

#include "host/DrawingContent.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbViewport.h"
#include "velmirobj/KoDbViewBorder.h"
#include "velmirobj/KoDbViewEdge.h"
#include "velmirobj/KoDbViewRep.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace kohost {
namespace {

// The extents of what is drawn, in paper units; SVG's y runs downwards.
struct Bounds {
    // The limits start inside out, so the first point added replaces all four.
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = std::numeric_limits<double>::lowest();

    void add(double x, double y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // True only until the first add(), since any point makes minX no greater than maxX.
    bool empty() const { return minX > maxX; }
};

class Picture {
public:
    void rect(double x0, double y0, double x1, double y1, const char* style) {
        mBounds.add(x0, y0);
        mBounds.add(x1, y1);
        // The corners may come in any order. SVG places a rectangle by its top left corner, which
        // after the flip of y is the negated larger y: corners (0,0) and (297,210) give y -210 and
        // height 210.
        mBody << "  <rect x=\"" << std::min(x0, x1) << "\" y=\"" << -std::max(y0, y1)
              << "\" width=\"" << std::abs(x1 - x0) << "\" height=\"" << std::abs(y1 - y0) << "\" "
              << style << "/>\n";
    }
    void line(const std::vector<KoGePoint3d>& points, const char* style) {
        // A single point makes no line, and it must not widen the bounds either.
        if (points.size() < 2)
            return;
        mBody << "  <polyline points=\"";
        for (const KoGePoint3d& p : points) {
            mBounds.add(p.x, p.y);
            mBody << p.x << ',' << -p.y << ' ';
        }
        mBody << "\" " << style << "/>\n";
    }

    std::string text() const {
        std::ostringstream out;
        const double margin = 10.0;
        // With nothing drawn the bounds are still inside out and would give a negative size, so a
        // unit square stands in.
        const Bounds b = mBounds.empty() ? Bounds{0, 0, 1, 1} : mBounds;
        // The flip of y makes -maxY the top edge. Paper of 297 by 210 from the origin gives the
        // viewBox "-10 -220 317 230" with the margin on every side.
        out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << b.minX - margin << ' '
            << -b.maxY - margin << ' ' << b.maxX - b.minX + 2 * margin << ' '
            << b.maxY - b.minY + 2 * margin << "\" fill=\"none\" stroke-linecap=\"round\">\n"
            << mBody.str() << "</svg>\n";
        return out.str();
    }

private:
    Bounds mBounds;
    std::ostringstream mBody;
};

// Only the paper has a fill. The other styles inherit fill none from the svg element, so frames
// and closed curves do not cover what was drawn before them.
constexpr const char* kPaper = "fill=\"white\" stroke=\"#999\" stroke-width=\"0.5\"";
constexpr const char* kViewport = "stroke=\"#9ab\" stroke-width=\"0.25\"";
constexpr const char* kBorder = "stroke=\"#36c\" stroke-width=\"0.35\"";
constexpr const char* kVisible = "stroke=\"black\" stroke-width=\"0.5\"";
constexpr const char* kHidden = "stroke=\"#555\" stroke-width=\"0.3\" stroke-dasharray=\"2 1\"";

// The view's curves in paper space: through its viewport, from the viewport's
// view centre to its centre at its scale.
void drawView(Picture& picture, const KoDbObjectId& viewRepId) {
    // A view whose object or viewport does not open is left out, and the rest of the picture is
    // still made.
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    if (viewRep.openStatus() != Vorn::eOk)
        return;
    KoDbObjectPointer<KoDbViewport> viewport(viewRep->viewportId(), KoDbOpenMode::kForRead);
    if (viewport.openStatus() != Vorn::eOk)
        return;
    const KoDbXYZ centre = viewport->centerPoint();
    const KoDbXY looking = viewport->viewCenter();
    // A scale of zero or below would collapse or mirror the view, so it counts as 1.
    const double scale = viewport->customScale() > 0.0 ? viewport->customScale() : 1.0;
    picture.rect(centre[0] - viewport->width() / 2, centre[1] - viewport->height() / 2,
                 centre[0] + viewport->width() / 2, centre[1] + viewport->height() / 2, kViewport);
    KoDbObjectPointer<KoDbViewBorder> border(viewRep->viewBorderId(), KoDbOpenMode::kForRead);
    // The border is optional: without it the curves are still drawn. Its corners are used as they
    // come, without the viewport's mapping.
    if (border.openStatus() == Vorn::eOk) {
        KoGePoint3d lower;
        KoGePoint3d upper;
        border->getSize(lower, upper);
        picture.rect(lower.x, lower.y, upper.x, upper.y, kBorder);
    }
    KoDbObjectPointer<KoDbBlockTableRecord> block(viewRep->viewBlockId(), KoDbOpenMode::kForRead);
    if (block.openStatus() != Vorn::eOk)
        return;
    for (const KoDbObjectId& id : block->entityIds()) {
        KoDbObjectPointer<KoDbViewEdge> edge(id, KoDbOpenMode::kForRead);
        // The block may hold entities that are not view edges, or edges without a curve; both are
        // passed over.
        if (edge.openStatus() != Vorn::eOk || !edge->curve())
            continue;
        std::vector<KoGePoint3d> points = samplePoints(*edge->curve());
        // With centre (100,80), looking at (10,5) and scale 0.5, the point (30,25) lands on
        // (110,90). The depth is dropped.
        for (KoGePoint3d& p : points)
            p = {centre[0] + (p.x - looking[0]) * scale, centre[1] + (p.y - looking[1]) * scale,
                 0.0};
        picture.line(points, edge->isVisible() ? kVisible : kHidden);
    }
}

} // namespace

bool writeLayoutSvg(KoDbDatabase* database, const std::string& path) {
    const std::vector<LayoutContent> layouts = readDrawing(database);
    if (layouts.empty())
        return false;
    // The current layout, or the first paper layout while "Model" is current.
    const LayoutContent* shown = &layouts.front();
    // When no layout matches, the first one stays chosen.
    for (const LayoutContent& layout : layouts)
        if (layout.layoutId == database->currentLayoutId())
            shown = &layout;
    Picture picture;
    {
        KoDbObjectPointer<KoDbLayout> layout(shown->layoutId, KoDbOpenMode::kForRead);
        double width = 0;
        double height = 0;
        if (layout.openStatus() == Vorn::eOk)
            layout->getPlotPaperSize(width, height);
        // Both sizes stay 0 when the layout does not open, and then no paper is drawn.
        if (width > 0 && height > 0)
            picture.rect(0, 0, width, height, kPaper);
    }
    for (const ViewRepContent& viewRep : shown->viewReps)
        drawView(picture, KoDbObjectId(database, viewRep.handle));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << picture.text();
    // Closing flushes the buffer, so a late write error shows in good() only after this.
    file.close();
    if (file.good())
        return true;
    std::remove(path.c_str());
    return false;
}

} // namespace kohost

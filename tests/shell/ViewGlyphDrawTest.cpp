// What a glyph draws over its view's border, pinned by hand for a 100 by 40 mm
// border from (100, 100, -5) to (200, 140, 5) around (150, 120, 0).

#include "GlyphFixture.h"

#include "kocore/testing.h"
#include "kodb/testing.h"

namespace {

using P = KoGePoint3d;
using Record = kotest::DrawRecord;

struct Shape {
    Record::Kind kind;
    std::vector<P> points;
};

// Places one up-to-date view and checks its border's box before a test runs. The expected points
// are written out from that box, so a change in the fixture's view stops the tests here instead of
// showing up as wrong shapes.
class ViewGlyphDrawTest : public GlyphTest {
protected:
    void SetUp() override {
        GlyphTest::SetUp();
        mView = view(State::upToDate);
        KoDbObjectPointer<KoDbViewRep> viewRep(mView, KoDbOpenMode::kForRead);
        mBorder = viewRep->viewBorderId();
        KoDbObjectPointer<KoDbViewBorder> border(mBorder, KoDbOpenMode::kForRead);
        P lo, hi;
        border->getSize(lo, hi);
        ASSERT_EQ(lo, P(100, 100, -5));
        ASSERT_EQ(hi, P(200, 140, 5));
    }

    // The draw's geometry, without the trait changes.
    static std::vector<Shape> shapesOf(const kotest::RecordingWorldDraw& draw) {
        // Polylines and polygons are kept in drawing order, which the expected lists rely on. The
        // checks inside are EXPECT because ASSERT returns without a value and so cannot be used in
        // a function that returns one.
        std::vector<Shape> shapes;
        for (const Record& record : draw.records()) {
            if (record.kind == Record::polyline || record.kind == Record::polygon)
                shapes.push_back({record.kind, record.points});
            if (record.kind == Record::polyline) {
                EXPECT_FALSE(record.hasNormal);
                EXPECT_EQ(record.marker, -1);
            }
        }
        return shapes;
    }

    KoDbObjectId mView;
    KoDbObjectId mBorder;
};

TEST_F(ViewGlyphDrawTest, EachTypeDrawsItsMark) {
    // Half the side of the imperial square, about 0.984, so the square runs from 150 - 0.984 to
    // 150 + 0.984 in x and is about 1.969 across.
    constexpr double d = 25.0 / 25.4; // 25 mm in inches
    struct Case {
        const char* name;
        KoCvViewGlyph::Type type;
        std::int16_t measurement;
        std::vector<Shape> shapes;
    };
    // The metric square is 150 ± 25 by 120 ± 25, so it reaches from 95 to 145 in y and stands out
    // over the border's 100 to 140: its size does not follow the view. The frame repeats its first
    // point to close, while the polygon has four points and closes by itself. Of the frame's
    // corners the top right one alone has z = 5.
    const Case cases[] = {
        {"unresolved: a frame",
         KoCvViewGlyph::kUnresolved,
         1,
         {{Record::polyline,
           {P(100, 100, -5), P(100, 140, -5), P(200, 140, 5), P(200, 100, -5), P(100, 100, -5)}}}},
        {"out of date: 8-unit corner brackets, the top right one at the upper z",
         KoCvViewGlyph::kOutOfDate,
         1,
         {{Record::polyline, {P(100, 108, -5), P(100, 100, -5), P(108, 100, -5)}},
          {Record::polyline, {P(100, 132, -5), P(100, 140, -5), P(108, 140, -5)}},
          {Record::polyline, {P(192, 140, 5), P(200, 140, 5), P(200, 132, 5)}},
          {Record::polyline, {P(200, 108, -5), P(200, 100, -5), P(192, 100, -5)}}}},
        {"empty, metric: a 50 mm square at the centre",
         KoCvViewGlyph::kEmpty,
         1,
         {{Record::polygon, {P(125, 95, 0), P(125, 145, 0), P(175, 145, 0), P(175, 95, 0)}}}},
        {"empty, imperial: a square 50 / 25.4 across",
         KoCvViewGlyph::kEmpty,
         0,
         {{Record::polygon,
           {P(150 - d, 120 - d, 0), P(150 - d, 120 + d, 0), P(150 + d, 120 + d, 0),
            P(150 + d, 120 - d, 0)}}}},
        {"none", KoCvViewGlyph::kNone, 1, {}},
        {"an unknown type", static_cast<KoCvViewGlyph::Type>(9), 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the draw, which picks the square's size from it: 1 gives 50 units, 0 gives 50
        // / 25.4.
        database()->setMeasurement(c.measurement);
        KoCvViewGlyph glyph(mBorder, c.type);
        kotest::RecordingWorldDraw draw;
        // The answer is true for kNone and for an unknown type as well; they differ from the
        // others by an empty shape list.
        EXPECT_TRUE(glyph.subWorldDraw(&draw));
        const std::vector<Shape> shapes = shapesOf(draw);
        // Fatal, because the loop below indexes both lists with the same i; the point counts are
        // checked in the same way before j is used.
        ASSERT_EQ(shapes.size(), c.shapes.size());
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            EXPECT_EQ(shapes[i].kind, c.shapes[i].kind);
            ASSERT_EQ(shapes[i].points.size(), c.shapes[i].points.size());
            for (std::size_t j = 0; j < shapes[i].points.size(); ++j) {
                // A tolerance is needed since the imperial corners come from a division that has
                // no exact binary result.
                EXPECT_NEAR(shapes[i].points[j].x, c.shapes[i].points[j].x, 1e-12);
                EXPECT_NEAR(shapes[i].points[j].y, c.shapes[i].points[j].y, 1e-12);
                EXPECT_NEAR(shapes[i].points[j].z, c.shapes[i].points[j].z, 1e-12);
            }
        }
    }
}

TEST_F(ViewGlyphDrawTest, RedContinuousHeavyLinesAndTheTraitsPutBackInReverse) {
    KoCvViewGlyph glyph(mBorder, KoCvViewGlyph::kUnresolved);
    kotest::RecordingWorldDraw draw;
    ASSERT_TRUE(glyph.subWorldDraw(&draw));
    const std::vector<Record>& records = draw.records();
    // Three traits set, one polyline, three traits put back: colour, weight, linetype, then
    // linetype, weight, colour.
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[0].kind, Record::color);
    EXPECT_EQ(records[0].colorIndex, 1); // red of the host's palette
    EXPECT_EQ(records[1].kind, Record::lineWeight);
    EXPECT_EQ(records[1].weight, kLnWt100);
    EXPECT_EQ(records[2].kind, Record::lineType);
    // Without this check two null ids would compare equal on the next line and hide a missing
    // linetype.
    EXPECT_FALSE(database()->continuousLinetype().isNull());
    EXPECT_EQ(records[2].linetype, database()->continuousLinetype());
    EXPECT_EQ(records[3].kind, Record::polyline);
    EXPECT_EQ(records[4].kind, Record::lineType);
    EXPECT_TRUE(records[4].linetype.isNull());
    EXPECT_EQ(records[5].kind, Record::lineWeight);
    EXPECT_EQ(records[5].weight, kLnWtByLayer);
    EXPECT_EQ(records[6].kind, Record::color);
    EXPECT_EQ(records[6].colorIndex, 256);
}

TEST_F(ViewGlyphDrawTest, NothingIsDrawnForAPlotWithoutADocumentOrWithoutTheBorder) {
    struct Case {
        const char* name;
        bool plot;
        bool noDocument;
        bool borderGone;
        bool answer;
    };
    // A plot counts as handled and answers true with nothing drawn. A missing document or a border
    // that does not open answers false.
    const Case cases[] = {{"plot generation", true, false, false, true},
                          {"no current document", false, true, false, false},
                          {"the border does not open", false, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KoCvViewGlyph glyph(mBorder, KoCvViewGlyph::kOutOfDate);
        kotest::RecordingWorldDraw draw;
        draw.setContext(true, c.plot);
        kotest::setDocManagerMissing(c.noDocument);
        kotest::setOpenRefused(mBorder, c.borderGone);
        EXPECT_EQ(glyph.subWorldDraw(&draw), c.answer);
        EXPECT_TRUE(draw.records().empty());
        kotest::setDocManagerMissing(false);
        kotest::setOpenRefused(mBorder, false);
    }
    // A context that is not for a plot draws.
    KoCvViewGlyph glyph(mBorder, KoCvViewGlyph::kOutOfDate);
    kotest::RecordingWorldDraw draw;
    // The counterpart to the plot case: a context is present here too, so it is the plot flag that
    // suppresses the drawing and not the context itself.
    draw.setContext(true, false);
    EXPECT_TRUE(glyph.subWorldDraw(&draw));
    EXPECT_FALSE(draw.records().empty());
}

} // namespace

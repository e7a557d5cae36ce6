// The preview transient: what it draws, in which order and with which
// traits, its extents, its moves and who owns its pixels.

#include "editor/KoCvViewPreview.h"
#include "kocore/KoEdColorSettingsTesting.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/KoGiTransientManager.h"
#include "kocore/KoGiTransientTesting.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbExtents.h"
#include "kodb/KoGiRecordingViewportDraw.h"
#include "support/PlatformFixture.h"

#include <cmath>

namespace {

using Record = kotest::ViewportDrawRecord;

// The fixture adds nothing to the platform set-up. Each test builds its own preview, passes it a
// recording draw and compares the records that come back, so no display is needed. The order of
// records counts as much as their content, since a trait acts on what is drawn after it.
class ViewPreviewTest : public PlatformTest {};

// The width is widened to size_t before the product is taken, so a 64-bit build does not multiply
// in 32 bits. The contents are left as allocated, because the tests look only at sizes and at
// which pixels are drawn.
KoGiImageBGRA32 pixels(std::uint32_t width, std::uint32_t height) {
    return {width, height, KoGiImageBGRA32::allocatePixels(std::size_t{width} * height)};
}

// Only x and y are compared, so a wrong z would pass unnoticed here. The tolerance absorbs the
// rounding of the matrix products.
void expectPoint(const KoGePoint3d& actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
}

TEST_F(ViewPreviewTest, NothingShownDrawsNothingButHasItsPaperExtents) {
    // Neither displayFlags nor an image is set, so the test also fixes that a newly made preview
    // shows nothing.
    KoCvViewPreview preview;
    preview.placement = KoGeMatrix3d::translation({200, 100, 0});
    preview.paperWidth = 100;
    preview.paperHeight = 50;
    kotest::RecordingViewportDraw draw;
    preview.subViewportDraw(&draw);
    EXPECT_TRUE(draw.records().empty());
    // The null argument means the answer must come without touching the draw object.
    EXPECT_FALSE(preview.subWorldDraw(nullptr)) << "the host must ask for the viewport drawing";
    KoDbExtents extents;
    ASSERT_TRUE(preview.bounds(extents));
    // The paper is centred on the placement: 200 - 100/2 = 150 and 100 - 50/2 = 75 for the lower
    // corner, 250 and 125 for the upper one.
    expectPoint(extents.minPoint(), 150, 75);
    expectPoint(extents.maxPoint(), 250, 125);
}

TEST_F(ViewPreviewTest, FrameGrowsByTheBorderOffsetAndExtentsDoNot) {
    KoCvViewPreview preview;
    preview.paperWidth = 100;
    preview.paperHeight = 50;
    // The offset is added to the whole width and height, not to each side: (100 + 10)/2 = 55 and
    // (50 + 10)/2 = 30, so the frame stands 5 units outside the paper edge.
    preview.borderOffset = 10;
    preview.displayFlags = KoCvViewPreview::kFrame;
    kotest::RecordingViewportDraw draw;
    preview.subViewportDraw(&draw);
    const auto lines = draw.recordsOf(Record::polyline);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<KoGePoint3d>& frame = lines[0].points;
    // The rectangle is an open polyline closed by repeating its first point. It runs from the
    // lower left corner up and then clockwise.
    ASSERT_EQ(frame.size(), 5u);
    expectPoint(frame[0], -55, -30);
    expectPoint(frame[1], -55, 30);
    expectPoint(frame[2], 55, 30);
    expectPoint(frame[3], 55, -30);
    expectPoint(frame[4], -55, -30);
    EXPECT_FALSE(lines[0].hasNormal);
    EXPECT_EQ(lines[0].marker, -1);
    KoDbExtents extents;
    preview.bounds(extents);
    // The offset of 10 is still set, yet the extents stay at 100/2 and 50/2. Code that fits or
    // places by the extents therefore sees the paper and not its border.
    expectPoint(extents.minPoint(), -50, -25);
    expectPoint(extents.maxPoint(), 50, 25);
}

TEST_F(ViewPreviewTest, ImageSpansItsSizeAroundTheOriginFirst) {
    KoCvViewPreview preview;
    preview.placement = KoGeMatrix3d::translation({10, 20, 0});
    preview.imageWidth = 40;
    preview.imageHeight = 30;
    // The frame is switched on as well so that there is a second record to order against: the
    // image has to be record 0, or it would cover the frame.
    preview.displayFlags = KoCvViewPreview::kFrame;
    const KoGiImageBGRA32 image = pixels(4, 3);
    ASSERT_TRUE(preview.setImage(image));
    EXPECT_EQ(preview.imagePixelWidth, 4u);
    EXPECT_EQ(preview.imagePixelHeight, 3u);
    kotest::RecordingViewportDraw draw;
    preview.subViewportDraw(&draw);
    ASSERT_GE(draw.records().size(), 2u);
    const Record& drawn = draw.records()[0];
    ASSERT_EQ(drawn.kind, Record::image);
    // The corner is the placement less half the image size: 10 - 40/2 = -10 and 20 - 30/2 = 5. The
    // u and v vectors are the full edges, 40 and 30 units, whatever the pixel count of 4 by 3.
    expectPoint(drawn.points[0], -10, 5);
    EXPECT_NEAR(drawn.u.x, 40, 1e-9);
    EXPECT_NEAR(drawn.v.y, 30, 1e-9);
    EXPECT_EQ(drawn.transparency, 2);
    EXPECT_EQ(drawn.pixels, image.image()) << "the preview draws the pixels it took";
}

TEST_F(ViewPreviewTest, ConnectorPutsBackLinetypeAndColour) {
    KoDbDatabase database;
    // No linetype records are created for these handles. The two ids serve only as distinct values
    // to compare.
    const KoDbObjectId dashed(&database, KoDbHandle(0x40));
    const KoDbObjectId current(&database, KoDbHandle(0x41));
    // Only the records after the line are listed, because those are the ones that restore the
    // traits. Linetype comes back before colour.
    struct Case {
        const char* name;
        KoDbObjectId linetype;
        bool coloursReadable;
        std::vector<Record::Kind> traits; // after the connector line
    };
    const Case cases[] = {
        {"linetype and colour", dashed, true, {Record::lineType, Record::trueColor}},
        {"no linetype: the current one stays", KoDbObjectId(), true, {Record::trueColor}},
        {"no colours: nothing to put back", dashed, false, {Record::lineType}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The colour settings are shared by the whole test program, so each case resets them first
        // and then chooses whether they can be read.
        kotest::resetCurrentColors();
        kotest::setCurrentColorsUnreadable(!c.coloursReadable);
        KoCvViewPreview preview;
        // With the identity placement the line starts at the tip of the vector, (0, 30), and ends
        // at connectorStart, (0, 100).
        preview.connectorVector = {0, 30, 0};
        preview.connectorStart = {0, 100, 0};
        preview.connectorLinetype = c.linetype;
        preview.displayFlags = KoCvViewPreview::kConnector;
        kotest::RecordingViewportDraw draw;
        // The traits get known values before drawing, so that putting them back can be told from
        // never having set them.
        draw.setCurrentLineType(current);
        draw.setCurrentTrueColor(KoCmEntityColor::byIndex(7));
        preview.subViewportDraw(&draw);

        const auto& records = draw.records();
        // What is set before the line is skipped here. The search result doubles as the check that
        // the connector was drawn at all.
        const auto line = std::find_if(records.begin(), records.end(),
                                       [](const Record& r) { return r.kind == Record::polyline; });
        ASSERT_NE(line, records.end());
        expectPoint(line->points[0], 0, 30);
        expectPoint(line->points[1], 0, 100);
        std::vector<Record::Kind> after;
        for (auto it = line + 1; it != records.end(); ++it)
            after.push_back(it->kind);
        EXPECT_EQ(after, c.traits);
        // The final state is checked besides the records. Where a case lists no restoring record,
        // this shows that the trait was left alone from the start.
        EXPECT_EQ(draw.traits().lineType(), current);
        EXPECT_EQ(draw.traits().trueColor(), KoCmEntityColor::byIndex(7));
        if (c.coloursReadable) {
            // The first colour record is the one the line is drawn with; the later one restores
            // index 7. Without readable colours no colour record is expected, and front() on an
            // empty list would be undefined, hence the condition.
            const KoCmEntityColor used = draw.recordsOf(Record::trueColor).front().entityColor;
            EXPECT_EQ(used.colorMethod(), KoCmEntityColor::kByColor);
            EXPECT_EQ(used, KoCmEntityColor::byRgb(0x40, 0x40, 0x40));
        }
    }
}

// The width in pixels of the grip drawn for a placement whose normal is n,
// in a viewport of 2 pixels per unit looking down -z.
double gripWidth(const KoGeVector3d& xAxis, const KoGeVector3d& yAxis) {
    kotest::RecordingViewportDraw draw;
    // At 2 pixels per unit a grip of 10 pixels has to come out 5 units wide, so a size that
    // ignored the scale would be measured as 20.
    draw.setPixelsPerUnit(2.0);
    KoCvViewPreview::drawMoveGrip(
        &draw, KoGeMatrix3d::coordSystem({0, 0, 0}, xAxis, yAxis, xAxis.crossProduct(yAxis)), 0,
        KoCmEntityColor::ofMethod(KoCmEntityColor::kNone));
    const auto squares = draw.recordsOf(Record::polygon);
    EXPECT_EQ(squares.size(), 1u);
    // The side runs from corner 0 to corner 3 and is turned from units into pixels by the factor
    // 2. A function with a result cannot use ASSERT, so a missing square gives 0.0 and fails in
    // the caller instead of indexing an empty list.
    return squares.empty() ? 0.0 : squares[0].points[0].distanceTo(squares[0].points[3]) * 2.0;
}

TEST_F(ViewPreviewTest, GripSizeHeadOnAtASlantAndEdgeOn) {
    // The normal is x cross y = (0, -cos, sin), so its product with the view direction is about
    // 0.001. The size is then 10 * sqrt(2 - 0.001), about 14.14 pixels.
    const double slant = 1e-3; // n . w close to 0, not perpendicular
    struct Case {
        const char* name;
        KoGeVector3d x, y;
        double pixels;
    };
    // The size grows as the grip tilts, but exactly edge-on, where the product is 0, it drops back
    // to 10. The slanted case therefore has to stay close to 0 without reaching it.
    const Case cases[] = {
        {"head-on", {1, 0, 0}, {0, 1, 0}, 10.0},
        {"at a slant",
         {1, 0, 0},
         {0, std::sin(slant), std::cos(slant)},
         10.0 * std::sqrt(2.0 - std::sin(slant))},
        {"edge-on", {1, 0, 0}, {0, 0, 1}, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(gripWidth(c.x, c.y), c.pixels, 1e-6);
    }
    // This bound does not rest on the formula in the table, so an error shared by the table and
    // the drawing code would still show.
    EXPECT_GT(gripWidth(cases[1].x, cases[1].y), 14.0 - 0.01);
}

TEST_F(ViewPreviewTest, GripColourByStateAndOutline) {
    struct Case {
        std::uint32_t state;
        KoCmEntityColor given;
        std::vector<Record::Kind> kinds;
        std::uint16_t index; // of the first colour set
    };
    // A given colour wins over the state only when it is usable: index 3 is set as a true colour
    // even in state 1, while 257 gives way to the 12 of state 3. State 9 without a colour sets
    // none, so its index of 0 is not compared.
    const Case cases[] = {
        // GRIPCOLOR, filled, outlined in 251 while fill mode is on.
        {0,
         KoCmEntityColor::ofMethod(KoCmEntityColor::kNone),
         {Record::color, Record::fillType, Record::polygon, Record::color, Record::polyline},
         150},
        {1,
         KoCmEntityColor::ofMethod(KoCmEntityColor::kNone),
         {Record::color, Record::fillType, Record::polygon},
         11},
        {3, KoCmEntityColor::byIndex(257), {Record::color, Record::fillType, Record::polygon}, 12},
        {1, KoCmEntityColor::byIndex(3), {Record::trueColor, Record::fillType, Record::polygon}, 3},
        {9,
         KoCmEntityColor::ofMethod(KoCmEntityColor::kNone),
         {Record::fillType, Record::polygon},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        kotest::RecordingViewportDraw draw;
        KoCvViewPreview::drawMoveGrip(&draw, KoGeMatrix3d(), c.state, c.given);
        std::vector<Record::Kind> kinds;
        for (const Record& r : draw.records())
            kinds.push_back(r.kind);
        EXPECT_EQ(kinds, c.kinds);
        const Record& first = draw.records()[0];
        // The two kinds of colour record keep their value in different fields, so the kind decides
        // which one is read. State 9 starts with the fill type and passes through neither branch.
        if (first.kind == Record::color) {
            EXPECT_EQ(first.colorIndex, c.index);
        }
        if (first.kind == Record::trueColor) {
            EXPECT_EQ(first.entityColor.colorIndex(), c.index);
        }
        // Record 3 is the second colour, set after the filled square and just before its outline.
        if (c.state == 0) {
            EXPECT_EQ(draw.records()[3].colorIndex, 251);
        }
    }
    // This comes after the table because the first case there needs fill mode to be on.
    const KoRbValue off = KoRbValue::ofShort(0);
    koedSetVar(L"FILLMODE", &off);
    kotest::RecordingViewportDraw draw;
    KoCvViewPreview::drawMoveGrip(&draw, KoGeMatrix3d(), 0,
                                  KoCmEntityColor::ofMethod(KoCmEntityColor::kNone));
    EXPECT_TRUE(draw.recordsOf(Record::polyline).empty()) << "no outline without fill mode";
}

TEST_F(ViewPreviewTest, HighlightDrawsTheGripAtTheOrigin) {
    KoCvViewPreview preview;
    preview.placement = KoGeMatrix3d::translation({30, 40, 0});
    preview.displayFlags = KoCvViewPreview::kHighlight;
    preview.gripState = 1;
    kotest::RecordingViewportDraw draw;
    preview.subViewportDraw(&draw);
    const auto squares = draw.recordsOf(Record::polygon);
    ASSERT_EQ(squares.size(), 1u);
    // At the recorder's default scale the grip of 10 pixels is 10 units wide, so it reaches 5
    // units to each side of (30, 40). Points 0 and 2 are opposite corners.
    expectPoint(squares[0].points[0], 25, 35);
    expectPoint(squares[0].points[2], 35, 45);
    EXPECT_EQ(draw.records()[0].colorIndex, 11) << "the hovered grip's colour";
}

TEST_F(ViewPreviewTest, TransformMovesOnlyThePlacement) {
    KoCvViewPreview preview;
    preview.connectorStart = {1, 2, 0};
    EXPECT_EQ(preview.subTransformBy(KoGeMatrix3d::translation({5, 0, 0})), Vorn::eOk);
    EXPECT_EQ(preview.subTransformBy(KoGeMatrix3d::translation({0, 7, 0})), Vorn::eOk);
    // The two moves add up. Since translations commute, this does not fix the order in which the
    // matrices are multiplied.
    EXPECT_EQ(preview.placement.translation(), KoGeVector3d(5, 7, 0));
    // The start of the connector is not carried along, so a caller that moves the preview has to
    // set it again if it should follow.
    EXPECT_EQ(preview.connectorStart, KoGePoint3d(1, 2, 0));
}

TEST_F(ViewPreviewTest, TakeFromMovesTheImageAndKeepsTheConnector) {
    // Source and target differ in what must be taken as well as in what must be kept, so that a
    // field copied by mistake shows up.
    KoCvViewPreview source, target;
    source.placement = KoGeMatrix3d::translation({9, 9, 0});
    source.paperWidth = 80;
    source.paperHeight = 60;
    source.borderOffset = 4;
    source.imageWidth = 70;
    source.imageHeight = 50;
    source.displayFlags = KoCvViewPreview::kFrame;
    source.storedScaleRatio = 0.5;
    source.connectorVector = {1, 1, 0};
    source.setImage(pixels(7, 5));
    target.connectorVector = {0, 3, 0};
    target.storedScaleRatio = 2.0;
    target.displayFlags = KoCvViewPreview::kConnector | KoCvViewPreview::kHighlight;
    target.setImage(pixels(2, 2)); // freed by the take

    target.takeFrom(source);
    // The image changes owner instead of being shared. A source that kept its pointer would leave
    // two previews in charge of the same pixels.
    EXPECT_EQ(source.image(), nullptr);
    ASSERT_NE(target.image(), nullptr);
    EXPECT_EQ(target.image()->width(), 7u);
    EXPECT_EQ(target.imagePixelWidth, 7u);
    EXPECT_EQ(target.placement, source.placement);
    EXPECT_EQ(target.paperWidth, 80);
    EXPECT_EQ(target.borderOffset, 4);
    EXPECT_EQ(target.imageHeight, 50);
    EXPECT_EQ(target.connectorVector, KoGeVector3d(0, 3, 0));
    EXPECT_EQ(target.storedScaleRatio, 2.0);
    // The flags are joined, not replaced: the frame bit arrives from the source while the target's
    // connector and highlight bits survive.
    EXPECT_EQ(target.displayFlags,
              KoCvViewPreview::kConnector | KoCvViewPreview::kHighlight | KoCvViewPreview::kFrame);
    target.clearImage();
    EXPECT_EQ(target.image(), nullptr);
}

TEST_F(ViewPreviewTest, ShownAsATransientAndReplayedInAViewport) {
    KoArray<int> viewports;
    viewports.append(1);
    {
        // The inner block sets the lifetime: the manager is given the address of the preview, so
        // the preview has to be erased before the block ends.
        KoCvViewPreview preview;
        preview.paperWidth = preview.paperHeight = 10;
        preview.displayFlags = KoCvViewPreview::kFrame;
        ASSERT_TRUE(kogiGetTransientManager()->addTransient(&preview, kKoGiDirectShortTerm, 128,
                                                            viewports));
        kotest::RecordingViewportDraw draw;
        kotest::drawTransients(draw);
        EXPECT_EQ(draw.recordsOf(Record::polyline).size(), 1u);
        EXPECT_TRUE(kogiGetTransientManager()->eraseTransient(&preview, viewports));
    }
    // Checked after the block, so that the destruction of the erased preview is covered too.
    EXPECT_EQ(kotest::transientMisuses(), 0);
    {
        // This preview leaves its block while still registered, which has to be counted once. The
        // list is empty afterwards, so no pointer to it stays behind.
        KoCvViewPreview forgotten;
        kogiGetTransientManager()->addTransient(&forgotten, kKoGiDirectShortTerm, 128, viewports);
    }
    EXPECT_EQ(kotest::transientsDestroyedWhileShown(), 1) << "the stand-in catches a live delete";
    EXPECT_TRUE(kotest::shownTransients().empty());
}

} // namespace

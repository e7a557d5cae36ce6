/*
 * Checks how KoCorvaneUtil measures a layout and finds the current layout and the model-space
 * block. The fixture makes its own database the working database and looks up "Layout1" in it; the
 * size tests write plot settings to that layout and then read the size back through the utility.
 * The lookup tests take away the layout manager, the working database or the block table in turn
 * and expect a null id, false or an error code. Outputs are preset to recognisable values where a
 * test must tell a written result from an untouched one.
 */
#include "kodb/KoDbBlockTable.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/testing.h"
#include "shell/KoCorvaneUtil.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

namespace {

// The defaults describe a 297 by 210 mm sheet without margins, unrotated, at scale 1:1, so each
// row below states only what it changes.
struct PlotSettings {
    KoDbLayout::PlotPaperUnits units = KoDbLayout::kMillimeters;
    double width = 297.0;
    double height = 210.0;
    double margins[4] = {0.0, 0.0, 0.0, 0.0}; // lower-left x, y, upper-right x, y
    KoDbLayout::PlotRotation rotation = KoDbLayout::k0degrees;
    double numerator = 1.0;
    double denominator = 1.0;
};

class LayoutUtil : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // "Current layout" is answered from the working database, so this must be set before the
        // tests ask for it.
        kodbHostApplicationServices()->setWorkingDatabase(&mDatabase);
        mLayout = kodbLayoutManager()->findLayoutNamed(L"Layout1", &mDatabase);
        ASSERT_FALSE(mLayout.isNull());
    }
    void TearDown() override {
        // mDatabase dies with the fixture; the services must not go on pointing at it.
        kodbHostApplicationServices()->setWorkingDatabase(nullptr);
        PlatformTest::TearDown();
    }

    // The layout is open for write only until this function returns, so the caller can have it
    // read afterwards. A failed ASSERT leaves this function but not the test that called it.
    void applyPlotSettings(const PlotSettings& settings) {
        KoDbObjectPointer<KoDbLayout> layout(mLayout, KoDbOpenMode::kForWrite);
        ASSERT_EQ(layout.openStatus(), Vorn::eOk);
        ASSERT_EQ(layout->setPlotPaperUnits(settings.units), Vorn::eOk);
        ASSERT_EQ(layout->setPlotPaperSize(settings.width, settings.height), Vorn::eOk);
        ASSERT_EQ(layout->setPlotPaperMargins(settings.margins[0], settings.margins[1],
                                              settings.margins[2], settings.margins[3]),
                  Vorn::eOk);
        ASSERT_EQ(layout->setPlotRotation(settings.rotation), Vorn::eOk);
        ASSERT_EQ(layout->setCustomPrintScale(settings.numerator, settings.denominator), Vorn::eOk);
    }

    KoDbDatabase mDatabase;
    KoDbObjectId mLayout;
};

struct SizeRow {
    const char* name;
    PlotSettings settings;
    bool lessMargins;
    double width;
    double height;
};

PlotSettings withMargins(PlotSettings settings, double llx, double lly, double urx, double ury) {
    settings.margins[0] = llx;
    settings.margins[1] = lly;
    settings.margins[2] = urx;
    settings.margins[3] = ury;
    return settings;
}

// The expected size is paper size, less the margins if asked for, in the layout's units, times
// denominator over numerator. A scale that is not usable counts as 1:1.
TEST_F(LayoutUtil, LayoutSizeIsThePaperInLayoutUnitsAtThePrintScale) {
    PlotSettings inches;
    inches.units = KoDbLayout::kInches;
    PlotSettings halfScale;
    halfScale.numerator = 1.0;
    halfScale.denominator = 2.0;
    PlotSettings vanishingDenominator;
    // The quotient 1 / 1e-17 would be a huge scale; the denominator is treated as zero instead and
    // the paper size stays 297 by 210.
    vanishingDenominator.denominator = 1e-17;
    PlotSettings zeroNumerator;
    zeroNumerator.numerator = 0.0;
    PlotSettings negativeScale;
    negativeScale.numerator = -1.0;
    negativeScale.denominator = 2.0;
    PlotSettings bothNegative;
    // Only the sign of the quotient matters: -1 / -2 is a scale of one half and doubles the size
    // to 594 by 420, whereas -1 / 2 is negative and leaves 297 by 210.
    bothNegative.numerator = -1.0;
    bothNegative.denominator = -2.0;
    PlotSettings rotated = withMargins({}, 7.5, 20.0, 7.5, 20.0);
    rotated.rotation = KoDbLayout::k90degrees;

    // Worked values: 297 / 25.4 = 11.69 inches; 297 - 7.5 - 7.5 = 282 and 210 - 20 - 20 = 170 with
    // margins taken off; 297 * 2 / 1 = 594 at 1:2. The row with margins of -7.5 and -20 gives the
    // same 282 by 170, as a margin counts by its size and not its sign. A plot rotated by 90
    // degrees does not swap width and height.
    const SizeRow rows[] = {
        {"millimetres", {}, false, 297.0, 210.0},
        {"inches", inches, false, 11.692913385826772, 8.26771653543307},
        {"less margins", withMargins({}, 7.5, 20.0, 7.5, 20.0), true, 282.0, 170.0},
        {"margins kept", withMargins({}, 7.5, 20.0, 7.5, 20.0), false, 297.0, 210.0},
        {"margins by magnitude", withMargins({}, -7.5, -20.0, 7.5, 20.0), true, 282.0, 170.0},
        {"rotated plot", rotated, true, 282.0, 170.0},
        {"scale 1:2", halfScale, false, 594.0, 420.0},
        {"denominator below tolerance", vanishingDenominator, false, 297.0, 210.0},
        {"numerator 0", zeroNumerator, false, 297.0, 210.0},
        {"negative scale", negativeScale, false, 297.0, 210.0},
        {"both terms negative", bothNegative, false, 594.0, 420.0},
    };
    for (const SizeRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Every field is written for each row, so nothing carries over from the row before.
        applyPlotSettings(row.settings);
        double width = 0.0;
        double height = 0.0;
        ASSERT_EQ(KoCorvaneUtil::getLayoutSize(mLayout, width, height, row.lessMargins), KoCv::eOk);
        EXPECT_DOUBLE_EQ(width, row.width);
        EXPECT_DOUBLE_EQ(height, row.height);
    }
}

// Dividing a size of 0 by a scale of 0 would give NaN. The outputs start at -1 to show that zero
// was really written, and since NaN equals nothing, EXPECT_EQ would reject it.
TEST_F(LayoutUtil, ZeroPaperWithZeroNumeratorGivesZeroNotNaN) {
    PlotSettings empty;
    empty.width = 0.0;
    empty.height = 0.0;
    empty.numerator = 0.0;
    applyPlotSettings(empty);
    double width = -1.0;
    double height = -1.0;
    ASSERT_EQ(KoCorvaneUtil::getLayoutSize(mLayout, width, height, false), KoCv::eOk);
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(height, 0.0);
}

TEST_F(LayoutUtil, ALayoutThatCannotBeReadLeavesTheOutputs) {
    kotest::setOpenRefused(mLayout, true);
    // Two ways to fail: a valid id whose open is refused, and a null id. Both must return the
    // error before touching width or height.
    for (const KoDbObjectId& layout : {mLayout, KoDbObjectId::kNull}) {
        double width = 5.0;
        double height = 6.0;
        EXPECT_EQ(KoCorvaneUtil::getLayoutSize(layout, width, height, true), KoCv::eGeneralError);
        EXPECT_EQ(width, 5.0);
        EXPECT_EQ(height, 6.0);
    }
}

TEST_F(LayoutUtil, CurrentLayoutFollowsTheWorkingDatabase) {
    PlotSettings inches;
    inches.units = KoDbLayout::kInches;
    applyPlotSettings(inches);
    EXPECT_EQ(KoCorvaneUtil::getCurrentLayoutId(), mLayout);
    EXPECT_FALSE(KoCorvaneUtil::isModelLayoutActive());
    double width = 0.0;
    double height = 0.0;
    ASSERT_EQ(KoCorvaneUtil::getCurrentLayoutSize(width, height, false), KoCv::eOk);
    // The width in inches shows that the size comes from the layout set up above, not from some
    // default sheet.
    EXPECT_DOUBLE_EQ(width, 11.692913385826772);

    ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(kKoDbModelLayoutName), Vorn::eOk);
    EXPECT_TRUE(KoCorvaneUtil::isModelLayoutActive());
    EXPECT_EQ(KoCorvaneUtil::getCurrentLayoutId(),
              kodbLayoutManager()->findLayoutNamed(kKoDbModelLayoutName));
}

TEST_F(LayoutUtil, WithoutWorkingDatabaseOrLayoutManagerNothingIsCurrent) {
    // The working database is still set here, so this isolates the missing manager; the second
    // half does the reverse.
    kotest::setLayoutManagerMissing(true);
    EXPECT_TRUE(KoCorvaneUtil::getCurrentLayoutId().isNull());
    EXPECT_FALSE(KoCorvaneUtil::isModelLayoutActive());

    kotest::setLayoutManagerMissing(false);
    kodbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_TRUE(KoCorvaneUtil::getCurrentLayoutId().isNull());
    EXPECT_FALSE(KoCorvaneUtil::isModelLayoutActive()) << "no database has no model layout";
    double width = 5.0;
    double height = 6.0;
    EXPECT_EQ(KoCorvaneUtil::getCurrentLayoutSize(width, height, false), KoCv::eGeneralError);
    EXPECT_EQ(width, 5.0);
}

TEST_F(LayoutUtil, ModelSpaceBlockIdComesFromTheBlockTableWhichIsClosedAgain) {
    const KoDbObjectId modelSpace = KoCorvaneUtil::getModelSpaceBlockId(&mDatabase);
    EXPECT_EQ(modelSpace, mDatabase.modelSpaceId());
    EXPECT_FALSE(modelSpace.isNull());
    // Opening for write serves as the probe: it would be refused if the lookup had left the table
    // open.
    KoDbObjectPointer<KoDbBlockTable> table(mDatabase.blockTableId(), KoDbOpenMode::kForWrite);
    EXPECT_EQ(table.openStatus(), Vorn::eOk) << "the table is closed again";
}

TEST_F(LayoutUtil, ModelSpaceBlockIdIsNullWithoutAReadableBlockTable) {
    EXPECT_TRUE(KoCorvaneUtil::getModelSpaceBlockId(nullptr).isNull());
    // Built with false, this database has no block table to read, so the result is a null id, as
    // for a null database pointer.
    KoDbDatabase empty(false);
    EXPECT_TRUE(KoCorvaneUtil::getModelSpaceBlockId(&empty).isNull());
    // Here the table exists but cannot be opened, which must end in the same null id.
    kotest::setOpenRefused(mDatabase.blockTableId(), true);
    EXPECT_TRUE(KoCorvaneUtil::getModelSpaceBlockId(&mDatabase).isNull());
}

} // namespace

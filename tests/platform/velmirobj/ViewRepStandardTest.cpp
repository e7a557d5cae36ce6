// The drawing standard kept with the drawing, and the plot-settings
// resolution of a layout.

#include "platform/kodb/ScratchFolder.h"

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayoutManager.h"
#include "velmirobj/KoDbViewRepStandardUtil.h"
#include "velmirobj/KoDbViewRepUtil.h"

namespace {

using Standard = KoDbViewRepStandardUtil;

class ViewRepStandard : public ScratchFolderTest {
protected:
    // gtest builds a new fixture for each test, so no test sees a standard stored by another.
    KoDbDatabase db;
};

TEST_F(ViewRepStandard, ADrawingWithoutOneUsesTheDefaultUntilOneIsStored) {
    KoDbViewRepStandardInfo info;
    // A value put in beforehand, so that the comparison below shows the call writes the default
    // into info even while the drawing holds no standard.
    info.resolutionType = -7;
    ASSERT_EQ(Standard::viewRepStandardInfo(&db, info, false), Vorn::eOk);
    EXPECT_EQ(info, KoDbViewRepStandardInfo());

    KoDbViewRepStandardInfo stored;
    stored.resolutionType = 300;
    stored.projectionType = 1;
    // With false as the last argument the call does not create a missing standard and answers
    // eInvalidId; true creates it.
    EXPECT_EQ(Standard::setViewRepStandardInfo(&db, stored, false), Vorn::eInvalidId);
    ASSERT_EQ(Standard::setViewRepStandardInfo(&db, stored, true), Vorn::eOk);
    ASSERT_EQ(Standard::viewRepStandardInfo(&db, info, false), Vorn::eOk);
    EXPECT_EQ(info, stored);

    EXPECT_EQ(Standard::viewRepStandardInfo(nullptr, info, false), Vorn::eNullDatabase);
    EXPECT_EQ(Standard::setViewRepStandardInfo(nullptr, stored, true), Vorn::eNullDatabase);
    // The failed read above leaves info as it was, still equal to the stored standard.
    EXPECT_EQ(info, stored);
}

TEST_F(ViewRepStandard, SurvivesSaveAndReopen) {
    KoDbViewRepStandardInfo stored;
    stored.resolutionType = 600;
    stored.flag2 = 1;
    stored.lostFunctionality = 2;
    stored.previewDisplay = 1;
    ASSERT_EQ(Standard::setViewRepStandardInfo(&db, stored, true), Vorn::eOk);
    ASSERT_EQ(db.saveAs(path("standard.kdwg")), Vorn::eOk);

    // A separate database, so what it answers has to come from the file and not from what db holds
    // in memory.
    KoDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(path("standard.kdwg")), Vorn::eOk);
    KoDbViewRepStandardInfo info;
    ASSERT_EQ(Standard::viewRepStandardInfo(&reopened, info, false), Vorn::eOk);
    EXPECT_EQ(info, stored);
}

TEST_F(ViewRepStandard, PlotResolutionNeedsALayoutThatOpens) {
    int out = 0;
    double value = 0.0;
    const KoDbObjectId layout = kodbLayoutManager()->findLayoutNamed(L"Layout1", &db);
    ASSERT_EQ(KoDbViewRepUtil::adjustDPIBaseonPlotSettings(&db, layout, 200, out, value),
              Vorn::eOk);
    // The fresh layout passes the 200 through unchanged, both as an integer and as a double.
    EXPECT_EQ(out, 200);
    EXPECT_EQ(value, 200.0);

    // A marker value: both failing calls below have to leave it alone, which the last check
    // confirms.
    out = 5;
    EXPECT_NE(KoDbViewRepUtil::adjustDPIBaseonPlotSettings(&db, KoDbObjectId(), 200, out, value),
              Vorn::eOk);
    EXPECT_EQ(KoDbViewRepUtil::adjustDPIBaseonPlotSettings(nullptr, layout, 200, out, value),
              Vorn::eNullDatabase);
    EXPECT_EQ(out, 5);
}

} // namespace

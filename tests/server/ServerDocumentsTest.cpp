// What the stand-in server keeps: view geometry that follows the view's
// camera, scale and centre, and document files it refuses when malformed.

#include "OperationsFixture.h"

namespace {

class ServerDocumentsTest : public OperationsFixture {
protected:
    // Gives the first curve in the block that is a line segment, or null when there is none, so
    // callers must check the result before use. The pointer leads into the block's own curve and
    // must not be used after that block is gone.
    static const KoGeLineSeg3d* firstSegment(const KoHiddenLineBlock& block) {
        for (const KoProjectedCurve& curve : block.curves)
            if (const auto* segment = dynamic_cast<const KoGeLineSeg3d*>(curve.curve.get()))
                return segment;
        return nullptr;
    }
};

TEST_F(ServerDocumentsTest, ViewCurvesFollowScaleAndCentre) {
    connect();
    const auto d = makeDrawing();
    ASSERT_EQ(mClient.updateView(d.doc, {d.view}, nullptr), S_OK);
    KoHiddenLineBlock before;
    ASSERT_TRUE(readBlock(before));

    kobk::ViewData data = bracketView();
    data.scale = 2.0;
    data.center = {150, 80, 0};
    ASSERT_EQ(mClient.editView(d.doc, d.view, data, nullptr), S_OK);
    ASSERT_EQ(mClient.updateView(d.doc, {d.view}, nullptr), S_OK);
    KoHiddenLineBlock after;
    ASSERT_TRUE(readBlock(after));

    const KoGeLineSeg3d* a = firstSegment(before);
    const KoGeLineSeg3d* b = firstSegment(after);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(before.curves.size(), after.curves.size());
    const KoGePoint3d oldCentre = bracketView().center;
    const KoGeVector3d offset = a->startPoint() - oldCentre;
    // The comparison pairs the first segment of both blocks, so the curves must come in the same
    // order. A point 10 to the right of the old centre has offset (10, 0, 0), so at scale 2 it is
    // expected at (170, 80, 0).
    EXPECT_TRUE(b->startPoint().isEqualTo(data.center + offset * 2.0));
    EXPECT_EQ(after.scale, 2.0);
}

TEST_F(ServerDocumentsTest, MalformedDocumentFileIsRefusedAndNothingStoredIsLost) {
    connect();
    const auto d = makeDrawing();
    ASSERT_EQ(mClient.saveDrawingDoc(d.doc, nullptr), S_OK);
    const auto saved = mInstall / "drawing.kbdr";
    const auto size = std::filesystem::file_size(saved);
    // Three bytes end inside the four-byte "KBDR" tag, half the size ends further into the
    // content, and size - 1 loses just the last byte of the closing checksum.
    for (const auto cut : {std::uintmax_t{3}, size / 2, size - 1}) {
        SCOPED_TRACE(cut);
        const auto broken = mInstall / "broken.kbdr";
        std::filesystem::copy_file(saved, broken,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::resize_file(broken, cut);
        expectRefusedAsInvalid("broken.kbdr");
    }
    kobk::IdList views;
    // The ids given out before the refused opens must still find the first document and its view.
    EXPECT_EQ(mClient.getDrawingViews(d.doc, d.sheet, views, nullptr), S_OK);
    EXPECT_EQ(views, kobk::IdList{d.view});
    std::uint32_t count = 0;
    EXPECT_EQ(mClient.canChangeBrkActiveProject(&count, nullptr), S_OK);
    EXPECT_EQ(count, 1u) << "only the good document is open";
}

} // namespace

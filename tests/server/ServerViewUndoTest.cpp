// The stand-in server's undo of what a transaction did to views: the views
// it added, changed and deleted come back as they were on undo and as they
// became on redo, views it did not touch stay as they are, and an inner
// transaction that aborts takes back only its own changes.

#include "OperationsFixture.h"

namespace {

class ServerViewUndoTest : public OperationsFixture {
protected:
    void SetUp() override {
        OperationsFixture::SetUp();
        connect();
        mDrawing = makeDrawing();
    }

    std::uint64_t base() const { return mDrawing.view; }

    // The view's scale; 0 when the server has no such view.
    double scaleOf(std::uint64_t view) {
        double scale = 0.0;
        return SUCCEEDED(mClient.getViewScale(mDrawing.doc, view, &scale, nullptr)) ? scale : 0.0;
    }

    void rescale(std::uint64_t view, double scale) {
        kobk::ViewData data;
        ASSERT_EQ(mClient.getDrawingViewDataById(mDrawing.doc, view, false, data, nullptr), S_OK);
        data.scale = scale;
        ASSERT_EQ(mClient.editView(mDrawing.doc, view, data, nullptr), S_OK);
    }

    std::uint64_t project() {
        std::uint64_t view = 0;
        EXPECT_EQ(mClient.addProjectedView(mDrawing.doc, base(), 1, KoGePoint3d(200, 100, 0), &view,
                                           nullptr),
                  S_OK);
        KoHiddenLineBlock block;
        EXPECT_TRUE(readBlock(block));
        return view;
    }

    std::uint32_t begin() {
        std::uint32_t transaction = 0;
        EXPECT_EQ(mClient.startTransaction(mDrawing.doc, KoString(L"Edit"), &transaction, nullptr),
                  S_OK);
        return transaction;
    }

    Drawing mDrawing;
};

TEST_F(ServerViewUndoTest, UndoAndRedoTakeBackAndRedoOnlyWhatTheTransactionDidToViews) {
    const std::uint64_t untouched = project();
    const std::uint64_t gone = project();
    const std::uint32_t transaction = begin();
    rescale(base(), 2.0);
    const std::uint64_t added = project();
    ASSERT_EQ(mClient.deleteView(mDrawing.doc, gone, nullptr), S_OK);
    ASSERT_EQ(mClient.endTransaction(mDrawing.doc, transaction, nullptr), S_OK);
    rescale(untouched, 3.0); // after the transaction, in none

    ASSERT_EQ(mClient.processUndoRedo(true, nullptr), S_OK);
    EXPECT_EQ(scaleOf(base()), 1.0);
    EXPECT_EQ(scaleOf(added), 0.0) << "the view added is gone again";
    EXPECT_EQ(scaleOf(gone), 1.0) << "the view deleted is back";
    EXPECT_EQ(scaleOf(untouched), 3.0);

    ASSERT_EQ(mClient.processUndoRedo(false, nullptr), S_OK);
    EXPECT_EQ(scaleOf(base()), 2.0);
    EXPECT_EQ(scaleOf(added), 2.0) << "back as it was made, from the base then";
    EXPECT_EQ(scaleOf(gone), 0.0);
    EXPECT_EQ(scaleOf(untouched), 3.0);
}

TEST_F(ServerViewUndoTest, InnerAbortTakesBackOnlyItsOwnChanges) {
    const std::uint32_t outer = begin();
    rescale(base(), 2.0);
    const std::uint32_t inner = begin();
    rescale(base(), 4.0);
    const std::uint64_t added = project();
    ASSERT_EQ(mClient.abortTransaction(mDrawing.doc, inner, nullptr), S_OK);
    EXPECT_EQ(scaleOf(base()), 2.0);
    EXPECT_EQ(scaleOf(added), 0.0);
    ASSERT_EQ(mClient.endTransaction(mDrawing.doc, outer, nullptr), S_OK);

    ASSERT_EQ(mClient.processUndoRedo(true, nullptr), S_OK);
    EXPECT_EQ(scaleOf(base()), 1.0);
}

} // namespace

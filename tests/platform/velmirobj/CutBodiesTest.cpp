// The bodies a view's section cuts (its body manager's) and the ones the user
// left out of the cut (its implementation's): set only while the view rep is
// open for write, filed with the drawing, and undone by the host's undo.

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbUndoHistory.h"
#include "platform/kodb/ScratchFolder.h"
#include "support/ViewRepFactory.h"
#include "velmirobj/KoDbImpViewRep.h"

namespace {

using CutBodiesTest = ScratchFolderTest;

const KoDbOccurrencePathSet kExcluded = {{1, 2}, {18446744073709551615ull}, {}};
const std::vector<KoDbViewRepCutBody> kCut = {{11, {1, 3}}, {12, {1, 3}}, {13, {}}};

void expectSets(const KoDbObjectId& viewRepId, const KoDbOccurrencePathSet& excluded,
                const std::vector<KoDbViewRepCutBody>& cut) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    ASSERT_EQ(viewRep.openStatus(), Vorn::eOk);
    EXPECT_EQ(viewRep->impViewRep()->getExcludedCutBodies(), excluded);
    std::vector<KoDbViewRepCutBody> read;
    viewRep->impViewRep()->bodyManager()->getCutBodies(read);
    EXPECT_EQ(read, cut);
}

TEST_F(CutBodiesTest, FiledWithTheDrawingAndUndone) {
    KoDbDatabase db;
    const KoDbObjectId id = testviews::make(&db, KoDbViewRep::kMerrow);
    {
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForRead);
        EXPECT_EQ(viewRep->impViewRep()->setExcludedCutBodies(kExcluded), Vorn::eRefused);
        EXPECT_EQ(viewRep->impViewRep()->bodyManager()->setCutBodies(kCut), Vorn::eRefused);
    }
    expectSets(id, {}, {});
    {
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForWrite);
        ASSERT_EQ(viewRep->impViewRep()->setExcludedCutBodies(kExcluded), Vorn::eOk);
        ASSERT_EQ(viewRep->impViewRep()->bodyManager()->setCutBodies(kCut), Vorn::eOk);
    }
    ASSERT_EQ(db.saveAs(path("cut.dwg")), Vorn::eOk);
    KoDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(path("cut.dwg")), Vorn::eOk);
    expectSets(KoDbObjectId(&reopened, id.handle()), kExcluded, kCut);

    ASSERT_EQ(db.undoHistory().undo(), Vorn::eOk);
    expectSets(id, {}, {});
    ASSERT_EQ(db.undoHistory().redo(), Vorn::eOk);
    expectSets(id, kExcluded, kCut);
}

} // namespace

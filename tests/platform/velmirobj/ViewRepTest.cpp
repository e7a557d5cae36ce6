// View reps of the object library: made and remade from hidden-line bytes,
// filed with the drawing and read back, undone and redone by the host's undo,
// and related to each other in the order they were made.

#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbUndoHistory.h"
#include "kodb/KoDbViewport.h"
#include "kodb/testing.h"
#include "koge/KoGeLineSeg3d.h"
#include "kopal/testing.h"
#include "platform/kodb/ScratchFolder.h"
#include "support/ViewRepFactory.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewBorder.h"
#include "velmirobj/KoDbViewEdge.h"
#include "velmirobj/KoDbViewRepBriskenSource.h"
#include "velmirobj/KoDbViewRepHelper.h"
#include "velmirobj/KoDbViewRepHiddenLineData.h"
#include "velmirobj/KoDbViewRepProjectedHolder.h"
#include "velmirobj/KoDbViewRepSectionDefinition.h"
#include "velmirobj/testing.h"

#include <string>
#include <vector>

namespace {

using Body = KoDbAssocViewRepActionBodyUtil;
using testviews::Segment;

// As a vector, the result can be compared for length, order and content in one EXPECT_EQ.
std::vector<KoDbObjectId> ids(const KoDbObjectIdArray& array) {
    return std::vector<KoDbObjectId>(array.begin(), array.end());
}

// The curves of a view's block that are not erased, in order.
struct EdgeFacts {
    bool visible;
    std::uint64_t body;
    std::int32_t edge;
    KoGePoint3d start;
    KoGePoint3d end;
    // Takes in every field, so comparing two vectors of these checks visibility, ids, end points
    // and order together.
    bool operator==(const EdgeFacts&) const = default;
};

// Goes from the view to its block and opens each entity listed there. The id passed in has to
// open, since the block id is read from the view without a check. If the block does not open, the
// test is marked as failed and the list comes back empty.
std::vector<EdgeFacts> edgesOf(const KoDbObjectId& viewRepId) {
    std::vector<EdgeFacts> edges;
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
    KoDbObjectPointer<KoDbBlockTableRecord> block(viewRep->viewBlockId(), KoDbOpenMode::kForRead);
    EXPECT_EQ(block.openStatus(), Vorn::eOk);
    if (block.openStatus() != Vorn::eOk)
        return edges;
    for (const KoDbObjectId& id : block->entityIds()) {
        KoDbObjectPointer<KoDbViewEdge> edge(id, KoDbOpenMode::kForRead);
        // An id that does not open as a view edge is passed over; this is how erased curves drop
        // out of the result.
        if (edge.openStatus() != Vorn::eOk)
            continue;
        // The cast is unchecked and relies on every curve being a line segment, as in the blocks
        // these tests build from Segment entries.
        const auto* segment = static_cast<const KoGeLineSeg3d*>(edge->curve());
        edges.push_back({edge->isVisible(), edge->bodyId(), edge->edgeId(), segment->startPoint(),
                         segment->endPoint()});
    }
    return edges;
}

class ViewRepTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        // The lengths expected below depend on this unit: 2 server units become 20 drawing units.
        db.setInsunits(KoDbUnits::kMillimeters);
    }

    // Compared before and after an operation to show whether objects were left behind or taken
    // away.
    int objectCount() const { return db.objectIds().length(); }

    // Three curves of two bodies, one hidden; server units.
    static std::vector<std::uint8_t> bracket(std::uint64_t key) {
        // Body 7 has two curves and body 9 has the hidden one. The edge ids 1, 4, 2 are out of
        // numeric order, so a test can tell that the order of the bytes is kept. Together the
        // curves span 2 by 1 server units, which is 20 by 10 in the drawing.
        return testviews::blockBytes(key, {Segment{{0, 0, 0}, {2, 0, 0}, true, 7, 1},
                                           Segment{{0, 1, 0}, {2, 1, 0}, false, 9, 4},
                                           Segment{{2, 0, 0}, {2, 1, 0}, true, 7, 2}});
    }

    KoDbDatabase db;
};

TEST_F(ViewRepTest, MadeFromHandWrittenBytesWithEverythingItPutsOnTheLayout) {
    // The test needs an id that it can recognise again, not a real scale object; the dictionary's
    // id serves for that.
    const KoDbObjectId scaleId = db.namedObjectsDictionaryId();
    KoDbViewRepInfo info = testviews::info(&db, KoDbViewRep::kFile);
    info.setViewType(KoDbViewRep::kSectionView);
    info.setFullFileName(L"C:/models/bracket.kmodel");
    info.setBriskenSourceFlags(0x24);
    info.setScale(scaleId, 0.5);
    info.setCenter({100, 50, 0});
    info.setEye({0, -10, 0});
    info.setTarget({0, 0, 0});
    info.setUpVector({0, 0, 1});
    info.setLabel(L"SECTION A-A");
    info.setSheetId(3);
    info.setSectionDepth(4.5);
    const std::vector<std::uint8_t> block = bracket(42);
    info.setViewRepHiddenLineData(new KoDbViewRepHiddenLineData(block.data(), block.size()));
    KoDbObjectId id;
    ASSERT_EQ(KoDbViewRepHelper::createViewRep(info, id), Vorn::eOk);
    // The new id is reported twice, through the output argument and in the info itself.
    EXPECT_EQ(info.viewRepId(), id);

    KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForRead);
    ASSERT_EQ(viewRep.openStatus(), Vorn::eOk);
    const KoDbImpViewRep& imp = *viewRep->impViewRep();
    // The key was given in the bytes by bracket(42); it is not set on the info.
    EXPECT_EQ(viewRep->briskenDrawingViewId(), 42u);
    EXPECT_EQ(viewRep->bdrSheetId(), 3u);
    EXPECT_EQ(viewRep->sourceType(), KoDbViewRep::kFile);
    EXPECT_EQ(imp.viewType(), KoDbViewRep::kSectionView);
    EXPECT_EQ(viewRep->layoutId(), testviews::layoutNamed(&db));
    EXPECT_EQ(viewRep->ownerId(), testviews::layoutNamed(&db));
    EXPECT_EQ(imp.center(), KoGePoint3d(100, 50, 0));
    EXPECT_EQ(imp.scale(false), 0.5);
    EXPECT_EQ(imp.scaleId(false), scaleId);
    EXPECT_EQ(imp.label(), KoString(L"SECTION A-A"));
    EXPECT_EQ(imp.camera().eye(), KoGePoint3d(0, -10, 0));
    EXPECT_TRUE(imp.parentViewRepId().isNull());
    {
        // The source and the section definition are objects of their own, reached by id from the
        // view. The flags and the file name end up in the first, the section depth in the second.
        KoDbObjectPointer<KoDbViewRepBriskenSource> source(imp.getSourceId(),
                                                           KoDbOpenMode::kForRead);
        ASSERT_EQ(source.openStatus(), Vorn::eOk);
        EXPECT_EQ(source->briskenSourceFlags(), 0x24u);
        EXPECT_EQ(source->path(), KoString(L"C:/models/bracket.kmodel"));
        KoDbObjectPointer<KoDbViewRepSectionDefinition> cut(imp.cutDefinition(),
                                                            KoDbOpenMode::kForRead);
        ASSERT_EQ(cut.openStatus(), Vorn::eOk);
        EXPECT_EQ(cut->depth(), 4.5);
    }

    // Curves in millimetres: ten drawing units per server centimetre.
    EXPECT_EQ(edgesOf(id), (std::vector<EdgeFacts>{{true, 7, 1, {0, 0, 0}, {20, 0, 0}},
                                                   {false, 9, 4, {0, 10, 0}, {20, 10, 0}},
                                                   {true, 7, 2, {20, 0, 0}, {20, 10, 0}}}));
    // The border is the extent of the curves placed around the view's centre. With a size of 20 by
    // 10 and the centre at (100, 50), it reaches 10 to each side and 5 up and down: 90 to 110 and
    // 45 to 55.
    KoDbObjectPointer<KoDbViewBorder> border(viewRep->viewBorderId(), KoDbOpenMode::kForRead);
    ASSERT_EQ(border.openStatus(), Vorn::eOk);
    KoGePoint3d lower, upper;
    border->getSize(lower, upper);
    EXPECT_EQ(lower, KoGePoint3d(90, 45, 0));
    EXPECT_EQ(upper, KoGePoint3d(110, 55, 0));
    EXPECT_EQ(border->viewRepId(), id);
    KoDbObjectPointer<KoDbViewport> viewport(viewRep->viewportId(), KoDbOpenMode::kForRead);
    ASSERT_EQ(viewport.openStatus(), Vorn::eOk);
    EXPECT_EQ(viewport->centerPoint(), (KoDbXYZ{100, 50, 0}));
    EXPECT_EQ(viewport->width(), 20.0);
    EXPECT_EQ(viewport->height(), 10.0);
    // Unlike the centre on the layout, this point is in the coordinates of the curves: the middle
    // of 0 to 20 and 0 to 10.
    EXPECT_EQ(viewport->viewCenter(), (KoDbXY{10, 5}));
    // The direction runs from the target to the eye: (0, -10, 0) minus (0, 0, 0).
    EXPECT_EQ(viewport->viewDirection(), (KoDbXYZ{0, -10, 0}));
    EXPECT_EQ(viewport->blockId(), db.currentSpaceId());

    const KoDbViewRepLogical& logical = *imp.logical();
    // Three curves but two bodies: curves with the same body id share one entry. An index past the
    // end gives null instead of failing.
    ASSERT_EQ(logical.bodyInstanceRepLength(), 2);
    EXPECT_EQ(logical.getBodyInstanceRepByIndex(0)->id(), 7u);
    EXPECT_EQ(logical.getBodyInstanceRepByIndex(1)->id(), 9u);
    EXPECT_EQ(logical.getBodyInstanceRepByIndex(2), nullptr);
    // Each body shown in the view has its own holder object, found through the body id.
    for (std::uint64_t body : {7u, 9u}) {
        KoDbObjectPointer<KoDbViewRepProjectedHolder> holder(
            imp.bodyManager()->projectedHolderId(body), KoDbOpenMode::kForRead);
        ASSERT_EQ(holder.openStatus(), Vorn::eOk);
        EXPECT_EQ(holder->bodyId(), body);
        EXPECT_FALSE(holder->hasProvisionalPersSubentIds());
    }

    KoDbObjectIdArray onDatabase, onLayout;
    EXPECT_EQ(Body::viewRepIdsOnDatabase(&db, onDatabase), Vorn::eOk);
    EXPECT_EQ(Body::viewRepIdsOnLayout(db.currentSpaceId(), onLayout), Vorn::eOk);
    EXPECT_EQ(ids(onDatabase), std::vector<KoDbObjectId>{id});
    EXPECT_EQ(ids(onLayout), std::vector<KoDbObjectId>{id});
}

// Nothing of a view that cannot be made stays in the drawing.
TEST_F(ViewRepTest, RefusedBlocksAndFailuresLeaveNothingBehind) {
    const std::vector<std::uint8_t> good = bracket(5);
    // Each copy differs from the good block in one place, so a refusal can be traced to that
    // change. One byte too few and one too many are both refused, so the length has to match
    // exactly.
    std::vector<std::uint8_t> badMagic = good, cut = good, trailing = good, badVisibility = good;
    badMagic[3] = '2';
    cut.pop_back();
    trailing.push_back(0);
    // The index depends on the byte layout that testviews::blockBytes writes and has to move with
    // it.
    badVisibility[28] = 3;
    const KoDbObjectId parent = testviews::make(&db, KoDbViewRep::kModelSpace);
    // The parent exists but cannot be opened. The case that uses it has good bytes, so its failure
    // comes from the parent alone.
    kotest::setOpenRefused(parent, true);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        KoDbObjectId parent;
        Vorn::ErrorStatus expected;
    };
    const Case cases[] = {
        {"empty", {}, {}, Vorn::eRefused},
        {"magic", badMagic, {}, Vorn::eRefused},
        {"cut short", cut, {}, Vorn::eRefused},
        {"trailing byte", trailing, {}, Vorn::eRefused},
        {"visibility 3", badVisibility, {}, Vorn::eRefused},
        {"parent does not open", good, parent, Vorn::eOpenFailed},
    };
    // Counted after the parent was made, so that the parent does not pass for a leftover of the
    // failed calls.
    const int objects = objectCount();
    const std::size_t undoEntries = db.undoHistory().undoEntryCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KoDbViewRepInfo info = testviews::info(&db, KoDbViewRep::kFile, c.parent);
        info.setViewRepHiddenLineData(
            new KoDbViewRepHiddenLineData(c.bytes.data(), c.bytes.size()));
        // Starts as a valid id, so the null check below shows that a failed call clears it.
        KoDbObjectId id = parent;
        EXPECT_EQ(KoDbViewRepHelper::createViewRep(info, id), c.expected);
        EXPECT_TRUE(id.isNull());
        EXPECT_EQ(objectCount(), objects);
        // A failed call must not leave an undo entry either, or the next undo would have a step
        // that changes nothing.
        EXPECT_EQ(db.undoHistory().undoEntryCount(), undoEntries);
    }
    // Having no data object at all answers eNullObject, whereas a data object with no bytes is
    // eRefused in the cases above.
    KoDbViewRepInfo withoutData = testviews::info(&db, KoDbViewRep::kFile);
    KoDbObjectId id;
    EXPECT_EQ(KoDbViewRepHelper::createViewRep(withoutData, id), Vorn::eNullObject);
    // The same info gets good data now, so the fault switched on here is what makes the call fail.
    kotest::setViewRepFault(kotest::ViewRepFault::createViewRep, true);
    withoutData.setViewRepHiddenLineData(new KoDbViewRepHiddenLineData(good.data(), good.size()));
    EXPECT_EQ(KoDbViewRepHelper::createViewRep(withoutData, id), Vorn::eGeneralFailure);
    EXPECT_EQ(objectCount(), objects);
}

TEST_F(ViewRepTest, DrawingFileKeepsViewRepsTheirCurvesAndTheirRelations) {
    // The two views have different keys, 1 and 2. The base is made from the bracket so that
    // several curves, a hidden one and two bodies go through the file.
    const KoDbObjectId base = testviews::make(testviews::info(&db, KoDbViewRep::kFile), bracket(1));
    const KoDbObjectId child = testviews::make(&db, KoDbViewRep::kModelSpace, base, 2);
    {
        // The scope closes the view, open for write here, before edgesOf opens it for read and the
        // drawing is saved.
        KoDbObjectPointer<KoDbViewRep> viewRep(base, KoDbOpenMode::kForWrite);
        ASSERT_EQ(viewRep->getSketchManager()->enterSketchMode(), Vorn::eOk);
        ASSERT_EQ(viewRep->impViewRep()->setDirtyBeforeLastSave(true), Vorn::eOk);
        ASSERT_EQ(viewRep->setViewIdentifier(L"B"), Vorn::eOk);
    }
    // Read before saving, as the value that the curves of the reopened drawing are compared with.
    const std::vector<EdgeFacts> edges = edgesOf(base);
    ASSERT_EQ(db.saveAs(path("views.dwg")), Vorn::eOk);

    KoDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(path("views.dwg")), Vorn::eOk);
    // An object id belongs to one database, but the handle is kept in the file. The ids to expect
    // in the reopened drawing are therefore put together from the old handles.
    const KoDbObjectId base2(&reopened, base.handle());
    const KoDbObjectId child2(&reopened, child.handle());
    KoDbObjectIdArray all;
    Body::viewRepIdsOnDatabase(&reopened, all);
    EXPECT_EQ(ids(all), (std::vector<KoDbObjectId>{base2, child2}));
    EXPECT_EQ(edgesOf(base2), edges);
    // The relation is checked from both ends, from child to parent and from parent to children,
    // since one could be restored without the other.
    EXPECT_EQ(Body::parentViewRepId(child2), base2);
    KoDbObjectIdArray children;
    EXPECT_EQ(Body::childViewRepIdsByParentViewRepId(base2, children, true), Vorn::eOk);
    EXPECT_EQ(ids(children), std::vector<KoDbObjectId>{child2});
    KoDbObjectPointer<KoDbViewRep> viewRep(base2, KoDbOpenMode::kForRead);
    ASSERT_EQ(viewRep.openStatus(), Vorn::eOk);
    EXPECT_TRUE(viewRep->getSketchManager()->isInSketchMode());
    EXPECT_TRUE(viewRep->impViewRep()->isDirtyBeforeLastSave());
    EXPECT_EQ(viewRep->viewIdentifier(), KoString(L"B"));
    EXPECT_EQ(viewRep->briskenDrawingViewId(), 1u);
    EXPECT_EQ(viewRep->impViewRep()->logical()->bodyInstanceRepLength(), 2);
}

TEST_F(ViewRepTest, HostUndoTakesAViewRepBackAndRedoRestoresIt) {
    const KoDbObjectId base = testviews::make(&db, KoDbViewRep::kModelSpace);
    // Counted between the two views, so it is the number that undoing the child alone has to bring
    // back.
    const int objects = objectCount();
    const KoDbObjectId child = testviews::make(&db, KoDbViewRep::kModelSpace, base);
    KoDbObjectIdArray children;
    Body::childViewRepIdsByParentViewRepId(base, children, true);
    ASSERT_EQ(ids(children), std::vector<KoDbObjectId>{child});

    // One undo takes back the whole creation: the view, the objects made with it and the entry in
    // its parent.
    ASSERT_EQ(db.undoHistory().undo(), Vorn::eOk);
    KoDbObject* object = nullptr;
    EXPECT_EQ(kodbOpenKoDbObject(object, child, KoDbOpenMode::kForRead), Vorn::eInvalidId);
    EXPECT_EQ(objectCount(), objects) << "its border, viewport, block and curves went with it";
    // Emptied before the query, so that what is found afterwards comes from this call and not from
    // the earlier one.
    children.removeAll();
    Body::childViewRepIdsByParentViewRepId(base, children, true);
    EXPECT_TRUE(children.isEmpty());
    {
        KoDbObjectPointer<KoDbViewRep> parent(base, KoDbOpenMode::kForRead);
        // The parent's own list of handles is looked at as well as the query, because a handle
        // left there would still point to the view that was undone.
        EXPECT_TRUE(parent->impViewRep()->childViewRepHandles().empty());
    }

    ASSERT_EQ(db.undoHistory().redo(), Vorn::eOk);
    Body::childViewRepIdsByParentViewRepId(base, children, true);
    EXPECT_EQ(ids(children), std::vector<KoDbObjectId>{child});
    // The curves come back with the view: the block used by this form of make has one.
    EXPECT_EQ(edgesOf(child).size(), 1u);
}

TEST_F(ViewRepTest, UpdateFindsTheViewByItsKeyAndRebuildsItsCurves) {
    const KoDbObjectId id = testviews::make(testviews::info(&db, KoDbViewRep::kFile), bracket(42));
    // Remembered before the update, so that the test can tell a kept holder from one made anew for
    // the same body.
    KoDbObjectId holderOf9;
    {
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForRead);
        holderOf9 = viewRep->impViewRep()->bodyManager()->projectedHolderId(9);
    }
    const std::vector<std::uint8_t> update =
        testviews::blockBytes(42, {Segment{{0, 0, 0}, {0, 3, 0}, true, 9, 8}});
    const KoDbViewRepHiddenLineData data(update.data(), update.size());
    // No view id is passed. The key 42 in the data, looked up among the views of the given layout,
    // decides which view is rebuilt.
    ASSERT_EQ(KoDbViewRepHelper::updateViewRep(data, testviews::layoutNamed(&db)), Vorn::eOk);

    // All three old curves are gone, and the new one runs from 0 to 3 server units, which is 30 in
    // the drawing.
    EXPECT_EQ(edgesOf(id), (std::vector<EdgeFacts>{{true, 9, 8, {0, 0, 0}, {0, 30, 0}}}));
    KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForRead);
    const KoDbImpViewRep& imp = *viewRep->impViewRep();
    ASSERT_EQ(imp.logical()->bodyInstanceRepLength(), 1);
    EXPECT_EQ(imp.logical()->getBodyInstanceRepByIndex(0)->id(), 9u);
    EXPECT_EQ(imp.bodyManager()->projectedHolderId(9), holderOf9)
        << "a shown body keeps its holder";
    // A body that the new data no longer shows loses its holder, and asking for it gives a null
    // id.
    EXPECT_TRUE(imp.bodyManager()->projectedHolderId(7).isNull());
    KoDbObjectPointer<KoDbViewBorder> border(viewRep->viewBorderId(), KoDbOpenMode::kForRead);
    KoGePoint3d lower, upper;
    border->getSize(lower, upper);
    // The border follows the new curves. The single curve is vertical, so the height, formerly 10,
    // is what tells.
    EXPECT_EQ(upper.y - lower.y, 30.0);

    // No view in the drawing has the key 43, so the lookup ends with eInvalidId.
    const std::vector<std::uint8_t> unknown = testviews::blockBytes(43, {});
    const KoDbViewRepHiddenLineData other(unknown.data(), unknown.size());
    EXPECT_EQ(KoDbViewRepHelper::updateViewRep(other, testviews::layoutNamed(&db)),
              Vorn::eInvalidId);
    // The data and its key are the ones that worked above; the layout is the difference.
    EXPECT_EQ(KoDbViewRepHelper::updateViewRep(data, testviews::layoutNamed(&db, L"Model")),
              Vorn::eInvalidId)
        << "only the views of the layout given";
}

// In cloud-model mode the block names the view rep by its handle.
TEST_F(ViewRepTest, CloudModeViewsAreKeyedByTheirHandle) {
    // Switched on before the view is made, so that creating and updating both run in this mode.
    kotest::setMerrowDoc(true);
    const KoDbObjectId id = testviews::make(&db, KoDbViewRep::kMerrow);
    {
        KoDbObjectPointer<KoDbViewRep> viewRep(id, KoDbOpenMode::kForRead);
        EXPECT_EQ(viewRep->briskenDrawingViewId(), id.handle().value());
    }
    const std::vector<std::uint8_t> update =
        testviews::blockBytes(id.handle().value(), {Segment{{0, 0, 0}, {5, 0, 0}}});
    const KoDbViewRepHiddenLineData data(update.data(), update.size());
    EXPECT_EQ(KoDbViewRepHelper::updateViewRep(data, testviews::layoutNamed(&db)), Vorn::eOk);
    // The 5 server units become 50 drawing units. Using at() makes the test fail with an exception
    // if the view has no curve.
    EXPECT_EQ(edgesOf(id).at(0).end, KoGePoint3d(50, 0, 0));
}

TEST_F(ViewRepTest, ChildrenComeInCreationOrderAndACycleListsEachViewOnce) {
    // The tree is base with right, top and left below it, and section below top.
    const KoDbObjectId base = testviews::make(&db, KoDbViewRep::kModelSpace);
    const KoDbObjectId right = testviews::make(&db, KoDbViewRep::kModelSpace, base);
    const KoDbObjectId top = testviews::make(&db, KoDbViewRep::kModelSpace, base);
    const KoDbObjectId section = testviews::make(&db, KoDbViewRep::kModelSpace, top);
    const KoDbObjectId left = testviews::make(&db, KoDbViewRep::kModelSpace, base);
    KoDbObjectIdArray direct, all;
    // With true the query stops at the direct children, so section is missing; with false it goes
    // down through all levels and lists section between top and left.
    EXPECT_EQ(Body::childViewRepIdsByParentViewRepId(base, direct, true), Vorn::eOk);
    EXPECT_EQ(ids(direct), (std::vector<KoDbObjectId>{right, top, left}));
    EXPECT_EQ(Body::childViewRepIdsByParentViewRepId(base, all, false), Vorn::eOk);
    EXPECT_EQ(ids(all), (std::vector<KoDbObjectId>{right, top, section, left}));

    // The base made a child of its own descendant, as a drawing file may hold it.
    ASSERT_EQ(kotest::linkViewReps(base, section), Vorn::eOk);
    EXPECT_EQ(Body::parentViewRepId(base), section);
    all.removeAll();
    EXPECT_EQ(Body::childViewRepIdsByParentViewRepId(base, all, false), Vorn::eOk);
    // The view asked about is left out of its own list, although the ring leads back to it.
    EXPECT_EQ(ids(all), (std::vector<KoDbObjectId>{right, top, section, left}));
    all.removeAll();
    EXPECT_EQ(Body::childViewRepIdsByParentViewRepId(section, all, false), Vorn::eOk);
    // Seen from section, base is now a child, followed by the views below base. Section is again
    // left out.
    EXPECT_EQ(ids(all), (std::vector<KoDbObjectId>{base, right, top, left}));
}

} // namespace

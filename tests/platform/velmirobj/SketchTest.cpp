// The view sketches of the object library: sketch objects of a view rep and
// the entities of its sketch block, moved together, filed with the drawing
// and evaluated; the block reference that places a view's curves; the sketch
// utilities and the per-view work of a compute pass.

#include "kodb/KoDbBlockReference.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbCircle.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbPolyline.h"
#include "koge/KoGeCircArc3d.h"
#include "koge/KoGeLineSeg3d.h"
#include "platform/kodb/ScratchFolder.h"
#include "support/ViewRepFactory.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepComputeContext.h"
#include "velmirobj/KoDbViewRepUtil.h"
#include "velmirobj/KoDbViewSketchBlockTableRecordEvaluationCallback.h"
#include "velmirobj/KoRxSymbolSketch.h"
#include "velmirobj/testing.h"

#include <cmath>
#include <memory>

namespace {

// Each test starts with a fresh drawing that holds one file view. The view is kept as an id and
// not as an open object, so every test chooses for itself how to open it and when to close it.
class SketchTest : public ScratchFolderTest {
protected:
    // The base class prepares its part first, then the view is created in the database, which
    // already exists as a member.
    void SetUp() override {
        ScratchFolderTest::SetUp();
        view = testviews::make(&db, KoDbViewRep::kFile);
    }

    // A sketch of the kind in the view, drawn with a polyline (or, for a
    // detail, a circle) of the sketch block.
    KoDbObjectId sketch(KoRxClass* kind, KoDbObjectId& entityId) {
        KoDbObjectId sketchId;
        // Open for write because the sketch manager refuses to create a sketch otherwise. It stays
        // open until the function returns, so callers can open the view again afterwards in either
        // mode.
        KoDbObjectPointer<KoDbViewRep> viewRep(view, KoDbOpenMode::kForWrite);
        KoRxSketchManager& sketches = *viewRep->getSketchManager();
        EXPECT_EQ(sketches.create(kind, sketchId), Vorn::eOk);
        KoDbObjectPointer<KoDbBlockTableRecord> block(sketches.sketchBlockId(),
                                                      KoDbOpenMode::kForWrite);
        if (kind == KoRxDetailSketch::desc()) {
            // The entity is appended before it gets its geometry, and the append supplies the id
            // that the caller receives. From then on it belongs to the block, so it is closed here
            // and not deleted.
            auto* circle = new KoDbCircle;
            EXPECT_EQ(block->appendKoDbEntity(entityId, circle), Vorn::eOk);
            EXPECT_EQ(circle->set({1, 2, 0}, {0, 0, 1}, 3), Vorn::eOk);
            circle->close();
        } else {
            auto* line = new KoDbPolyline;
            EXPECT_EQ(block->appendKoDbEntity(entityId, line), Vorn::eOk);
            EXPECT_EQ(line->setVertices({{0, 0, 0}, {4, 0, 0}}, false), Vorn::eOk);
            // An open polyline with two vertices has one edge, hence two vertex tags and a single
            // edge tag.
            EXPECT_EQ(line->setTags({1, 2}, {9}), Vorn::eOk);
            line->close();
        }
        // A free sketch is not a symbol sketch and has no definition entity, so opening it as one
        // would fail. For the other kinds this link is what leads from the sketch object to its
        // geometry.
        if (kind != KoRxFreeSketch::desc()) {
            KoDbObjectPointer<KoRxSymbolSketch> symbol(sketchId, KoDbOpenMode::kForWrite);
            EXPECT_EQ(symbol->setDefinitionEntityId(entityId), Vorn::eOk);
        }
        return sketchId;
    }

    KoDbDatabase db;
    KoDbObjectId view;
};

TEST_F(SketchTest, SketchesAreObjectsOfTheViewWhoseEntitiesMoveTogether) {
    KoDbObjectId line, circle, free;
    const KoDbObjectId section = sketch(KoRxSectionSketch::desc(), line);
    const KoDbObjectId detail = sketch(KoRxDetailSketch::desc(), circle);
    sketch(KoRxFreeSketch::desc(), free);
    // Open for read only: moving the sketches below works in this mode, while creating one does
    // not.
    KoDbObjectPointer<KoDbViewRep> viewRep(view, KoDbOpenMode::kForRead);
    const KoRxSketchManager& sketches = *viewRep->getSketchManager();
    const KoDbObjectIdArray ids = sketches.sketchObjectIds();
    ASSERT_EQ(ids.length(), 3);
    // The ids come in the order of creation. The free sketch is covered by the count alone.
    EXPECT_EQ(ids[0], section);
    EXPECT_EQ(ids[1], detail);
    {
        // The inner scope closes the reference before the sketches are moved, so that no object of
        // the test is open at that point except the view.
        KoDbObjectPointer<KoDbBlockReference> reference(sketches.sketchBlockReferenceId(),
                                                        KoDbOpenMode::kForRead);
        ASSERT_EQ(reference.openStatus(), Vorn::eOk);
        EXPECT_EQ(reference->blockTableRecord(), sketches.sketchBlockId());
    }
    // Refused: another class, and a view rep not open for write.
    KoDbObjectId none;
    EXPECT_EQ(const_cast<KoRxSketchManager&>(sketches).create(KoDbPolyline::desc(), none),
              Vorn::eRefused);
    EXPECT_EQ(const_cast<KoRxSketchManager&>(sketches).create(KoRxFreeSketch::desc(), none),
              Vorn::eRefused);

    // The manager was taken as const, so the cast is needed to call a changing method. Adding 10
    // in x takes the polyline from 0 and 4 to 10 and 14, and the circle's centre from (1, 2, 0) to
    // (11, 2, 0).
    EXPECT_EQ(const_cast<KoRxSketchManager&>(sketches).transformSketches(
                  KoGeMatrix3d::translation({10, 0, 0})),
              Vorn::eOk);
    // Opened only after the move, so that the test does not hold the entity open while the manager
    // has to change it.
    KoDbObjectPointer<KoDbPolyline> moved(line, KoDbOpenMode::kForRead);
    EXPECT_EQ(moved->vertices(), (std::vector<KoGePoint3d>{{10, 0, 0}, {14, 0, 0}}));
    KoDbObjectPointer<KoDbCircle> movedCircle(circle, KoDbOpenMode::kForRead);
    EXPECT_EQ(movedCircle->center(), KoGePoint3d(11, 2, 0));
}

TEST_F(SketchTest, SketchesComeBackWithTheDrawing) {
    KoDbObjectId line;
    const KoDbObjectId section = sketch(KoRxSectionSketch::desc(), line);
    {
        // The scope closes the sketch before the drawing is saved. The view serves as its own
        // child view here, since any id that exists in the drawing will do for the round trip.
        KoDbObjectPointer<KoRxSymbolSketch> symbol(section, KoDbOpenMode::kForWrite);
        ASSERT_EQ(symbol->setChildViewId(view), Vorn::eOk);
        ASSERT_EQ(symbol->setSketchTag(5), Vorn::eOk);
    }
    ASSERT_EQ(db.saveAs(path("sketches.dwg")), Vorn::eOk);
    KoDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(path("sketches.dwg")), Vorn::eOk);
    // An id is bound to its database, while the handle is kept in the file. The view is therefore
    // found again by pairing the old handle with the reopened database.
    KoDbObjectPointer<KoDbViewRep> viewRep(KoDbObjectId(&reopened, view.handle()),
                                           KoDbOpenMode::kForRead);
    ASSERT_EQ(viewRep.openStatus(), Vorn::eOk);
    const KoDbObjectIdArray ids = viewRep->getSketchManager()->sketchObjectIds();
    ASSERT_EQ(ids.length(), 1);
    KoDbObjectPointer<KoRxSectionSketch> symbol(ids[0], KoDbOpenMode::kForRead);
    ASSERT_EQ(symbol.openStatus(), Vorn::eOk);
    EXPECT_EQ(symbol->sketchTag(), 5);
    // Handles are compared and not ids, because the two ids belong to different databases and
    // would differ even for the same object.
    EXPECT_EQ(symbol->childViewId().handle(), view.handle());
    // The definition id is taken from the reopened sketch, so this also shows that the link to the
    // polyline was translated into the new database.
    KoDbObjectPointer<KoDbPolyline> polyline(symbol->definitionEntityId(), KoDbOpenMode::kForRead);
    ASSERT_EQ(polyline.openStatus(), Vorn::eOk);
    EXPECT_EQ(polyline->vertices(), (std::vector<KoGePoint3d>{{0, 0, 0}, {4, 0, 0}}));
    EXPECT_EQ(polyline->edgeTags(), std::vector<std::int32_t>{9});
}

// A symbol sketch whose definition is gone is flagged; free sketches are no
// symbol sketches.
TEST_F(SketchTest, EvaluationFlagsTheSketchesItCannotEvaluate) {
    KoDbObjectId line, circle, free;
    const KoDbObjectId section = sketch(KoRxSectionSketch::desc(), line);
    const KoDbObjectId detail = sketch(KoRxDetailSketch::desc(), circle);
    sketch(KoRxFreeSketch::desc(), free);
    {
        // Erasing the circle leaves the detail sketch with a definition id that leads to no usable
        // entity. The scope closes the circle before the evaluation runs.
        KoDbObjectPointer<KoDbCircle> gone(circle, KoDbOpenMode::kForWrite);
        ASSERT_EQ(gone->erase(), Vorn::eOk);
    }
    KoDbObjectPointer<KoDbViewRep> viewRep(view, KoDbOpenMode::kForRead);
    const KoRxSketchManager* sketches = viewRep->getSketchManager();
    // The callback gathers its symbol sketches when it is constructed, so it has to be made after
    // the sketches. Three exist, but the free one is left out, which gives 2.
    KoDbViewSketchBlockTableRecordEvaluationCallback evaluation(sketches, sketches->sketchBlockId(),
                                                                0);
    ASSERT_EQ(evaluation.symbolSketches().length(), 2);
    EXPECT_TRUE(evaluation.evaluationResults().empty());
    // A sketch that cannot be evaluated does not fail the whole run: the status is still eOk, and
    // the trouble shows only in that sketch's own result.
    ASSERT_EQ(
        KoDbViewRepUtil::evaluateViewSketchBlockTableRecord(sketches->sketchBlockId(), evaluation),
        Vorn::eOk);
    ASSERT_EQ(evaluation.evaluationResults().size(), 2u);
    // Results follow the order in which the sketches were created, and a true flag marks the one
    // that could not be evaluated.
    EXPECT_EQ(evaluation.evaluationResults()[0].sketch, section);
    EXPECT_FALSE(evaluation.evaluationResults()[0].flag);
    EXPECT_EQ(evaluation.evaluationResults()[1].sketch, detail);
    EXPECT_TRUE(evaluation.evaluationResults()[1].flag);

    // With the fault switched on, the very call that succeeded above has to report a failure, so
    // the status comes from the fault and not from the arguments.
    kotest::setViewRepFault(kotest::ViewRepFault::evaluateViewSketch, true);
    EXPECT_EQ(
        KoDbViewRepUtil::evaluateViewSketchBlockTableRecord(sketches->sketchBlockId(), evaluation),
        Vorn::eGeneralFailure);
}

// The two tag lists stay apart: first the vertices', then the edges'.
TEST_F(SketchTest, TagsOfPolylinesAndCircles) {
    KoDbObjectId line, circle;
    sketch(KoRxSectionSketch::desc(), line);
    sketch(KoRxDetailSketch::desc(), circle);
    KoArray<std::int32_t> vertexTags, edgeTags;
    // A leftover entry from before the call. The expected list is 1, 2 and not 99, 1, 2, so the
    // function must replace what the lists hold instead of appending to it.
    vertexTags.append(99);
    KoDbObjectPointer<KoDbPolyline> polyline(line, KoDbOpenMode::kForRead);
    ASSERT_EQ(
        KoDbViewRepUtil::getAllTagsForPolylineOrCircle(polyline.object(), vertexTags, edgeTags),
        Vorn::eOk);
    EXPECT_EQ(std::vector<std::int32_t>(vertexTags.begin(), vertexTags.end()),
              (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(std::vector<std::int32_t>(edgeTags.begin(), edgeTags.end()),
              std::vector<std::int32_t>{9});
    KoDbObjectPointer<KoDbViewRep> viewRep(view, KoDbOpenMode::kForRead);
    // Without an entity the call is refused by status, so callers may pass on the result of a
    // failed open.
    EXPECT_EQ(KoDbViewRepUtil::getAllTagsForPolylineOrCircle(nullptr, vertexTags, edgeTags),
              Vorn::eRefused);
}

TEST(SketchUtilities, BoundaryPointsOfCirclesAndRectangles) {
    const KoGeCircArc3d circle({5, 5, 0}, {0, 0, 1}, 2);
    // Sides of a rectangle 4 wide and 3 high, each starting where the one before ends. The skew
    // side replaces c but stops at x = 1, which leaves a gap of 1 before d starts at x = 0.
    const KoGeLineSeg3d a({0, 0, 0}, {4, 0, 0}), b({4, 0, 0}, {4, 3, 0}), c({4, 3, 0}, {0, 3, 0}),
        d({0, 3, 0}, {0, 0, 0}), skew({4, 3, 0}, {1, 3, 0});
    // Same centre and radius as the full circle, but it runs only from angle 0 to 1, so the
    // function has to check that a circular curve is closed.
    const KoGeCircArc3d arc({5, 5, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0, 1);
    // The fence and the points matter only in rows that expect eOk. The refused rows leave them
    // empty because the outputs are not looked at after a refusal.
    struct Case {
        const char* name;
        std::vector<const KoGeCurve3d*> curves;
        Vorn::ErrorStatus expected;
        kobk::ViewEnums::EDetailViewFenceType fence;
        std::vector<KoGePoint3d> points;
    };
    const Case cases[] = {
        {"circle", {&circle}, Vorn::eOk, kobk::ViewEnums::kFenceCircular, {}},
        {"rectangle",
         {&a, &b, &c, &d},
         Vorn::eOk,
         kobk::ViewEnums::kFenceRectangular,
         {{0, 0, 0}, {4, 3, 0}}},
        {"open", {&a, &b, &c}, Vorn::eRefused, {}, {}},
        {"not closed", {&a, &b, &skew, &d}, Vorn::eRefused, {}, {}},
        {"arc", {&arc}, Vorn::eRefused, {}, {}},
        {"none", {}, Vorn::eRefused, {}, {}},
        {"null", {nullptr}, Vorn::eRefused, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The array takes pointers to non-const curves, hence the cast below. It holds pointers to
        // the local curves above and does not copy them in this test.
        KoArray<KoGeCurve3d*> curves;
        for (const KoGeCurve3d* curve : c.curves)
            curves.append(const_cast<KoGeCurve3d*>(curve));
        KoArray<KoGePoint3d> points;
        kobk::ViewEnums::EDetailViewFenceType fence{};
        ASSERT_EQ(KoDbViewRepUtil::getBoundaryPointsFromCurve(curves, points, fence), c.expected);
        if (c.expected != Vorn::eOk)
            continue;
        EXPECT_EQ(fence, c.fence);
        // Both shapes are described by two points: a circle by its centre and a point on it, a
        // rectangle by two opposite corners, here (0, 0, 0) and (4, 3, 0).
        ASSERT_EQ(points.length(), 2);
        if (c.fence == kobk::ViewEnums::kFenceCircular) {
            EXPECT_EQ(points[0], KoGePoint3d(5, 5, 0));
            // A tolerance is used because a computed point on the circle may be off by rounding,
            // while the centre is compared directly.
            EXPECT_NEAR(points[1].distanceTo(points[0]), 2.0, 1e-12) << "a point on the circle";
        } else {
            EXPECT_EQ(points[0], c.points[0]);
            EXPECT_EQ(points[1], c.points[1]);
        }
    }
}

// Front view of a point 5 right and 7 above the target, 2 toward the eye.
TEST(SketchUtilities, ModelSpaceToViewSpace) {
    // Relative to the target (30, 0, 20) the point lies at (5, -2, 7). The eye is on the negative
    // y side, so world x becomes view x, world z becomes view y and minus world y becomes view z.
    // That gives (5, 7, 2).
    KoGePoint3d p(35, -2, 27);
    p.transformBy(
        KoDbViewRepUtil::viewModelSpaceToViewSpaceXform({30, -100, 20}, {30, 0, 20}, {0, 0, 1}));
    EXPECT_TRUE(p.isEqualTo({5, 7, 2}));
    // None of these can fix the view's axes: the first has no length, the second runs along the
    // line of sight, the third is not a number. The answer is the identity in each case and not a
    // matrix with broken entries.
    for (const KoGeVector3d& up :
         {KoGeVector3d(0, 0, 0), KoGeVector3d(0, 1, 0), KoGeVector3d(NAN, 0, 1)})
        EXPECT_EQ(KoDbViewRepUtil::viewModelSpaceToViewSpaceXform({30, -100, 20}, {30, 0, 20}, up),
                  KoGeMatrix3d::kIdentity);
}

TEST_F(SketchTest, ProjectedHoldersAndConstraintGroupsNeedTheViewOpenForWrite) {
    KoDbViewRepComputeContext context;
    context.rebuildProjectedBodies = true;
    {
        // The scope ends the read access, so that the same view can be opened for write further
        // down.
        KoDbObjectPointer<KoDbViewRep> viewRep(view, KoDbOpenMode::kForRead);
        EXPECT_EQ(viewRep->impViewRep()->bodyManager()->updateProjectedHolders(context),
                  Vorn::eRefused);
        EXPECT_EQ(viewRep->impViewRep()->updateSketchConstraintGroups(), Vorn::eRefused);
    }
    // The refused calls must stop before they reach the view library, otherwise they would have
    // left an entry in its log.
    EXPECT_TRUE(kotest::viewLibraryCalls().empty());
    KoDbObjectPointer<KoDbViewRep> viewRep(view, KoDbOpenMode::kForWrite);
    EXPECT_EQ(viewRep->impViewRep()->bodyManager()->updateProjectedHolders(context), Vorn::eOk);
    // The log names the view by its handle in hexadecimal. A 64-bit value needs at most 16 digits
    // and a terminator, so 24 characters are enough.
    char handle[24];
    std::snprintf(handle, sizeof handle, "%llx",
                  static_cast<unsigned long long>(view.handle().value()));
    // The pass number was not set by the test and shows as 0, and the word rebuild comes from the
    // flag set on the context. Exactly one entry also proves that the write access led to a single
    // library call.
    EXPECT_EQ(kotest::viewLibraryCalls(),
              std::vector<std::string>{"updateProjectedHolders " + std::string(handle) +
                                       ", pass 0, rebuild"});
    // The view is still open for write, so this failure cannot be the refusal tested above and has
    // to come from the library call.
    kotest::setViewRepFault(kotest::ViewRepFault::updateProjectedHolders, true);
    EXPECT_EQ(viewRep->impViewRep()->bodyManager()->updateProjectedHolders(context),
              Vorn::eGeneralFailure);
}

// The view's block reference places its block where the viewport shows it.
TEST_F(SketchTest, TheViewsBlockReferenceComesWithTheView) {
    KoDbObjectPointer<KoDbViewRep> viewRep(view, KoDbOpenMode::kForRead);
    KoDbObjectPointer<KoDbBlockReference> reference(viewRep->viewBlockReference(),
                                                    KoDbOpenMode::kForRead);
    ASSERT_EQ(reference.openStatus(), Vorn::eOk);
    EXPECT_EQ(reference->blockTableRecord(), viewRep->viewBlockId());
    // The owner is the view itself and not a block, so whoever looks for this reference has to go
    // through the view.
    EXPECT_EQ(reference->ownerId(), view);
}

} // namespace

// Polylines, circles, points and block references: what they refuse, how they move,
// and that they come back with the drawing.

#include "kodb/KoDbBlockReference.h"
#include "kodb/KoDbCircle.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbPoint.h"
#include "kodb/KoDbPolyline.h"
#include "platform/kodb/ScratchFolder.h"

#include <cmath>
#include <limits>

namespace {

// GoogleTest builds a new fixture object for each test, so db starts as a new drawing every time
// and no entity carries over from one test to the next.
class GeometryEntities : public ScratchFolderTest {
protected:
    // Appends a default-built entity to db and leaves it open, so the caller can set its geometry
    // straight away and must then call close(). The raw pointer comes back through the parameter.
    // The EXPECT doesn't stop the test, so the id is returned even if the append failed.
    template <class T>
    KoDbObjectId add(T*& entity) {
        entity = new T;
        KoDbObjectId id;
        EXPECT_EQ(db.addKoDbObject(id, entity), Vorn::eOk);
        return id;
    }
    KoDbDatabase db;
};

TEST_F(GeometryEntities, BadGeometryIsRefusedAndChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KoDbPolyline* line = nullptr;
    add(line);
    ASSERT_EQ(line->setVertices({{0, 0, 0}, {1, 0, 0}}, false), Vorn::eOk);
    // One vertex makes no segment, so the shortest list that is accepted has two.
    EXPECT_EQ(line->setVertices({{0, 0, 0}}, false), Vorn::eRefused);
    EXPECT_EQ(line->setVertices({{0, 0, 0}, {nan, 0, 0}}, false), Vorn::eRefused);
    // Both refused lists leave the two vertices from the first call in place.
    EXPECT_EQ(line->vertices().size(), 2u);
    line->close();

    KoDbCircle* circle = nullptr;
    add(circle);
    // The normal is given with length 2 and stored as (0, 0, 1).
    ASSERT_EQ(circle->set({0, 0, 0}, {0, 0, 2}, 1), Vorn::eOk);
    EXPECT_EQ(circle->normal(), KoGeVector3d(0, 0, 1)) << "kept unit length";
    // A zero vector has no direction and can't be brought to unit length.
    EXPECT_EQ(circle->set({0, 0, 0}, {0, 0, 0}, 1), Vorn::eRefused);
    EXPECT_EQ(circle->set({0, 0, 0}, {0, 0, 1}, 0), Vorn::eRefused);
    // NaN compares false with everything, so a plain test for radius <= 0 would let it through.
    EXPECT_EQ(circle->set({0, 0, 0}, {0, 0, 1}, nan), Vorn::eRefused);
    // A stretch would make an ellipse of it.
    KoGeMatrix3d stretch;
    // This doubles x alone, whereas a circle stays a circle only if all axes scale alike.
    stretch(0, 0) = 2;
    EXPECT_EQ(circle->transformBy(stretch), Vorn::eRefused);
    // Scaling by 3 about (1, 0, 0) moves the centre's x from 0 to 1 + 3 * (0 - 1) = -2 and takes
    // the radius from 1 to 3. It also shows that the refusals above left the centre and radius as
    // they were.
    EXPECT_EQ(circle->transformBy(KoGeMatrix3d::scaling(3, {1, 0, 0})), Vorn::eOk);
    EXPECT_EQ(circle->center(), KoGePoint3d(-2, 0, 0));
    EXPECT_DOUBLE_EQ(circle->radius(), 3);
    circle->close();

    KoDbPoint* point = nullptr;
    add(point);
    ASSERT_EQ(point->setPosition({1, 2, 0}), Vorn::eOk);
    EXPECT_EQ(point->setPosition({nan, 0, 0}), Vorn::eRefused);
    // The move starts from (1, 2, 0), since the NaN position was refused, and ends at (2, 3, 1).
    EXPECT_EQ(point->transformBy(KoGeMatrix3d::translation({1, 1, 1})), Vorn::eOk);
    EXPECT_EQ(point->position(), KoGePoint3d(2, 3, 1));
    point->close();

    KoDbBlockReference* reference = nullptr;
    add(reference);
    KoGeMatrix3d singular;
    // A zero on the diagonal flattens y, which leaves the matrix without an inverse.
    singular(1, 1) = 0;
    EXPECT_EQ(reference->setBlockTransform(singular), Vorn::eRefused);
    EXPECT_EQ(reference->blockTransform(), KoGeMatrix3d::kIdentity);
    EXPECT_EQ(reference->transformBy(KoGeMatrix3d::translation({1, 2, 3})), Vorn::eOk);
    EXPECT_EQ(reference->blockTransform().translation(), KoGeVector3d(1, 2, 3));
    KoDbDatabase other;
    // The id belongs to another database than the reference does, and a reference can't name a
    // block across drawings.
    EXPECT_EQ(reference->setBlockTableRecord(KoDbObjectId(&other, KoDbHandle(5))), Vorn::eRefused);
    reference->close();
}

TEST_F(GeometryEntities, TheyComeBackWithTheDrawing) {
    KoDbPolyline* line = nullptr;
    KoDbCircle* circle = nullptr;
    KoDbBlockReference* reference = nullptr;
    KoDbPoint* point = nullptr;
    // The ids outlast the open pointers, and their handles are what finds the same entities again
    // in the reopened drawing.
    const KoDbObjectId lineId = add(line), circleId = add(circle), referenceId = add(reference),
                       pointId = add(point);
    point->setPosition({5, 6, 7});
    point->setVisibility(KoDbEntity::kInvisible);
    point->close();
    line->setVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
    // A closed polyline of three vertices also has three edges, so both tag lists hold three
    // values.
    line->setTags({1, 2, 3}, {4, 5, 6});
    line->close();
    circle->set({1, 2, 3}, {0, 1, 0}, 4);
    circle->setTags({7}, {8});
    circle->close();
    // The reference points at the polyline because the test compares only the handle afterwards
    // and never opens what it names.
    reference->setBlockTableRecord(lineId);
    reference->setBlockTransform(KoGeMatrix3d::translation({9, 8, 7}));
    reference->close();
    ASSERT_EQ(db.saveAs(path("geometry.dwg")), Vorn::eOk);

    // Declared before the object pointers below, so it is destroyed after them and they still have
    // a database to close their objects in.
    KoDbDatabase reopened(false);
    ASSERT_EQ(reopened.readDwgFile(path("geometry.dwg")), Vorn::eOk);
    // An id is a database and a handle together, so the handle from db is paired with the reopened
    // database.
    KoDbObjectPointer<KoDbPolyline> l(KoDbObjectId(&reopened, lineId.handle()),
                                      KoDbOpenMode::kForRead);
    ASSERT_EQ(l.openStatus(), Vorn::eOk);
    EXPECT_TRUE(l->isClosed());
    // The closing edge counts as a segment; the same three vertices left open would give two.
    EXPECT_EQ(l->numSegments(), 3);
    EXPECT_EQ(l->vertexTags(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(l->edgeTags(), (std::vector<std::int32_t>{4, 5, 6}));
    KoDbObjectPointer<KoDbCircle> c(KoDbObjectId(&reopened, circleId.handle()),
                                    KoDbOpenMode::kForRead);
    ASSERT_EQ(c.openStatus(), Vorn::eOk);
    EXPECT_EQ(c->center(), KoGePoint3d(1, 2, 3));
    EXPECT_EQ(c->radius(), 4);
    EXPECT_EQ(c->edgeTags(), std::vector<std::int32_t>{8});
    KoDbObjectPointer<KoDbBlockReference> r(KoDbObjectId(&reopened, referenceId.handle()),
                                            KoDbOpenMode::kForRead);
    ASSERT_EQ(r.openStatus(), Vorn::eOk);
    EXPECT_EQ(r->blockTableRecord().handle(), lineId.handle());
    EXPECT_EQ(r->blockTransform().translation(), KoGeVector3d(9, 8, 7));
    KoDbObjectPointer<KoDbPoint> p(KoDbObjectId(&reopened, pointId.handle()),
                                   KoDbOpenMode::kForRead);
    ASSERT_EQ(p.openStatus(), Vorn::eOk);
    EXPECT_EQ(p->position(), KoGePoint3d(5, 6, 7));
    EXPECT_EQ(p->visibility(), KoDbEntity::kInvisible);
}

} // namespace

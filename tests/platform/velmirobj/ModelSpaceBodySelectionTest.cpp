// What the model space's bodies answer the view commands: which ids are a
// valid body selection, and the extents of all bodies or of those listed.

#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbEntity.h"
#include "kodb/KoDbExtents.h"
#include "kodb/KoDbObjectPointer.h"
#include "support/ModelSpaceBodies.h"
#include "support/PlatformFixture.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"
#include "velmirobj/KoDbViewRepUtil.h"

namespace {

// The model space holds two bodies, a and b, and one plain entity, other, which has a valid id but
// is no body.
class ModelSpaceBodySelection : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        a = testbodies::add(&db, testbodies::box(0, 0, 0, 10, 10, 10));
        b = testbodies::add(&db, testbodies::box(20, -5, 0, 30, 10, 40));
        // The block has to be open for write to take the entity, and stays open until the end of
        // SetUp. The append fills in other with the new id.
        KoDbObjectPointer<KoDbBlockTableRecord> modelSpace(db.modelSpaceId(),
                                                           KoDbOpenMode::kForWrite);
        auto* entity = new KoDbEntity;
        ASSERT_EQ(modelSpace->appendKoDbEntity(other, entity), Vorn::eOk);
        entity->close();
    }
    // The managers are reached through one shared map, so they are dropped here, while db, a
    // member of the fixture, still exists.
    void TearDown() override {
        kotest::resetModelSpaceViewMgrs();
        PlatformTest::TearDown();
    }
    static KoDbObjectIdArray ids(std::initializer_list<KoDbObjectId> list) {
        KoDbObjectIdArray out;
        for (const KoDbObjectId& id : list)
            out.append(id);
        return out;
    }

    KoDbDatabase db;
    KoDbObjectId a, b, other;
};

// A selection is valid as a whole or not at all: a single entity that is no body, or a null id,
// spoils it, and so does an empty list.
TEST_F(ModelSpaceBodySelection, OnlyBodiesOfTheModelSpaceAreAValidSelection) {
    const KoDbViewRepModelSpaceViewMgr* manager =
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(&db);
    EXPECT_TRUE(manager->isValidMSselection(ids({a})));
    EXPECT_TRUE(manager->isValidMSselection(ids({a, b})));
    EXPECT_FALSE(manager->isValidMSselection(ids({a, other})));
    EXPECT_FALSE(manager->isValidMSselection(ids({KoDbObjectId::kNull})));
    EXPECT_FALSE(manager->isValidMSselection(KoDbObjectIdArray())) << "no selection";
    // The id of a body counts only with the manager of its own database; a is refused by
    // another's.
    KoDbDatabase another;
    EXPECT_FALSE(
        KoDbViewRepModelSpaceViewMgrMap::get().getModelSpaceViewMgr(&another)->isValidMSselection(
            ids({a})));
}

// Without partial the list is not consulted: the empty list gives the union of both boxes, from
// (0, -5, 0) to (30, 10, 40). With partial only the listed bodies count. An id that is no body
// turns the status into eInvalidId, yet the extents of the good ones, here b, are still delivered.
TEST_F(ModelSpaceBodySelection, ExtentsAreThoseOfTheBodiesAsked) {
    struct Case {
        const char* name;
        bool partial;
        KoDbObjectIdArray bodies;
        Vorn::ErrorStatus status;
        KoGePoint3d minimum;
        KoGePoint3d maximum;
    };
    const Case cases[] = {
        {"all", false, ids({}), Vorn::eOk, {0, -5, 0}, {30, 10, 40}},
        {"one", true, ids({a}), Vorn::eOk, {0, 0, 0}, {10, 10, 10}},
        {"one and no body", true, ids({b, other}), Vorn::eInvalidId, {20, -5, 0}, {30, 10, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh, emptied box for each case keeps the extents of one from leaking into the next.
        KoDbExtents extents;
        extents.reset();
        EXPECT_EQ(KoDbViewRepUtil::getSolidsExtents(&db, c.partial, c.bodies, extents), c.status);
        ASSERT_TRUE(extents.isValid());
        EXPECT_TRUE(extents.minPoint().isEqualTo(c.minimum, KoGeTol(1e-6, 1e-6)));
        EXPECT_TRUE(extents.maxPoint().isEqualTo(c.maximum, KoGeTol(1e-6, 1e-6)));
    }
    // A drawing without bodies is no error: the status is eOk and the extents stay invalid, so a
    // caller has to check isValid() before using the points.
    KoDbDatabase empty;
    KoDbExtents nothing;
    nothing.reset();
    EXPECT_EQ(KoDbViewRepUtil::getSolidsExtents(&empty, false, KoDbObjectIdArray(), nothing),
              Vorn::eOk);
    EXPECT_FALSE(nothing.isValid());
    EXPECT_EQ(KoDbViewRepUtil::getSolidsExtents(nullptr, false, KoDbObjectIdArray(), nothing),
              Vorn::eNullDatabase);
}

} // namespace

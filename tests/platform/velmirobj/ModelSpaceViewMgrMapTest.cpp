// One model-space view manager per database: made on request, dropped with
// the database.

#include "kodb/KoDbDatabase.h"
#include "velmirobj/KoDbViewRepModelSpaceViewMgrMap.h"

#include <gtest/gtest.h>

namespace {

// The map outlives a single test, so it is cleared after each one; otherwise a manager could be
// found that this test never asked for.
class ModelSpaceViewMgrMapTest : public ::testing::Test {
protected:
    void TearDown() override { kotest::resetModelSpaceViewMgrs(); }
    static KoDbViewRepModelSpaceViewMgrMap& map() { return KoDbViewRepModelSpaceViewMgrMap::get(); }
};

TEST_F(ModelSpaceViewMgrMapTest, OneManagerPerDatabaseMadeOnlyWhenAsked) {
    KoDbDatabase first;
    KoDbDatabase second;
    // With false the call only looks up, and a database without a manager gives null.
    EXPECT_EQ(map().getModelSpaceViewMgr(&first, false), nullptr);
    KoDbViewRepModelSpaceViewMgr* made = map().getModelSpaceViewMgr(&first, true, KoString(L"k"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->database(), &first);
    EXPECT_EQ(made->key().str(), L"k");
    // Without the flag a missing manager is made, but an existing one is returned again, key and
    // all.
    EXPECT_EQ(map().getModelSpaceViewMgr(&first), made);
    EXPECT_NE(map().getModelSpaceViewMgr(&second), made);
    EXPECT_EQ(map().getModelSpaceViewMgr(nullptr), nullptr);

    map().removeModelSpaceViewMgr(&first);
    EXPECT_EQ(map().getModelSpaceViewMgr(&first, false), nullptr);
    // Removing one database's manager leaves the other's in place.
    EXPECT_NE(map().getModelSpaceViewMgr(&second, false), nullptr);
    map().removeModelSpaceViewMgr(&first); // none left: nothing happens
}

} // namespace

// What a layout prompt needs of the layout manager: the name it proposes,
// the space and viewport that follow the current layout, the paper-space
// block, and refusals a test can ask for.

#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbLayout.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoRxVariablesDictionary.h"
#include "kodb/testing.h"
#include "support/PlatformFixture.h"

namespace {

class LayoutChoice : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        kodbHostApplicationServices()->setWorkingDatabase(&db);
        layouts = kodbLayoutManager();
    }
    // Reads the short member of the value, so it suits only variables that hold a short, as
    // TILEMODE and CVPORT do.
    static std::int16_t variable(const wchar_t* name) {
        return KoRxVariablesDictionary::get()->getVariable(name)->value().shortValue;
    }
    // Returns the id of the layout's block, not of the layout, because the tests compare it with
    // the database's paper space.
    KoDbObjectId create(const wchar_t* name) {
        KoDbObjectId layout;
        KoDbObjectId block;
        EXPECT_EQ(layouts->createLayout(name, layout, block), Vorn::eOk);
        return block;
    }

    KoDbDatabase db;
    KoDbLayoutManager* layouts = nullptr;
};

TEST_F(LayoutChoice, TheProposedNameIsTheFirstFreeNumber) {
    EXPECT_EQ(layouts->proposedNewLayoutName().str(), L"Layout2");
    // Layout1 exists from the start, so with LAYOUT2 and Layout4 taken the first gap is 3. A
    // comparison that minded case would propose Layout2 again.
    create(L"LAYOUT2");
    create(L"Layout4");
    EXPECT_EQ(layouts->proposedNewLayoutName().str(), L"Layout3") << "names compared without case";
    kodbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_TRUE(layouts->proposedNewLayoutName().isEmpty());
}

TEST_F(LayoutChoice, TheViewportAndTheTileModeFollowTheCurrentLayout) {
    const KoDbObjectId sheet = create(L"Sheet");
    // In a new drawing this is the block of Layout1, as creating a layout doesn't make it current.
    const KoDbObjectId first = db.paperSpaceId();
    ASSERT_FALSE(first.isNull());
    ASSERT_EQ(layouts->setCurrentLayout(L"Model"), Vorn::eOk);
    EXPECT_EQ(variable(L"TILEMODE"), 1);
    EXPECT_EQ(variable(L"CVPORT"), 2);
    EXPECT_EQ(db.paperSpaceId(), first) << "the paper-space block stays while Model is current";
    // Layout names are found without regard to case. Only now, with another paper layout current,
    // does the paper-space block change.
    ASSERT_EQ(layouts->setCurrentLayout(L"sheet"), Vorn::eOk);
    EXPECT_EQ(variable(L"TILEMODE"), 0);
    EXPECT_EQ(variable(L"CVPORT"), 1);
    EXPECT_EQ(db.paperSpaceId(), sheet);
}

TEST_F(LayoutChoice, RefusalsLeaveTheLayoutsAsTheyWere) {
    kotest::setLayoutCreationFails(true);
    KoDbObjectId layout;
    KoDbObjectId block;
    EXPECT_EQ(layouts->createLayout(L"Sheet", layout, block), Vorn::eRefused);
    EXPECT_TRUE(layouts->findLayoutNamed(L"Sheet").isNull());
    kotest::setLayoutSwitchFails(true);
    EXPECT_EQ(layouts->setCurrentLayout(L"Model"), Vorn::eRefused);
    // Switch failures are still on here, but asking for the layout that is already current needs
    // no switch.
    EXPECT_EQ(layouts->setCurrentLayout(L"Layout1"), Vorn::eOk) << "already current";
    // CVPORT is 1 on a paper layout and 2 on Model, so the refused switch has not half happened.
    EXPECT_EQ(variable(L"CVPORT"), 1);
    // The reset lifts both forced refusals. The working database is set again before the manager
    // is used, as the calls below give no database of their own.
    kotest::resetKodb();
    kodbHostApplicationServices()->setWorkingDatabase(&db);
    EXPECT_EQ(layouts->createLayout(L"Sheet", layout, block), Vorn::eOk);
    EXPECT_EQ(layouts->setCurrentLayout(L"Sheet"), Vorn::eOk);
}

} // namespace

// Whether a document is in view sketch mode, and which view's sketch manager
// is active, on documents of the stand-in host with views on their layouts.

#include "shell/DocStateFixture.h"
#include "support/ViewRepFactory.h"

#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbViewport.h"
#include "requests/KoCvViewRepUtil.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoRxSketchManager.h"

namespace {

// Checks two queries of KoCvViewRepUtil: whether a document is in view sketch mode, and which
// sketch manager is active. SetUp builds one drawing whose Layout1 has its own viewport and two
// view reps. The tests then steer the answers through "TILEMODE", "CVPORT" and the document's
// sketch variable. Managers are compared by pointer, so a view rep has to return the same one each
// time it is opened.
class SketchModeTest : public DocStateTest {
protected:
    void SetUp() override {
        DocStateTest::SetUp();
        mDocument = open(L"sketch.dwg");
        ASSERT_EQ(current(), mDocument);
        ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Layout1", database()), Vorn::eOk);
        // Goes before the views are made, so that the layout's own viewport gets number 1 and not
        // a view's.
        addPaperSpaceViewport();
        mFirst = testviews::make(database(), KoDbViewRep::kModelSpace);
        mSecond = testviews::make(database(), KoDbViewRep::kModelSpace);
        setShort(L"CVPORT", 1);
    }

    KoDbDatabase* database() const { return mDocument->database(); }

    // A layout's own viewport, number 1, which "CVPORT" 1 names; the views'
    // viewports come after it.
    void addPaperSpaceViewport() {
        // The current space is Layout1's paper space only because SetUp switched layouts first.
        KoDbObjectPointer<KoDbBlockTableRecord> paperSpace(database()->currentSpaceId(),
                                                           KoDbOpenMode::kForWrite);
        ASSERT_EQ(paperSpace.openStatus(), Vorn::eOk);
        auto* viewport = new KoDbViewport;
        KoDbObjectId id;
        ASSERT_EQ(paperSpace->appendKoDbEntity(id, viewport), Vorn::eOk);
        EXPECT_EQ(viewport->number(), 1);
        viewport->close();
    }

    // A failed ASSERT leaves only this helper: the test is marked failed but runs on.
    static void setShort(const wchar_t* name, std::int16_t value) {
        const KoRbValue record = KoRbValue::ofShort(value);
        ASSERT_EQ(koedSetVar(name, &record), Vorn::eNormal);
    }
    // Sets the mode of mDocument, even while another document is current.
    void setSketchMode(bool on) {
        KoCvDocInfo::getDocInfo(mDocument)->viewSketchVar()->setValue(on ? 1 : 0, mDocument);
    }
    static KoRxSketchManager* managerOf(const KoDbObjectId& viewRepId) {
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
        return viewRep->getSketchManager();
    }
    static int viewportNumberOf(const KoDbObjectId& viewRepId) {
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
        KoDbObjectPointer<KoDbViewport> viewport(viewRep->viewportId(), KoDbOpenMode::kForRead);
        return viewport->number();
    }

    KoApDocument* mDocument = nullptr;
    KoDbObjectId mFirst;
    KoDbObjectId mSecond;
};

TEST_F(SketchModeTest, ADocumentSeenFirstGetsItsStateAndIsNotInSketchMode) {
    KoApDocument* other = open(L"other.dwg");
    // Opening made its state; a document the module has not seen yet has none.
    KoCvDocInfo::onDocumentToBeDestroyed(other);
    // Zero before the query and one after it show that asking is what creates the state.
    ASSERT_EQ(KoCvDocInfo::msDocInfoMap.count(other), 0u);
    EXPECT_FALSE(KoCvViewRepUtil::isInViewSketchMode(other));
    EXPECT_EQ(KoCvDocInfo::msDocInfoMap.count(other), 1u);

    // The document opened last is current: it is the one asked without one.
    ASSERT_EQ(current(), other);
    // With mDocument on and the current document still off, a null argument that wrongly meant
    // mDocument would show up as true.
    setSketchMode(true);
    EXPECT_TRUE(KoCvViewRepUtil::isInViewSketchMode(mDocument));
    EXPECT_FALSE(KoCvViewRepUtil::isInViewSketchMode(nullptr));
    KoCvDocInfo::getDocInfo(other)->viewSketchVar()->setValue(1, other);
    EXPECT_TRUE(KoCvViewRepUtil::isInViewSketchMode(nullptr));
}

TEST_F(SketchModeTest, TheActiveSketchManagerByWhatIsCurrent) {
    // The second view gets the active sketch, so an answer that merely takes the first view fails.
    managerOf(mSecond)->setActiveSketch(3);
    const int floating = viewportNumberOf(mSecond);
    // Were this number 1, "CVPORT" could not tell the view's viewport from paper space.
    ASSERT_NE(floating, 1);
    struct Case {
        const char* why;
        std::int16_t tileMode;
        std::int16_t viewport;
        bool sketchMode;
        KoRxSketchManager* expected;
    };
    // Each row sets all three inputs, so no row depends on the one before. In the fourth, "CVPORT"
    // names the first view's viewport, and that view's manager is expected although the second
    // holds the active sketch.
    const Case cases[] = {
        {"the model tab, even in sketch mode", 1, 1, true, nullptr},
        {"paper space, sketch mode off: no view looked at", 0, 1, false, nullptr},
        {"paper space in sketch mode: the view with an active sketch", 0, 1, true,
         managerOf(mSecond)},
        {"a floating viewport: its view, whatever is active", 0,
         static_cast<std::int16_t>(viewportNumberOf(mFirst)), false, managerOf(mFirst)},
        {"a viewport of no view", 0, 99, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        setShort(L"TILEMODE", c.tileMode);
        setShort(L"CVPORT", c.viewport);
        setSketchMode(c.sketchMode);
        EXPECT_EQ(KoCvViewRepUtil::activeSketchManager(), c.expected);
    }

    // Without an active sketch no view of paper space is the one sketched.
    managerOf(mSecond)->setActiveSketch(0);
    setShort(L"TILEMODE", 0);
    // The last row left 99 here, which gives null by itself and would hide the case meant.
    setShort(L"CVPORT", 1);
    setSketchMode(true);
    EXPECT_EQ(KoCvViewRepUtil::activeSketchManager(), nullptr);
}

} // namespace

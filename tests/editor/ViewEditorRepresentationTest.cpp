// Representation changes step the module-wide annotation monitor while the
// document is locked for write as "VIEWEDIT"; a refused lock skips only that
// step.

#include "ViewEditorFixture.h"

#include "kocore/testing.h"

namespace {

using Impl = KoCvViewEditorImpl;

int gMonitorUpdates = 0;
void countMonitorUpdate() {
    ++gMonitorUpdates;
}

class ViewEditorRepresentation : public ViewEditorTest {
protected:
    void SetUp() override {
        ViewEditorTest::SetUp();
        gMonitorUpdates = 0;
    }
    // Puts a library in place whose one export is the counter above. A test that leaves this call
    // out runs as if the module were not loaded.
    static void loadAnnotationModule() {
        kotest::addInProcessLibrary(L"KoDim.zmx", {{"KoAnnoMonitorUpdate", countMonitorUpdate}});
    }
};

// The first change sets the toggle and calls nothing; the second clears it and calls the module
// once. Setting the same LOD again answers false and must not count as a third step, which would
// set the toggle again.
TEST_F(ViewEditorRepresentation, WithKoDimLoadedEverySecondChangeUpdatesItsMonitor) {
    loadAnnotationModule();
    ASSERT_TRUE(editor->setDesignView(L"Top"));
    EXPECT_TRUE(KoCvAnnotationMonitorToggle::isSet());
    EXPECT_EQ(gMonitorUpdates, 0);
    ASSERT_TRUE(editor->setLOD(L"Light"));
    EXPECT_FALSE(KoCvAnnotationMonitorToggle::isSet());
    EXPECT_EQ(gMonitorUpdates, 1);
    EXPECT_FALSE(editor->setLOD(L"Light")) << "no change, no step";
    EXPECT_FALSE(KoCvAnnotationMonitorToggle::isSet());
}

// Two changes as in the test above, but with no function to call the second one leaves the toggle
// set instead of clearing it.
TEST_F(ViewEditorRepresentation, WithoutKoDimTheToggleStaysSet) {
    ASSERT_TRUE(editor->setDesignView(L"Top"));
    ASSERT_TRUE(editor->setPositionalName(L"Up"));
    EXPECT_TRUE(KoCvAnnotationMonitorToggle::isSet());
    EXPECT_EQ(gMonitorUpdates, 0);
}

TEST_F(ViewEditorRepresentation, TheLockIsHeldForTheStepAndReleasedBeforeTheNotification) {
    loadAnnotationModule();
    bool unlockedAtNotification = false;
    editor->onNotify = [&](Impl::Bits) { unlockedAtNotification = mDocument->lockDepth() == 0; };
    ASSERT_TRUE(editor->setPresentation(L"Explode1"));
    EXPECT_TRUE(unlockedAtNotification);
    // One step logs two entries: the granted lock, then its release, whose lock member is false.
    const auto& locks = kotest::documentLocks();
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_EQ(locks[0].document, mDocument);
    EXPECT_EQ(locks[0].mode, KoApDocument::kWrite);
    EXPECT_EQ(locks[0].globalCommandName, L"VIEWEDIT");
    EXPECT_EQ(locks[0].localCommandName, msg(186).str()) << "message 186";
    EXPECT_TRUE(locks[0].granted);
    EXPECT_FALSE(locks[1].lock);
    EXPECT_EQ(mDocument->myLockMode(), KoApDocument::kAutoWrite);
}

// Two granted steps would end with one update, so a count of zero with the toggle clear shows that
// both were skipped. Both changes are still stored and notified in order.
TEST_F(ViewEditorRepresentation, ARefusedLockSkipsTheStepButNotTheChange) {
    loadAnnotationModule();
    kotest::refuseDocumentLocks(KoApDocument::kWrite, true);
    ASSERT_TRUE(editor->setMemberName(L"M1"));
    ASSERT_TRUE(editor->setDesignView(L"Top"));
    EXPECT_EQ(info.memberName(), L"M1");
    EXPECT_EQ(editor->notified,
              (std::vector<Impl::Bits>{Impl::kDirtyMember, Impl::kDirtyDesignView}));
    EXPECT_FALSE(KoCvAnnotationMonitorToggle::isSet());
    EXPECT_EQ(gMonitorUpdates, 0);
    ASSERT_EQ(kotest::documentLocks().size(), 2u) << "two refused locks, nothing to release";
    EXPECT_FALSE(kotest::documentLocks()[1].granted);
}

// Depth and projection type are two changes, so they give one update, as design view and LOD do.
TEST_F(ViewEditorRepresentation, SectionChangesStepTheMonitorToo) {
    makeKind(KoDbViewRep::kSectionView);
    loadAnnotationModule();
    ASSERT_TRUE(editor->setDepthType(KoDbViewProp::kDepthSlice));
    ASSERT_TRUE(editor->setProjectionType(KoDbViewProp::kProjectionAligned));
    EXPECT_EQ(gMonitorUpdates, 1);
}

} // namespace

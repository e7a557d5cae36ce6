// The module-wide annotation-monitor toggle with "KoDim.zmx" loaded and not.

#include "requests/KoCvAnnotationMonitorToggle.h"
#include "support/PlatformFixture.h"
#include "win/testing.h"

namespace {

// A global, because the export is called through a plain function pointer that carries no data.
int gUpdates = 0;
void countUpdate() {
    ++gUpdates;
}

class AnnotationMonitorToggle : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The toggle belongs to the module and not to an object, so its state would otherwise pass
        // from one test to the next.
        KoCvAnnotationMonitorToggle::reset();
        gUpdates = 0;
    }
    void TearDown() override {
        KoCvAnnotationMonitorToggle::reset();
        PlatformTest::TearDown();
    }
    // With false the library is registered but lacks the update function, which the toggle treats
    // differently from a library that is not loaded.
    static void loadAnnotationModule(bool exportsUpdate = true) {
        std::map<std::string, FARPROC> exports;
        if (exportsUpdate)
            exports["KoAnnoMonitorUpdate"] = countUpdate;
        kotest::addInProcessLibrary(L"KoDim.zmx", exports);
    }
};

TEST_F(AnnotationMonitorToggle, EverySecondStepUpdatesTheLoadedModule) {
    loadAnnotationModule();
    // The first step sets the toggle and calls nothing; the second calls the update and clears it;
    // steps three and four repeat this. The update count therefore goes 0, 1, 1, 2.
    const bool expectedSet[] = {true, false, true, false};
    const int expectedUpdates[] = {0, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        KoCvAnnotationMonitorToggle::step();
        EXPECT_EQ(KoCvAnnotationMonitorToggle::isSet(), expectedSet[i]) << i;
        EXPECT_EQ(gUpdates, expectedUpdates[i]) << i;
    }
}

TEST_F(AnnotationMonitorToggle, WithoutTheModuleTheToggleStaysSet) {
    KoCvAnnotationMonitorToggle::step();
    // This step would clear the toggle, but finds no module to update and leaves it set. The
    // direct update below does the same.
    KoCvAnnotationMonitorToggle::step();
    KoCvAnnotationMonitorToggle::update();
    EXPECT_TRUE(KoCvAnnotationMonitorToggle::isSet());
    loadAnnotationModule();
    // The toggle is still set, so one step is enough to reach the module that was loaded in
    // between.
    KoCvAnnotationMonitorToggle::step();
    EXPECT_FALSE(KoCvAnnotationMonitorToggle::isSet()) << "looked up anew, not cached";
    EXPECT_EQ(gUpdates, 1);
}

TEST_F(AnnotationMonitorToggle, UpdateCallsAndClearsWhateverTheToggleSays) {
    loadAnnotationModule();
    // The toggle is clear after the reset in SetUp, and the module is called all the same.
    KoCvAnnotationMonitorToggle::update();
    EXPECT_EQ(gUpdates, 1) << "also while clear";
    // This step just sets the toggle, so the second call counted below comes from update().
    KoCvAnnotationMonitorToggle::step();
    KoCvAnnotationMonitorToggle::update();
    EXPECT_FALSE(KoCvAnnotationMonitorToggle::isSet());
    EXPECT_EQ(gUpdates, 2);
}

TEST_F(AnnotationMonitorToggle, AModuleWithoutTheExportStillClearsIt) {
    loadAnnotationModule(false);
    KoCvAnnotationMonitorToggle::step();
    // The module is found but has nothing to call: the toggle is cleared and the count stays 0.
    KoCvAnnotationMonitorToggle::step();
    EXPECT_FALSE(KoCvAnnotationMonitorToggle::isSet());
    EXPECT_EQ(gUpdates, 0);
}

} // namespace

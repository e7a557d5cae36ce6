// The transient manager records what it shows and the misuse it sees; a
// KoAxDocLock holds its document's lock for its scope, or none when refused.

#include "kocore/KoApDocManager.h"
#include "kocore/KoAxDocLock.h"
#include "kocore/KoGiTransientManager.h"
#include "kocore/KoGiTransientTesting.h"
#include "kocore/testing.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoGiDrawable.h"
#include "kodb/KoGiRecordingWorldDraw.h"
#include "support/PlatformFixture.h"

namespace {

// Draws one polygon of its count of points.
class Marker : public KoGiDrawable {
public:
    // The points are all default ones; only their count matters, since it tells one marker's
    // record from another's.
    explicit Marker(std::uint32_t points) : mPoints(points, KoGePoint3d()) {}
    bool subWorldDraw(KoGiWorldDraw* draw) override {
        draw->geometry().polygon(static_cast<std::uint32_t>(mPoints.size()), mPoints.data());
        return true;
    }

private:
    std::vector<KoGePoint3d> mPoints;
};

class Transients : public PlatformTest {};

TEST_F(Transients, ShownDrawablesAreRecordedAndMisuseIsCounted) {
    KoGiTransientManager* manager = kogiGetTransientManager();
    ASSERT_NE(manager, nullptr);
    // drawTransients calls back into these markers, so they are locals of the whole test and
    // outlive the drawing.
    Marker three(3), four(4);
    KoArray<int> viewports;
    viewports.append(2);
    EXPECT_TRUE(manager->addTransient(&three, kKoGiMain, 128, viewports));
    EXPECT_TRUE(manager->addTransient(&four, kKoGiDirectShortTerm, 0, viewports));
    // A drawable already shown in the same mode and viewports is refused, as is null. Neither
    // joins the shown list, but both are logged and counted as misuse.
    EXPECT_FALSE(manager->addTransient(&three, kKoGiMain, 128, viewports)); // twice
    EXPECT_FALSE(manager->addTransient(nullptr, kKoGiMain, 128, viewports));
    ASSERT_EQ(kotest::shownTransients().size(), 2u);
    EXPECT_EQ(kotest::shownTransients()[0].subMode, 128);
    // The recorded mode is the plain number of kKoGiDirectShortTerm.
    EXPECT_EQ(kotest::shownTransients()[1].mode, 2);
    EXPECT_EQ(kotest::shownTransients()[0].viewports, std::vector<int>{2});

    kotest::RecordingWorldDraw draw;
    // Drawing goes in the order of adding, so the three-point marker gives the first record and
    // the four-point one the second.
    kotest::drawTransients(draw);
    ASSERT_EQ(draw.records().size(), 2u);
    EXPECT_EQ(draw.records()[0].points.size(), 3u);
    EXPECT_EQ(draw.records()[1].points.size(), 4u);

    EXPECT_TRUE(manager->eraseTransient(&three, viewports));
    EXPECT_FALSE(manager->eraseTransient(&three, viewports)); // not shown
    manager->updateTransient(&three, viewports);              // not shown
    manager->updateTransient(&four, viewports);
    // The four are the repeated add, the null add, the second erase and the update of the erased
    // marker. The call log counts refused calls too: four adds, two erases and two updates make 8.
    EXPECT_EQ(kotest::transientMisuses(), 4);
    ASSERT_EQ(kotest::transientCalls().size(), 8u);
    EXPECT_EQ(kotest::transientCalls().back().kind, kotest::TransientCall::update);
    EXPECT_TRUE(kotest::transientCalls().back().accepted);
    EXPECT_EQ(kotest::shownTransients().size(), 1u);

    kotest::setTransientManagerMissing(true);
    EXPECT_EQ(kogiGetTransientManager(), nullptr);
    // The reset brings the manager back and clears the list, in which the four-point marker was
    // still shown.
    kotest::resetKocore();
    EXPECT_NE(kogiGetTransientManager(), nullptr);
    EXPECT_TRUE(kotest::shownTransients().empty());
}

TEST_F(Transients, ADocLockHoldsItsDocumentForItsScope) {
    KoApDocManager* documents = koDocManagerPtr();
    KoApDocument* document = documents->openDocument(L"locked.dwg");
    {
        // The lock finds the document from its database; the refusal below passes the document
        // itself. Both forms take a write lock.
        const KoAxDocLock lock(document->database());
        EXPECT_TRUE(lock.succeeded());
        EXPECT_EQ(document->lockDepth(), 1);
        EXPECT_EQ(document->myLockMode(), KoApDocument::kWrite);
    }
    EXPECT_EQ(document->lockDepth(), 0);
    kotest::refuseDocumentLocks(KoApDocument::kWrite, true);
    {
        const KoAxDocLock lock(document);
        EXPECT_EQ(lock.lockStatus(), Vorn::eRefused);
    }
    EXPECT_EQ(document->lockDepth(), 0);
    // The refused lock holds nothing, so its destructor releases nothing. A release there would
    // add a fourth record and upset the depth.
    ASSERT_EQ(kotest::documentLocks().size(), 3u); // lock, release, refusal
    KoDbDatabase alone;
    // A database that belongs to no document has nothing to lock, and says so with a status of its
    // own instead of eRefused.
    EXPECT_EQ(KoAxDocLock(&alone).lockStatus(), Vorn::eNoDocument);
}

} // namespace

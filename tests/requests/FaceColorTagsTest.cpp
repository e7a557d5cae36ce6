// The "Corvane_Color_Face" marks of faces whose colour or material is not
// their solid's, and the guard that takes them away again.

#include "support/ModelSpaceBodies.h"
#include "support/PlatformFixture.h"

#include "geomentobj/KoDbSurface.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"
#include "requests/KoCvFaceColorTagGuard.h"
#include "requests/KoCvViewRepUtil.h"

#include <functional>
#include <vector>

namespace {

// Runs KoCvViewRepUtil::tagFaceColors over a database holding one solid and one surface, each with
// one red face, and reads the marks back from the bodies. A call leaves its result in three
// places: the attribute on the face, the list of changed ids, and the tags that name solid and
// face positions. The tags are what KoCvFaceColorTagGuard later uses to take marks away again.
// Marks stay on the solid between calls, so within a test each call starts from what the one
// before it left.
constexpr const wchar_t* kMark = L"Corvane_Color_Face";

// Copies into a standard vector so that lists compare by content and order in one EXPECT_EQ.
std::vector<KoDbObjectId> idsOf(const KoDbObjectIdArray& ids) {
    return std::vector<KoDbObjectId>(ids.begin(), ids.end());
}

// The surface carries a red face just as the solid does, so a missing mark on it comes from its
// being a surface and not from a lack of colour.
class FaceColorTagsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        mSolid = testbodies::add(&mDb, testbodies::box(0, 0, 0, 10, 10, 10));
        mSurface = testbodies::add<KoDbSurface>(&mDb, testbodies::box(20, 0, 0, 30, 10, 10));
        mRed = testbodies::faceFacing(testbodies::bodyOf(mSolid), {1, 0, 0});
        mTop = testbodies::faceFacing(testbodies::bodyOf(mSolid), {0, 0, 1});
        // A position below zero would mean no such face. A fatal failure here keeps the test body
        // from running with a bad index.
        ASSERT_GE(mRed, 0);
        ASSERT_GE(mTop, 0);
        ASSERT_EQ(testbodies::setFaceColor(mSolid, mRed, KoCmColor::byAci(1)), Vorn::eOk);
        ASSERT_EQ(testbodies::setFaceColor(mSurface, 0, KoCmColor::byAci(1)), Vorn::eOk);
    }

    // The marks of the solid's faces, by position (faces without mark left out).
    std::vector<std::pair<int, std::vector<std::int32_t>>> marks(const KoDbObjectId& id) const {
        // Filled in ascending face position, so expected lists must be written in that order too.
        std::vector<std::pair<int, std::vector<std::int32_t>>> found;
        const std::size_t faces = testbodies::bodyOf(id).faces.size();
        for (int k = 0; k < static_cast<int>(faces); ++k)
            if (auto values = testbodies::attribute(id, k, kMark); !values.empty())
                found.emplace_back(k, values);
        return found;
    }

    KoDbDatabase mDb;
    KoDbObjectId mSolid;
    KoDbObjectId mSurface;
    int mRed = -1;
    int mTop = -1;
};

// One solid with a red face on a white body, run after run: each step sets
// the solid up and says what the marks and the lists then are.
TEST_F(FaceColorTagsTest, FacesAreMarkedWithTheirPositionWhileTheyLookApart) {
    using Marks = std::vector<std::pair<int, std::vector<std::int32_t>>>;
    struct Step {
        const char* why;
        std::function<void()> setUp;
        Marks marks;
        std::vector<int> recorded;
    };
    // The order of the steps matters, since each one builds on the marks, colours and materials
    // left by those before. "nothing changed" expects no record because the mark is already right.
    // The material step records mTop alone, as mRed still has its mark. Taking a mark away, as the
    // next two steps do, is not recorded either.
    const std::vector<Step> steps = {
        {"a new red face", [] {}, {{mRed, {mRed}}}, {mRed}},
        {"nothing changed", [] {}, {{mRed, {mRed}}}, {}},
        {"a stale position",
         [&] { testbodies::setAttribute(mSolid, mRed, kMark, {mRed + 7}); },
         {{mRed, {mRed}}},
         {mRed}},
        {"a material of its own",
         [&] {
             // Subentity indices count from 1 and body positions from 0, so position 4 is index 5.
             KoDbSubentId top{KoDbSubentId::kFaceSubentType, mTop + 1};
             // Closed when the lambda returns, which must come before tagFaceColors, as a solid
             // open for write cannot be marked.
             KoDbObjectPointer<KoDbBodyEntity> solid(mSolid, KoDbOpenMode::kForWrite);
             solid->modelerGeometry()->setSubentMaterial(top, mDb.layoutDictionaryId());
         },
         {{std::min(mRed, mTop), {std::min(mRed, mTop)}}, {std::max(mRed, mTop), {std::max(mRed, mTop)}}},
         {mTop}},
        {"the solid takes the face's material",
         [&] {
             KoDbObjectPointer<KoDbBodyEntity> solid(mSolid, KoDbOpenMode::kForWrite);
             solid->setMaterialId(mDb.layoutDictionaryId());
         },
         {{mRed, {mRed}}},
         {}},
        {"the colour reset to none",
         [&] { testbodies::setFaceColor(mSolid, mRed, KoCmColor::none()); },
         {},
         {}},
        {"the solid turned red, the face by layer",
         [&] {
             testbodies::setColor(mSolid, KoCmColor::byAci(1));
             testbodies::setFaceColor(mSolid, mRed, KoCmColor());
         },
         {{mRed, {mRed}}},
         {mRed}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        step.setUp();
        KoDbObjectIdArray changed;
        // The lists start out filled to show how each is treated: an id already in changed stays
        // in front, while the empty tag put into tags is gone after the call.
        changed.append(mSurface);
        KoCvFaceColorTags tags;
        tags.append(KoCvFaceColorTag());
        EXPECT_EQ(KoCvViewRepUtil::tagFaceColors(&mDb, changed, tags), Vorn::eOk);
        EXPECT_EQ(marks(mSolid), step.marks);
        EXPECT_TRUE(marks(mSurface).empty()) << "a surface keeps no marks";
        if (step.recorded.empty()) {
            EXPECT_EQ(idsOf(changed), std::vector<KoDbObjectId>{mSurface});
            EXPECT_TRUE(tags.isEmpty());
            continue;
        }
        EXPECT_EQ(idsOf(changed), (std::vector<KoDbObjectId>{mSurface, mSolid}));
        ASSERT_EQ(tags.length(), 1);
        EXPECT_EQ(tags[0].solidId, mSolid);
        EXPECT_EQ(std::vector<int>(tags[0].faces.begin(), tags[0].faces.end()), step.recorded);
        // The solid listed already is not listed again.
        KoCvFaceColorTags again;
        // Spoils the mark so that the second call has work to do on a solid already listed. That
        // call must also write the right position back, or the next step would find -1 and record
        // the face once more.
        testbodies::setAttribute(mSolid, step.recorded[0], kMark, {-1});
        KoCvViewRepUtil::tagFaceColors(&mDb, changed, again);
        EXPECT_EQ(idsOf(changed), (std::vector<KoDbObjectId>{mSurface, mSolid}));
    }
}

TEST_F(FaceColorTagsTest, TheGuardTakesTheMarksAwayUnlessReleased) {
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released" : "not released");
        // Without this the second round would find the mark kept by the released guard, record
        // nothing and stop at the length check.
        testbodies::removeAttribute(mSolid, mRed, kMark);
        {
            KoCvFaceColorTagGuard guard;
            KoDbObjectIdArray changed;
            KoCvViewRepUtil::tagFaceColors(&mDb, changed, guard.tags());
            ASSERT_EQ(guard.tags().length(), 1);
            if (released)
                guard.release();
        }
        // The guard's destructor has run by now, so the marks are gone exactly when it was not
        // released.
        EXPECT_EQ(marks(mSolid).empty(), !released);
    }
}

// The guard names faces by position: a solid that got another body since
// the marks were made loses only what sits at those positions.
TEST_F(FaceColorTagsTest, ASolidWithANewBodyLosesOnlyTheMarksAtThePositionsTagged) {
    KoCvFaceColorTagGuard guard;
    KoDbObjectIdArray changed;
    KoCvViewRepUtil::tagFaceColors(&mDb, changed, guard.tags());
    ASSERT_EQ(guard.tags().length(), 1);
    {
        KoDbObjectPointer<KoDbBodyEntity> solid(mSolid, KoDbOpenMode::kForWrite);
        ASSERT_EQ(solid->setBody(testbodies::box(0, 0, 0, 5, 5, 5)), Vorn::eOk);
    }
    // Wraps around the six faces of a box: position 5 gives 0, so the index stays valid.
    const int other = (mRed + 1) % 6;
    // Both marks are put on the new body by hand. The guard knows mRed alone from the old body, so
    // the mark at other has to survive.
    testbodies::setAttribute(mSolid, mRed, kMark, {mRed});
    testbodies::setAttribute(mSolid, other, kMark, {other});
    guard.removeTags();
    EXPECT_EQ(marks(mSolid), (std::vector<std::pair<int, std::vector<std::int32_t>>>{{other, {other}}}));
}

TEST_F(FaceColorTagsTest, NothingWithoutSnapshotOrForSolidsThatDoNotOpen) {
    KoDbObjectIdArray changed;
    KoCvFaceColorTags tags;
    // Without a database the call still answers eOk and leaves the list empty.
    EXPECT_EQ(KoCvViewRepUtil::tagFaceColors(nullptr, changed, tags), Vorn::eOk);
    EXPECT_TRUE(changed.isEmpty());
    // A solid open for write elsewhere cannot be marked now.
    KoDbObjectPointer<KoDbBodyEntity> busy(mSolid, KoDbOpenMode::kForWrite);
    // The red face would be marked if the solid could be opened. It is passed over without an
    // error, and no tag may be left for a mark that was never written.
    EXPECT_EQ(KoCvViewRepUtil::tagFaceColors(&mDb, changed, tags), Vorn::eOk);
    EXPECT_TRUE(tags.isEmpty());
}

} // namespace

// The selection sets of partial model-space views: made, registered,
// updated and read back, against the stand-in server.

#include "ViewRepServerFixture.h"
#include "support/ModelSpaceBodies.h"

#include "requests/KoCvViewRepUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRepModelSpaceSource.h"
#include "velmirobj/KoDbViewRepModelSpaceViewSelSet.h"
#include "velmirobj/KoDbViewRepSourceMgrUtil.h"

#include <optional>

namespace {

// Keeps the order given, which matters here: a selection in another order counts as a changed one.
KoDbObjectIdArray array(std::initializer_list<KoDbObjectId> list) {
    KoDbObjectIdArray out;
    for (const KoDbObjectId& id : list)
        out.append(id);
    return out;
}

std::vector<KoDbObjectId> idsOf(const KoDbObjectIdArray& ids) {
    return std::vector<KoDbObjectId>(ids.begin(), ids.end());
}

// An id list as the record carries it: each id as 8 bytes, little-endian,
// and nothing else.
std::string idRecord(std::initializer_list<std::uint64_t> ids) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "bytes:";
    // Writes the lowest byte first, and within a byte the high digit before the low one. Handle
    // 0x1A2 gives a2, then 01, then six times 00, so its record reads "bytes:a201000000000000".
    const auto put = [&](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i, value >>= 8) {
            out += digits[(value >> 4) & 0xF];
            out += digits[value & 0xF];
        }
    };
    for (const std::uint64_t id : ids)
        put(id, 8);
    return out;
}

// The tests describe a model-space view in a KoDbViewRepInfo, hand it to KoCvViewRepUtil and
// compare three places afterwards: the set object in the host database, the set id held by the
// view or its description, and the calls the server logged. Each test notes the length of the call
// log first and looks at later entries alone. Two separate boxes, mA and mB, are the objects
// selected, and their order in a selection is part of what is checked.
class SelectionSetsTest : public ViewRepServerTest {
protected:
    // These numbers select entries in callsSince and also stand second in the line that call()
    // builds.
    static constexpr int kAddSelSet = 37;
    static constexpr int kUpdateSelSet = 38;

    void SetUp() override {
        ViewRepServerTest::SetUp();
        mA = testbodies::add(database(), testbodies::box(0, 0, 0, 1, 1, 1));
        mB = testbodies::add(database(), testbodies::box(5, 0, 0, 6, 1, 1));
    }

    KoDbViewRepInfo partialInfo(const KoDbObjectIdArray& selected) const {
        KoDbViewRepInfo info = testviews::info(database(), KoDbViewRep::kModelSpace);
        info.setPartialMSView(true, selected);
        return info;
    }
    // A partial view of the objects, its set registered with the server.
    KoDbObjectId partialView(const KoDbObjectIdArray& selected, KoDbObjectId& set) {
        // The set is made before the view, and its id is written into info. The same info then
        // goes to make, which is how the new view comes to refer to the set.
        KoDbViewRepInfo info = partialInfo(selected);
        set = KoCvViewRepUtil::createModelSpaceSource(&info, true);
        EXPECT_FALSE(set.isNull());
        return testviews::make(info, testviews::blockBytes(0, {{{0, 0, 0}, {1, 0, 0}}}));
    }
    // A set that does not open reads as an empty selection, so a comparison with expected ids
    // fails instead of reading through an object that is not open.
    static KoDbObjectIdArray selectedOf(const KoDbObjectId& set) {
        KoDbObjectPointer<KoDbViewRepModelSpaceViewSelSet> opened(set, KoDbOpenMode::kForRead);
        return opened.openStatus() == Vorn::eOk ? opened->selectedObjIds() : KoDbObjectIdArray();
    }
    static KoDbObjectId setOfView(const KoDbObjectId& view) {
        KoDbObjectPointer<KoDbViewRep> viewRep(view, KoDbOpenMode::kForRead);
        return viewRep->impViewRep()->selSetObjId();
    }
    // The set's handle is written in decimal but the objects as hex bytes. For document 3, set
    // handle 0x2B and no objects, position 37 gives "dm 37 3 43 bytes:".
    std::string call(int position, const KoDbObjectId& set,
                     std::initializer_list<std::uint64_t> objects) const {
        return "dm " + std::to_string(position) + " " + std::to_string(doc()) + " " +
               std::to_string(set.handle().value()) + " " + idRecord(objects);
    }
    std::uint64_t h(const KoDbObjectId& id) const { return id.handle().value(); }

    KoDbObjectId mA;
    KoDbObjectId mB;
};

TEST_F(SelectionSetsTest, ANewPartialViewsSetIsMadeAndRegisteredUnderItsHandle) {
    const std::size_t from = kotest::serverCallLog().size();
    // B before A, the reverse of the order they were added in, so a set sorted by creation would
    // show.
    KoDbViewRepInfo info = partialInfo(array({mB, mA}));
    const KoDbObjectId set = KoCvViewRepUtil::createModelSpaceSource(&info, true);
    ASSERT_FALSE(set.isNull());
    EXPECT_EQ(info.selSetId(), set);
    EXPECT_EQ(idsOf(selectedOf(set)), (std::vector<KoDbObjectId>{mB, mA}));
    EXPECT_EQ(callsSince(from, kAddSelSet),
              (std::vector<std::string>{call(kAddSelSet, set, {h(mB), h(mA)})}));

    // Registered later, as the first model-space view of a drawing is.
    KoDbViewRepInfo later = partialInfo(array({mA}));
    const KoDbObjectId second = KoCvViewRepUtil::createModelSpaceSource(&later, false);
    EXPECT_EQ(callsSince(from, kAddSelSet).size(), 1u);
    EXPECT_EQ(KoCvViewRepUtil::addSelSetToBackEnd(second), Vorn::eOk);
    EXPECT_EQ(callsSince(from, kAddSelSet).back(), call(kAddSelSet, second, {h(mA)}));
    EXPECT_EQ(KoCvViewRepUtil::addSelSetToBackEnd(KoDbObjectId::kNull), Vorn::eOk);
    EXPECT_EQ(KoCvViewRepUtil::addSelSetToBackEnd(mA), Vorn::eSelectionSetFailed)
        << "not a selection set";
    // Still the two registrations from above: the null id was answered with eOk and the box with a
    // failure, and neither reached the server.
    EXPECT_EQ(callsSince(from, kAddSelSet).size(), 2u);
}

TEST_F(SelectionSetsTest, NoSetForAFullViewOrWhenTheSourceDoesNotOpen) {
    const std::size_t from = kotest::serverCallLog().size();
    KoDbViewRepInfo full = testviews::info(database(), KoDbViewRep::kModelSpace);
    EXPECT_TRUE(KoCvViewRepUtil::createModelSpaceSource(&full, true).isNull());
    EXPECT_TRUE(KoDbViewRepSourceMgrUtil::modelSpaceViewSourceId(database()).isNull())
        << "nothing made";
    EXPECT_TRUE(KoCvViewRepUtil::createModelSpaceSource(nullptr, true).isNull());

    KoDbObjectId source;
    ASSERT_EQ(KoDbViewRepSourceMgrUtil::createViewRepSource(full, source), Vorn::eOk);
    // Held open for write until the test ends, so createModelSpaceSource finds the source but
    // cannot open it.
    KoDbObjectPointer<KoDbViewRepModelSpaceSource> busy(source, KoDbOpenMode::kForWrite);
    KoDbViewRepInfo info = partialInfo(array({mA}));
    // An id set beforehand shows whether the failed call touches the description; a null id could
    // not tell that apart from an overwrite.
    const KoDbObjectId kept(database(), KoDbHandle(0x77));
    info.setSelSetId(kept);
    EXPECT_TRUE(KoCvViewRepUtil::createModelSpaceSource(&info, true).isNull());
    EXPECT_EQ(info.selSetId(), kept) << "no handle 0 stored";
    EXPECT_TRUE(callsSince(from, kAddSelSet).empty()) << "nothing registered";
}

// An edited selection, case by case: what the view's set then is, what it
// holds, and what the server heard.
TEST_F(SelectionSetsTest, AnEditedSelectionGoesToTheServerOnlyWhenTheHostsSetTookIt) {
    struct Case {
        const char* why;
        bool partial;
        std::vector<int> selected; // 0 for A, 1 for B
        bool sourceBusy;
        bool sameSet; // the view keeps its set (else it has none)
        bool sentUpdate;
    };
    // Each case starts from a view whose set holds A, B. Selecting B, A changes the order alone,
    // yet the set is rewritten and one update is sent. With the source busy, the selection B is
    // dropped: the old set is returned, still A, B, and the server hears nothing. Going full
    // returns the null id, and the set is erased without an update call.
    const Case cases[] = {
        {"the same objects in the same order", true, {0, 1}, false, true, false},
        {"the same objects in another order", true, {1, 0}, false, true, true},
        {"a source that does not open", true, {1}, true, true, false},
        {"partial to full", false, {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KoDbObjectId set;
        const KoDbObjectId view = partialView(array({mA, mB}), set);
        KoDbViewRepInfo info = testviews::info(database(), KoDbViewRep::kModelSpace);
        info.setViewRepId(view);
        KoDbObjectIdArray selected;
        for (const int which : c.selected)
            selected.append(which == 0 ? mA : mB);
        info.setPartialMSView(c.partial, selected);
        // Each pass makes a view and a set of its own, so erasures of an earlier pass must not be
        // counted here.
        mUndoReactor.erasedSelSets.clear();
        const std::size_t from = kotest::serverCallLog().size();
        KoDbObjectId updated;
        {
            // The optional opens the source just for the busy case and lets go of it at the end of
            // this block, before the results are read.
            std::optional<KoDbObjectPointer<KoDbViewRepModelSpaceSource>> busy;
            if (c.sourceBusy)
                busy.emplace(KoDbViewRepSourceMgrUtil::modelSpaceViewSourceId(database()),
                             KoDbOpenMode::kForWrite);
            updated = KoCvViewRepUtil::updateSelSet(&info);
        }
        EXPECT_EQ(updated, c.sameSet ? set : KoDbObjectId::kNull);
        EXPECT_EQ(setOfView(view), updated);
        const std::vector<std::string> sent = callsSince(from, kUpdateSelSet);
        if (c.sentUpdate) {
            EXPECT_EQ(sent, (std::vector<std::string>{call(kUpdateSelSet, set, {h(mB), h(mA)})}));
            EXPECT_EQ(idsOf(selectedOf(set)), (std::vector<KoDbObjectId>{mB, mA}));
        } else {
            EXPECT_TRUE(sent.empty());
        }
        if (c.sameSet && !c.sentUpdate) {
            EXPECT_EQ(idsOf(selectedOf(set)), (std::vector<KoDbObjectId>{mA, mB})) << "unchanged";
        }
        if (!c.sameSet) {
            EXPECT_TRUE(set.isErased());
            EXPECT_EQ(mUndoReactor.erasedSelSets, std::vector<KoDbObjectId>{set})
                << "the erasure is the library's event";
        }
    }
}

TEST_F(SelectionSetsTest, AFullViewThatBecomesPartialGetsANewSet) {
    KoDbViewRepInfo full = testviews::info(database(), KoDbViewRep::kModelSpace);
    const KoDbObjectId view =
        testviews::make(full, testviews::blockBytes(0, {{{0, 0, 0}, {1, 0, 0}}}));
    KoDbViewRepInfo info = full;
    info.setViewRepId(view);
    info.setPartialMSView(true, array({mB}));
    const std::size_t from = kotest::serverCallLog().size();
    const KoDbObjectId set = KoCvViewRepUtil::updateSelSet(&info);
    ASSERT_FALSE(set.isNull());
    EXPECT_EQ(setOfView(view), set);
    EXPECT_EQ(info.selSetId(), set);
    // Although the set is new, it reaches the server through the update call, the one used for an
    // edited selection.
    EXPECT_EQ(callsSince(from, kUpdateSelSet),
              (std::vector<std::string>{call(kUpdateSelSet, set, {h(mB)})}));
}

// The partial state of an existing view, read into its description.
TEST_F(SelectionSetsTest, APartialViewReadsItsSetBack) {
    KoDbObjectId set;
    const KoDbObjectId view = partialView(array({mB, mA}), set);
    KoDbViewRepInfo info = testviews::info(database(), KoDbViewRep::kModelSpace);
    info.setViewRepId(view);
    // A deliberately different selection, so the B, A read below can only have come from the
    // view's set.
    info.setPartialMSView(true, array({mA}));
    EXPECT_EQ(KoCvViewRepUtil::initPartialMSView(&info), set);
    bool partial = false;
    KoDbObjectIdArray objects;
    info.getPartialMSView(partial, objects);
    EXPECT_TRUE(partial);
    EXPECT_EQ(idsOf(objects), (std::vector<KoDbObjectId>{mB, mA}));

    // A set that no longer opens leaves the view full; other views are read
    // as full.
    {
        // The block closes the set, so the next read meets an erased object and not one that is
        // still open.
        KoDbObjectPointer<KoDbViewRepModelSpaceViewSelSet> erased(set, KoDbOpenMode::kForWrite);
        ASSERT_EQ(erased->erase(), Vorn::eOk);
    }
    // The id comes back even though the set does not open, so a caller has to ask the description,
    // not the returned id, whether the view is partial.
    EXPECT_EQ(KoCvViewRepUtil::initPartialMSView(&info), set);
    info.getPartialMSView(partial, objects);
    EXPECT_FALSE(partial);
    EXPECT_TRUE(objects.isEmpty());
    // It points at the same model-space view; the kind given in the description decides, and the
    // partial state set here is cleared.
    KoDbViewRepInfo fileView = testviews::info(database(), KoDbViewRep::kFile);
    fileView.setViewRepId(view);
    fileView.setPartialMSView(true, array({mA}));
    EXPECT_TRUE(KoCvViewRepUtil::initPartialMSView(&fileView).isNull());
    EXPECT_FALSE(fileView.isPartialMSView());
    EXPECT_TRUE(KoCvViewRepUtil::initPartialMSView(nullptr).isNull());
}

} // namespace
